/*
 * Starts the fake FTP server as a child process and learns its port from the first line that the
 * script prints. A test calls start() first and goes on only if it returns true; Port and Folder
 * then say where to connect and where uploads land, and files() reads that folder anew on every
 * call. The destructor ends the process.
 */
#pragma once

#include "support/TestPaths.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

// Runs tests/fakes/fake_ftp_server.py on a free port of 127.0.0.1 with one
// user whose uploads land in a fresh folder, for the object's lifetime.
class FakeFtpServer {
public:
    ~FakeFtpServer()
    {
        // kill() does not wait, so the wait lets the process end before QProcess itself is
        // destroyed.
        if (FProcess.state() != QProcess::NotRunning) {
            FProcess.kill();
            FProcess.waitForFinished(5000);
        }
    }

    bool start(const QString &user, const QString &password)
    {
        Folder = TestPaths::freshFolder(QStringLiteral("ftp"));
        const QString system = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
        FProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        FProcess.start(system.isEmpty() ? QStringLiteral("python3") : system,
                       {TestPaths::sourceDir() + QStringLiteral("/tests/fakes/fake_ftp_server.py"),
                        QStringLiteral("--user"), user, QStringLiteral("--password"), password,
                        QStringLiteral("--folder"), Folder});
        if (!FProcess.waitForStarted(5000))
            return false;
        // Ends at a full line, or when 10 seconds pass without output or the process exits; the
        // prefix check below then rejects an empty answer.
        while (!FProcess.canReadLine() && FProcess.waitForReadyRead(10000)) {
        }
        const QByteArray line = FProcess.readLine().trimmed();
        if (!line.startsWith("PORT "))
            return false;
        // "PORT 2121" gives 2121; text that is no number gives 0 and so a failed start.
        Port = line.mid(5).toInt();
        return Port > 0;
    }

    // The files uploaded so far.
    QStringList files() const { return QDir(Folder).entryList(QDir::Files, QDir::Name); }

    QString Folder;
    int Port = 0;

private:
    QProcess FProcess;
};
