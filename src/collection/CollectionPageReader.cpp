#include "collection/CollectionPageReader.h"

#include "collection/CollectionPageRead.h"

#include "database/AsyncDatabaseTask.h"
#include "framework/TarnTypes.h"

#include <QEventLoop>

CollectionPageReader::CollectionPageReader(QObject *parent) : QObject(parent), FTask(new AsyncDatabaseTask(this))
{
    FTask->setObjectName(QStringLiteral("pageReader"));
}

std::optional<CollectionPageRead> CollectionPageReader::Read(const QString &databasePath,
                                                             const CollectionPageRequest &request)
{
    const quint64 read = ++FLatest;
    // An older read's wait ends once this one has returned to it.
    for (QEventLoop *older : std::as_const(FWaiting))
        older->quit();
    QEventLoop wait;
    std::optional<CollectionPageRead> page;
    std::optional<QString> failure;
    connect(FTask, &AsyncDatabaseTask::Answered, &wait, [&](const QVariant &answer) {
        page = answer.value<CollectionPageRead>();
        wait.quit();
    });
    connect(FTask, &AsyncDatabaseTask::Failed, &wait, [&](const QString &message) {
        failure = message;
        wait.quit();
    });
    FTask->Start(databasePath, [request](TFDConnection &connection) {
        return QVariant::fromValue(ReadCollectionPage(connection, request));
    });
    FWaiting << &wait;
    wait.exec(QEventLoop::ExcludeUserInputEvents);
    FWaiting.removeOne(&wait);
    if (read != FLatest)
        return std::nullopt;
    if (!page && !failure)
        FTask->Cancel();   // the program ends: the page is not wanted
    if (failure)
        throw EError(*failure);
    return page;
}
