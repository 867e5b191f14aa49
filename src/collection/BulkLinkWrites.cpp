/*
 * Adds and removes keyword or status links of collection records and computes the matching status
 * lists. The Kind given to the constructor picks table, column and generator through tableOf, so
 * both kinds share the same code. SetRecordLinks turns a complete choice into additions and
 * removals for ApplyToSelection, which compares them with the links from readLinks and sends
 * statements where something changes. StatusListsAfter touches no database; it works out the
 * effect of status decisions on lists the caller already holds.
 */
#include "collection/BulkLinkWrites.h"

#include "database/FDConnection.h"
#include "framework/BusyIndicator.h"
#include "framework/GuidFunctions.h"
#include "framework/TarnTypes.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Table, column and generator names cannot be bound as values, so they are fixed literals put into
// the SQL text.
struct LinkTable {
    const char *table;
    const char *column;
    const char *generator;
};

const LinkTable &tableOf(BulkLinkWrites::Kind kind)
{
    static const LinkTable keywords{"VRL_COL_KEY_LINK", "KEY_ID", "VRL_COL_KEY_LINK_ID_GEN"};
    static const LinkTable statuses{"VRL_COL_STA_LINK", "STA_ID", "VRL_COL_STA_LINK_ID_GEN"};
    return kind == BulkLinkWrites::Keywords ? keywords : statuses;
}

// The linked IDs of each record; IN takes at most 1500 values.
QHash<qint64, QSet<qint64>> readLinks(TFDConnection &connection, const LinkTable &table, const QList<qint64> &ids)
{
    // A record without links gets no entry; callers use value(), which then returns an empty set.
    QHash<qint64, QSet<qint64>> links;
    for (qsizetype from = 0; from < ids.size(); from += 1500) {
        QStringList texts;
        for (qint64 id : ids.mid(from, 1500))
            texts << QString::number(id);
        QSqlQuery query(connection.Db());
        query.setForwardOnly(true);
        if (!query.exec(QStringLiteral("SELECT COL_ID, %1 FROM %2 WHERE COL_ID IN (%3)")
                            .arg(QLatin1String(table.column), QLatin1String(table.table), texts.join(QLatin1Char(',')))))
            throw EError(SqlErrorText(query.lastError()));
        while (query.next())
            links[query.value(0).toLongLong()].insert(query.value(1).toLongLong());
    }
    return links;
}

}

BulkLinkWrites::BulkLinkWrites(TFDConnection &connection, Kind kind) : FConnection(connection), FKind(kind)
{
}

QString BulkLinkWrites::insertSql() const
{
    // The ID is drawn from the generator by the statement itself. The three placeholders are GUID,
    // record and linked item, in that order.
    const LinkTable &table = tableOf(FKind);
    return QStringLiteral("INSERT INTO %1 (ID, UNIQUE_GUID, COL_ID, %2, SYNC) VALUES (NEXT VALUE FOR %3, ?, ?, ?, 1)")
        .arg(QLatin1String(table.table), QLatin1String(table.column), QLatin1String(table.generator));
}

// Status links leave the record's edit times alone. The time is taken once, so the changed records
// carry the same stamp, and RECORD_LAST_EDIT receives just its date. Called before the commit, so
// a rollback takes the stamps back with the links.
void BulkLinkWrites::stampRecords(const QList<qint64> &recordIds)
{
    if (FKind != Keywords)
        return;
    const QDateTime now = Now();
    for (qint64 id : recordIds)
        FConnection.ExecSQL(
            QStringLiteral("UPDATE VRL_COLLECTION SET RECORD_LAST_COLNECT_DATA_EDIT = ?, RECORD_LAST_EDIT = ? WHERE ID = ?"),
            {now, now.date(), id});
}

// With 1, 2 and 3 linked and 2 and 4 chosen, 1 and 3 are gone and 4 is added, while 2 is not
// written at all. Returns whether anything changed, so choosing the same set again gives false.
bool BulkLinkWrites::SetRecordLinks(qint64 recordId, const QList<qint64> &chosen)
{
    // Links no longer chosen go; the others keep their rows.
    const QSet<qint64> wanted(chosen.cbegin(), chosen.cend());
    QList<qint64> gone;
    for (qint64 linked : readLinks(FConnection, tableOf(FKind), {recordId}).value(recordId))
        if (!wanted.contains(linked))
            gone << linked;
    NullBusyIndicator quiet;
    return !ApplyToSelection({recordId}, chosen, gone, false, quiet).isEmpty();
}

// Additions come before removals, so an item in both lists ends up unlinked. The result holds the
// records that had a statement run, in the order of recordIds.
QList<qint64> BulkLinkWrites::ApplyToSelection(const QList<qint64> &recordIds, const QList<qint64> &add,
                                               const QList<qint64> &remove, bool removeExisting, BusyIndicator &busy)
{
    const LinkTable &table = tableOf(FKind);
    QList<qint64> changed;
    try {
        FConnection.StartTransaction();
        const QHash<qint64, QSet<qint64>> links = readLinks(FConnection, table, recordIds);
        const QString deleteAll = QStringLiteral("DELETE FROM %1 WHERE COL_ID = ?").arg(QLatin1String(table.table));
        const QString deleteOne = QStringLiteral("DELETE FROM %1 WHERE (COL_ID = ?) AND (%2 = ?)")
                                      .arg(QLatin1String(table.table), QLatin1String(table.column));
        const QString insert = insertSql();
        int position = 0;
        for (qint64 id : recordIds) {
            // This copy is kept in step with the statements below, so an item listed twice in add
            // is inserted once.
            QSet<qint64> linked = links.value(id);
            bool touched = false;
            if (removeExisting && !linked.isEmpty()) {
                FConnection.ExecSQL(deleteAll, {id});
                // Cleared along with the rows, so that an item of add that was linked before is
                // inserted again.
                linked.clear();
                touched = true;
            }
            for (qint64 item : add)
                if (!linked.contains(item)) {
                    FConnection.ExecSQL(insert, {NewGuidText(), id, item});
                    linked.insert(item);
                    touched = true;
                }
            for (qint64 item : remove)
                if (linked.remove(item)) {
                    FConnection.ExecSQL(deleteOne, {id, item});
                    touched = true;
                }
            if (touched)
                changed << id;
            busy.setPosition(++position);
            if (position % 30 == 0)
                busy.processEvents();
        }
        stampRecords(changed);
        FConnection.Commit();
    } catch (const EError &) {
        if (FConnection.InTransaction())
            FConnection.Rollback();
        throw;
    }
    return changed;
}

// Handles decisions in order, and one that is neither 1 nor 0 changes nothing. The system flag and
// the colour are tested separately: a checked system status with colour 5 enters the system list
// under its sysIndex and the custom list under 5. With removeExisting the lists start empty, as
// the links do in ApplyToSelection.
RecordStatusLists StatusListsAfter(const RecordStatusLists &before, const QList<StatusDecision> &decisions,
                                   bool removeExisting)
{
    RecordStatusLists lists = removeExisting ? RecordStatusLists{} : before;
    for (const StatusDecision &status : decisions) {
        // -1 means no colour, and such a status has no place in the custom list.
        const bool coloured = status.colorIndex != -1;
        if (status.checked == 1) {
            if (status.system)
                lists.system = StatusListsWith(lists.system, status.sysIndex, status.name);
            if (coloured)
                lists.custom = StatusListsWith(lists.custom, QString::number(status.colorIndex), status.name);
        } else if (status.checked == 0) {
            if (status.system)
                lists.system = StatusListsWithout(lists.system, status.sysIndex);
            if (coloured)
                lists.custom = StatusListsWithout(lists.custom, QString::number(status.colorIndex));
        }
    }
    return lists;
}

// Gives an empty list for a record without keywords. The query sets no order, so callers must not
// rely on one.
QList<qint64> LinkedKeywordIds(TFDConnection &connection, qint64 id)
{
    QList<qint64> ids;
    QSqlQuery query(connection.Db());
    query.setForwardOnly(true);
    if (!PrepareWithValues(query, QStringLiteral("SELECT KEY_ID FROM VRL_COL_KEY_LINK WHERE COL_ID = ?"), {id})
        || !query.exec())
        throw EError(SqlErrorText(query.lastError()));
    while (query.next())
        ids << query.value(0).toLongLong();
    return ids;
}
