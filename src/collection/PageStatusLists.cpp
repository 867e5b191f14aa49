/*
 * Builds the comma lists of statuses for many records at once. The page and window entry points
 * differ in the statement that finds the links; both hand it to one loader, which reads the status
 * table into a hash, collects and sorts the link pairs and appends each status to its record's
 * lists. This takes two queries however many records there are. A statement that cannot be
 * prepared or run raises EError.
 */
#include "collection/PageStatusLists.h"

#include "collection/SqlLiterals.h"
#include "database/FDConnection.h"
#include "framework/TarnTypes.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace {

struct StatusRow {
    QString name;
    bool system = false;
    QVariant sysIndex;
    QVariant colourIndex;
};

QSqlQuery Run(TFDConnection &connection, const QString &sql, const QVariantList &params = {})
{
    QSqlQuery query(connection.Db());
    query.setForwardOnly(true);
    if (!PrepareWithValues(query, sql, params) || !query.exec())
        throw EError(SqlErrorText(query.lastError()));
    return query;
}

void AddTo(QString &list, const QString &item)
{
    if (!list.isEmpty())
        list += QLatin1Char(',');
    list += item;
}

}

QString PageStatusLinkStatement(const QList<qint64> &recordIds)
{
    QStringList ids;
    for (qint64 id : recordIds)
        ids << SqlInteger(id);
    // Without IDs the condition is simply false, which keeps the statement valid and selects no
    // rows.
    const QString where = ids.isEmpty() ? QStringLiteral("(1 = 0)") : SqlInList(QStringLiteral("COL_ID"), ids);
    return QStringLiteral("SELECT COL_ID, STA_ID FROM VRL_COL_STA_LINK WHERE ") + where
           + QStringLiteral(" ORDER BY COL_ID, STA_ID");
}

QString WindowStatusLinkStatement(const QString &windowIds)
{
    // The window statement is inserted as a subquery just as it stands; values for its
    // placeholders travel separately in the loader's params.
    return QStringLiteral("SELECT LNK.COL_ID, LNK.STA_ID FROM (") + windowIds
           + QStringLiteral(") WINDOW_IDS INNER JOIN VRL_COL_STA_LINK LNK ON (LNK.COL_ID = WINDOW_IDS.ID)");
}

namespace {

QHash<qint64, RecordStatusLists> LoadStatusLists(TFDConnection &connection, const QString &linkSql,
                                                 const QVariantList &params)
{
    QHash<qint64, RecordStatusLists> lists;
    QHash<qint64, StatusRow> statuses;
    QSqlQuery status = Run(connection, QStringLiteral("SELECT ID, NAME, SYS, SYS_INDEX, COLOR_INDEX FROM VRL_STATUS"));
    while (status.next())
        statuses.insert(status.value(0).toLongLong(), StatusRow{status.value(1).toString(), status.value(2).toInt() == 1,
                                                                status.value(3), status.value(4)});

    // A record's statuses are listed in the order of their IDs.
    std::vector<std::pair<qint64, qint64>> links;
    QSqlQuery link = Run(connection, linkSql, params);
    while (link.next())
        links.emplace_back(link.value(0).toLongLong(), link.value(1).toLongLong());
    // next() returns false at the end and on a failure alike; without this test a broken read
    // would pass for a shorter list.
    if (link.lastError().isValid())
        throw EError(SqlErrorText(link.lastError()));
    // Pairs sort by record and then by status, so the window statement needs no ORDER BY.
    std::sort(links.begin(), links.end());
    for (const auto &[recordId, statusId] : links) {
        const auto found = statuses.constFind(statusId);
        if (found == statuses.constEnd())
            continue;
        // The entry is made only after a known status is found, so a record with nothing but
        // unknown status IDs stays out of the result.
        RecordStatusLists &record = lists[recordId];
        if (found->system) {
            // A system status without an index still adds its name, so the two system lists can
            // differ in length.
            if (!found->sysIndex.isNull())
                AddTo(record.systemIndexes, found->sysIndex.toString());
            AddTo(record.systemNames, found->name);
        }
        // This is no else branch: a system status with a colour goes into both pairs of lists.
        if (!found->colourIndex.isNull() && found->colourIndex.toInt() != -1) {
            AddTo(record.colourIndexes, found->colourIndex.toString());
            AddTo(record.colourNames, found->name);
        }
    }
    return lists;
}

}

QHash<qint64, RecordStatusLists> LoadPageStatusLists(TFDConnection &connection, const QList<qint64> &recordIds)
{
    if (recordIds.isEmpty())
        return {};
    return LoadStatusLists(connection, PageStatusLinkStatement(recordIds), {});
}

QHash<qint64, RecordStatusLists> LoadWindowStatusLists(TFDConnection &connection, const QString &windowIds,
                                                       const QVariantList &params)
{
    return LoadStatusLists(connection, WindowStatusLinkStatement(windowIds), params);
}
