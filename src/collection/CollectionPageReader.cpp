/*
 * Runs ReadCollectionPage through an AsyncDatabaseTask and waits for its result, numbering the
 * reads so that a newer one ends the wait of an older.
 */
#include "collection/CollectionPageReader.h"

#include "collection/CollectionPageRead.h"

#include "database/AsyncDatabaseTask.h"
#include "database/AwaitDatabaseTask.h"

CollectionPageReader::CollectionPageReader(QObject *parent) : QObject(parent), FTask(new AsyncDatabaseTask(this))
{
    FTask->setObjectName(QStringLiteral("pageReader"));
}

std::optional<CollectionPageRead> CollectionPageReader::Read(const QString &databasePath,
                                                             const CollectionPageRequest &request)
{
    // If read 2 starts while read 1 waits, read 1 finds 1 != 2 and returns nothing. The request is
    // captured by value, so the task does not depend on the caller's object.
    const quint64 read = ++FLatest;
    // A newer read started from the waiting's events ends this wait once it
    // has returned here.
    const std::optional<QVariant> page = AwaitDatabaseTask(
        *FTask, databasePath,
        [request](TFDConnection &connection) { return QVariant::fromValue(ReadCollectionPage(connection, request)); },
        [this, read] { return read != FLatest; });
    if (!page)
        return std::nullopt;
    return page->value<CollectionPageRead>();
}
