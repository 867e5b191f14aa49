/*
 * Carries termination signals out of the signal handler into the Qt event loop. The constructor
 * makes the pipe and the notifier and then arms the handlers; a byte in the pipe wakes ReadPipe,
 * which emits Requested. If there is no pipe, FNotifier stays null, and Arm and the destructor
 * then do nothing.
 */
#include "TerminationSignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// At file scope because a signal handler gets no pointer to the object.
int signalPipe[2] = {-1, -1};
constexpr int HandledSignals[] = {SIGTERM, SIGINT, SIGHUP};

void writeToPipe(int)
{
    const char byte = 1;
    // Only async-signal-safe calls here; a full pipe already carries the news.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

}

TTerminationSignals::TTerminationSignals(QObject *parent) : QObject(parent)
{
    // Non-blocking for both ends: the handler cannot hang on a full pipe, and the loop in ReadPipe
    // ends once the pipe is empty.
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning("Vorelia: no pipe for termination signals; they end the program at once.");
        return;
    }
    FNotifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, &TTerminationSignals::ReadPipe);
    Arm();
}

void TTerminationSignals::Arm()
{
    if (!FNotifier)
        return;
    struct sigaction action = {};
    action.sa_handler = writeToPipe;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : HandledSignals)
        ::sigaction(signal, &action, nullptr);
}

TTerminationSignals::~TTerminationSignals()
{
    if (!FNotifier)
        return;
    // The handlers go before the pipe is closed, so that a late signal does not write to a closed
    // descriptor.
    for (const int signal : HandledSignals)
        ::signal(signal, SIG_DFL);
    delete FNotifier;
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

void TTerminationSignals::ReadPipe()
{
    char bytes[16];
    // Signals that pile up before the event loop runs are drained together and give one Requested.
    while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
    }
    FReceived = true;
    emit Requested();
}
