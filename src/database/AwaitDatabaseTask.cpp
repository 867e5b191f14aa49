#include "database/AwaitDatabaseTask.h"

#include "framework/TarnTypes.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

// Notes the program's quit while a task waits. The quit that the last
// window's close posts must reach the application: a nested QEventLoop
// would drop it on entry, and the program would run on with no window.
class QuitWatch : public QObject {
public:
    QuitWatch() { QCoreApplication::instance()->installEventFilter(this); }

    bool seen() const { return FSeen; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit)
            FSeen = true;
        return false;
    }

private:
    bool FSeen = false;
};

}

std::optional<QVariant> AwaitDatabaseTask(AsyncDatabaseTask &task, const QString &databasePath,
                                          AsyncDatabaseTask::Work work, const std::function<bool()> &superseded)
{
    std::optional<QVariant> answer;
    std::optional<QString> failure;
    QObject answers;
    QObject::connect(&task, &AsyncDatabaseTask::Answered, &answers, [&](const QVariant &result) { answer = result; });
    QObject::connect(&task, &AsyncDatabaseTask::Failed, &answers, [&](const QString &message) { failure = message; });
    task.Start(databasePath, std::move(work));
    const QuitWatch quit;
    const auto overtaken = [&superseded] { return superseded && superseded(); };
    while (!answer && !failure && !overtaken() && !quit.seen())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    // A newer request runs on the task now: leave it be.
    if (overtaken())
        return std::nullopt;
    if (failure)
        throw EError(*failure);
    if (!answer)
        task.Cancel();   // the program ends: the answer is not wanted
    return answer;
}
