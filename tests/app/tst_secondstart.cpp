#include "app/SingleInstance.h"
#include "database/DataModuleVorelon.h"
#include "database/VorelDataBaseManagment.h"
#include "framework/IniFile.h"
#include "support/RecordingPrompt.h"
#include "support/TestPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// The program itself, started as a user would, each run with a home of its own.
class TestSecondStart : public QObject {
    Q_OBJECT
private:
    // Socket paths are short: the runtime folder lies in /tmp, whatever the
    // checkout's path, so that the socket is where the test looks.
    QTemporaryDir FRuntime{QStringLiteral("/tmp/vorelia-rt-XXXXXX")};

    QString program() const { return QCoreApplication::applicationDirPath() + QStringLiteral("/vorelia"); }

    QProcessEnvironment environmentFor(const QString &home) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), FRuntime.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
        // The engine's lock folder of this test too, so that the engines of
        // both processes see each other's use of a file.
        environment.insert(QStringLiteral("FIREBIRD_LOCK"), qEnvironmentVariable("FIREBIRD_LOCK", home + QStringLiteral("/.fblock")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return environment;
    }

    void start(QProcess &process, const QString &home)
    {
        process.setProcessEnvironment(environmentFor(home));
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(program(), {});
        QVERIFY(process.waitForStarted());
    }

    bool listening() const
    {
        return !QDir(FRuntime.path()).entryList({QStringLiteral("*.sock")}, QDir::System).isEmpty();
    }

    // The processor time the process has used so far, in clock ticks.
    static qint64 cpuTicks(qint64 pid)
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return -1;
        // The fields after the command name, which may hold blanks itself.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        return fields.size() > 12 ? fields.at(11).toLongLong() + fields.at(12).toLongLong() : -1;
    }

    // Waits until the process has used no processor time for a while: its
    // start is over and it waits in its event loop, however loaded the
    // machine is.
    static bool becomesIdle(qint64 pid, int timeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        qint64 last = -1;
        int quiet = 0;
        while (clock.elapsed() < timeoutMs) {
            QTest::qWait(250);
            const qint64 now = cpuTicks(pid);
            quiet = now >= 0 && now == last ? quiet + 1 : 0;
            if (quiet >= 4)
                return true;
            last = now;
        }
        return false;
    }

    // Whether the process holds the file open (the engine attached it).
    static bool holdsFile(qint64 pid, const QString &path)
    {
        QDirIterator fds(QStringLiteral("/proc/%1/fd").arg(pid), QDir::System | QDir::Files);
        while (fds.hasNext())
            if (QFile::symLinkTarget(fds.next()) == path)
                return true;
        return false;
    }

    // The files a run left in its home, beside the folders the test gave it.
    static QStringList filesIn(const QString &home)
    {
        QStringList files;
        QDirIterator it(home, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = QDir(home).relativeFilePath(it.next());
            if (!path.startsWith(QLatin1Char('.')))
                files << path;
        }
        files.sort();
        return files;
    }

private slots:
    void init()
    {
        // The offscreen platform's own notes are no fault of ours.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support).*")));
    }

    // With no database known the first copy waits in its first window; a
    // second start hands over to it and ends at once, writing nothing.
    void secondStartEndsAndLeavesTheFirstRunning()
    {
        QVERIFY(FRuntime.isValid());
        const QString home = TestPaths::freshFolder(QStringLiteral("home"));
        QProcess first;
        start(first, home);
        QTRY_VERIFY_WITH_TIMEOUT(listening(), 20000);

        QProcess second;
        start(second, home);
        QVERIFY(second.waitForFinished(30000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QTest::qWait(500);
        QCOMPARE(first.state(), QProcess::Running);

        // Ended in its first-run dialog, as by Cancel: no settings and no
        // list of databases, only the empty user and database folders.
        ::kill(pid_t(first.processId()), SIGTERM);
        QVERIFY(first.waitForFinished(30000));
        QCOMPARE(first.exitStatus(), QProcess::NormalExit);
        QCOMPARE(first.exitCode(), 0);
        QCOMPARE(filesIn(home).join(QLatin1Char(',')), QStringList({QStringLiteral("Documents"), QStringLiteral("Documents/Vorelia"),
                                             QStringLiteral("Documents/Vorelia/Exports"),
                                             QStringLiteral("Documents/Vorelia/Reports"),
                                             QStringLiteral("Vorelia Database")}).join(QLatin1Char(',')));
        QVERIFY(!listening());
    }

    void terminationEndsLikeAWindowClose_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }

    // A logout or kill while the main window shows a database: the settings
    // are saved, the database is closed and the single-instance lock is free.
    void terminationEndsLikeAWindowClose()
    {
        QFETCH(int, signal);
        const QString home = TestPaths::freshFolder(QStringLiteral("home"));
        const QString userFolder = home + QStringLiteral("/Documents/Vorelia/");
        QVERIFY(QDir().mkpath(userFolder));
        const QString database = home + QStringLiteral("/Stamps.fdb");
        {
            RecordingPrompt prompt;
            TDMVorelon vorelon;
            QVERIFY2(CreateDatabaseFile(database, false, vorelon.FDConnection2, &vorelon.FDConnection1),
                     qPrintable(prompt.shown.join(QLatin1Char('\n'))));
        }
        IniFile ini(userFolder + QStringLiteral("Database.ini"));
        ini.WriteString(QStringLiteral("DatabaseMain"), QStringLiteral("DatabaseName"), database);
        ini.WriteString(QStringLiteral("Database1"), QStringLiteral("DatabaseName"), database);
        QVERIFY(ini.UpdateFile());

        QProcess vorelia;
        start(vorelia, home);
        QTRY_VERIFY_WITH_TIMEOUT(holdsFile(vorelia.processId(), database), 60000); // a start on a busy machine
        QVERIFY(becomesIdle(vorelia.processId(), 60000)); // the main window and its Collections tab are up
        QCOMPARE(vorelia.state(), QProcess::Running);
        ::kill(pid_t(vorelia.processId()), signal);
        QVERIFY(vorelia.waitForFinished(30000));
        QCOMPARE(vorelia.exitStatus(), QProcess::NormalExit);
        QCOMPARE(vorelia.exitCode(), 0);
        QVERIFY(QFile::exists(userFolder + QStringLiteral("General.ini")));
        QVERIFY(!listening());
        // The lock is free: a new copy would be the first.
        TSingleInstance next;
        QProcessEnvironment saved = QProcessEnvironment::systemEnvironment();
        qputenv("XDG_RUNTIME_DIR", FRuntime.path().toLocal8Bit());
        QVERIFY(next.Acquire());
        next.Release();
        qputenv("XDG_RUNTIME_DIR", saved.value(QStringLiteral("XDG_RUNTIME_DIR")).toLocal8Bit());
    }
};

QTEST_GUILESS_MAIN(TestSecondStart)
#include "tst_secondstart.moc"
