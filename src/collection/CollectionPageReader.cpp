#include "collection/CollectionPageReader.h"

#include "collection/CollectionPageRead.h"

#include "database/AsyncDatabaseTask.h"
#include "framework/TarnTypes.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

// Notes the program's quit while a read waits. The quit that the last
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

CollectionPageReader::CollectionPageReader(QObject *parent) : QObject(parent), FTask(new AsyncDatabaseTask(this))
{
    FTask->setObjectName(QStringLiteral("pageReader"));
}

std::optional<CollectionPageRead> CollectionPageReader::Read(const QString &databasePath,
                                                             const CollectionPageRequest &request)
{
    const quint64 read = ++FLatest;
    std::optional<CollectionPageRead> page;
    std::optional<QString> failure;
    QObject answers;
    connect(FTask, &AsyncDatabaseTask::Answered, &answers,
            [&](const QVariant &answer) { page = answer.value<CollectionPageRead>(); });
    connect(FTask, &AsyncDatabaseTask::Failed, &answers, [&](const QString &message) { failure = message; });
    FTask->Start(databasePath, [request](TFDConnection &connection) {
        return QVariant::fromValue(ReadCollectionPage(connection, request));
    });
    const QuitWatch quit;
    // A newer read started from these events ends this wait once it has
    // returned here.
    while (!page && !failure && read == FLatest && !quit.seen())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    if (read != FLatest)
        return std::nullopt;
    if (failure)
        throw EError(*failure);
    if (!page)
        FTask->Cancel();   // the program ends: the page is not wanted
    return page;
}
