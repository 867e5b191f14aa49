#include "framework/ProcessFunctions.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>

namespace {
// Ends the wait loop when the process ends; an application quit ends it with another code.
const int ProcessEnded = 0x5eed;
}

int RunProcess(const QString &file, const QString &parameters, int options)
{
    const QStringList arguments = QProcess::splitCommand(parameters);
    if (!(options & rpWait))
        return QProcess::startDetached(file, arguments) ? 0 : -1;

    // Kept on the heap: when the application quits during the wait, the program is left
    // running instead of being killed with its QProcess.
    auto *process = new QProcess;
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(file, arguments);
    if (!process->waitForStarted()) {
        delete process;
        return -1;
    }
    if (QCoreApplication::instance()) {
        QEventLoop loop;
        QObject::connect(process, &QProcess::finished, &loop, [&loop] { loop.exit(ProcessEnded); });
        if (process->state() != QProcess::NotRunning && loop.exec() != ProcessEnded) {
            process->disconnect();
            // Held until the program ends, never deleted (that would kill it).
            static auto *leftRunning = new QList<QProcess *>;
            *leftRunning << process;
            return RunProcessStillActive;
        }
    }
    process->waitForFinished(-1);
    const int result = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    delete process;
    return result;
}
