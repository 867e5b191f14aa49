/*
 * Starts an X server and a window manager as child processes and ends them again. Start makes a
 * pipe, lets the server write its display number there, puts that number in this process's
 * environment and only then starts the manager, which inherits it. A failed step returns its text
 * at once, and the destructor stops whatever was started by then.
 */
#include "support/WindowManagerDisplay.h"

#include <QDeadlineTimer>
#include <QStandardPaths>
#include <QThread>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

// The display number the server writes to its -displayfd pipe once it listens.
int readDisplayNumber(int fd)
{
    QByteArray digits;
    // One deadline of 15 seconds covers all the bytes, not each of them. For "99" and a newline
    // the result is 99; with nothing read, toInt fails on the empty text and the result is -1.
    const QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired()) {
        pollfd waiting{fd, POLLIN, 0};
        if (::poll(&waiting, 1, int(qMax<qint64>(1, deadline.remainingTime()))) <= 0)
            break;
        char c = 0;
        if (::read(fd, &c, 1) != 1)
            break;
        if (c == '\n')
            break;
        digits.append(c);
    }
    bool ok = false;
    const int number = digits.toInt(&ok);
    return ok ? number : -1;
}

void stop(std::unique_ptr<QProcess> &process)
{
    if (!process || process->state() == QProcess::NotRunning)
        return;
    process->terminate();
    if (!process->waitForFinished(5000)) {
        process->kill();
        process->waitForFinished(2000);
    }
}

}

WindowManagerDisplay::WindowManagerDisplay(int width, int height) : FWidth(width), FHeight(height) {}

WindowManagerDisplay::~WindowManagerDisplay()
{
    // The manager goes first, as it is a client of the server.
    stop(FManager);
    stop(FServer);
}

QString WindowManagerDisplay::Start()
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (xvfb.isEmpty() || openbox.isEmpty())
        return QStringLiteral("Xvfb and openbox are needed (scripts/install-deps.sh installs them)");
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return QStringLiteral("no pipe for the display number");
    FServer = std::make_unique<QProcess>();
    FServer->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    FServer->start(xvfb, {QStringLiteral("-displayfd"), QString::number(pipeEnds[1]), QStringLiteral("-screen"),
                          QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(FWidth).arg(FHeight),
                          QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    ::close(pipeEnds[1]);
    // This process's write end is closed by now, so a server that dies without writing gives end
    // of file at once instead of using up the deadline.
    const int display = FServer->waitForStarted(10000) ? readDisplayNumber(pipeEnds[0]) : -1;
    ::close(pipeEnds[0]);
    if (display < 0)
        return QStringLiteral("Xvfb did not start");
    const QByteArray name = ':' + QByteArray::number(display);
    qputenv("DISPLAY", name);
    qputenv("QT_QPA_PLATFORM", "xcb");
    FManager = std::make_unique<QProcess>();
    FManager->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    FManager->start(openbox, {QStringLiteral("--sm-disable")});
    if (!FManager->waitForStarted(10000))
        return QStringLiteral("openbox did not start");
    // The manager takes the screen a moment after it starts.
    QThread::msleep(800);
    return FManager->state() == QProcess::Running ? QString() : QStringLiteral("openbox ended at once");
}
