/*
 * Toggles or sets status links in VRL_COL_STA_LINK and works out the status lists that result from
 * a toggle. The two toggle methods read the record's links through FReader, build the new lists in
 * memory and then hand a single statement to write(). ApplyStatusTick does both its lookup and its
 * changes on FWriter inside write(), so they share one transaction. Run turns SQL failures into
 * EError, which passes through write() and its rollback to the caller.
 */
#include "collection/BrowserStatusWrites.h"

#include "database/FDConnection.h"
#include "framework/GuidFunctions.h"
#include "framework/TarnTypes.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace {

// The engine takes at most 1500 values in one IN list.
constexpr int InListLimit = 1500;

// The placeholders stand for GUID, record and status in this order; ApplyStatusTick binds them by
// position, so a change here must be made there too.
const QString InsertLink =
    QStringLiteral("INSERT INTO VRL_COL_STA_LINK (UNIQUE_GUID, COL_ID, STA_ID, SYNC) VALUES (?, ?, ?, 1)");
const QString DeleteLink = QStringLiteral("DELETE FROM VRL_COL_STA_LINK WHERE ((COL_ID = ?) AND (STA_ID = ?))");

// Values are bound in list order, which must match the question marks in the SQL. The returned
// query is already executed and forward-only: callers step through it with next() and cannot go
// back.
QSqlQuery Run(TFDConnection &connection, const QString &sql, const QVariantList &values)
{
    QSqlQuery query(connection.Db());
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw EError(SqlErrorText(query.lastError()));
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw EError(SqlErrorText(query.lastError()));
    return query;
}

// Record IDs are numbers of the main query, never text from outside.
QString IdList(const QList<qint64> &ids, int from, int count)
{
    // The size check cuts the last batch short: with 1700 IDs, the call from 1500 yields the 200
    // that remain.
    QStringList numbers;
    for (int i = from; i < from + count && i < ids.size(); ++i)
        numbers << QString::number(ids.at(i));
    return numbers.join(QLatin1Char(','));
}

struct LinkedStatus {
    qint64 id = 0;
    QString name;
    // -1 also stands for a null column, so a status without a colour can be told from colour 0.
    int value = -1;   // SYS_INDEX or COLOR_INDEX
};

// The SQL must select ID, name and number in that order and have one placeholder, for the record.
QList<LinkedStatus> LinkedStatuses(TFDConnection &connection, const QString &sql, qint64 recordId)
{
    QList<LinkedStatus> rows;
    QSqlQuery query = Run(connection, sql, {recordId});
    while (query.next())
        rows.append({query.value(0).toLongLong(), query.value(1).toString().trimmed(),
                     query.value(2).isNull() ? -1 : query.value(2).toInt()});
    return rows;
}

}

BrowserStatusWrites::BrowserStatusWrites(TFDConnection &reader, TFDConnection &writer)
    : FReader(reader), FWriter(writer)
{
}

// StartTransaction stands before the try because there is nothing to roll back if it fails. The
// catch takes any exception, not just EError, so that no transaction stays open. Queries the
// statements make on FWriter must end with them, as the connection is closed right afterwards.
void BrowserStatusWrites::write(const std::function<void()> &statements)
{
    FWriter.StartTransaction();
    try {
        statements();
        FWriter.Commit();
    } catch (...) {
        FWriter.Rollback();
        throw;
    }
    // When both references name the same connection, it stays open, since closing it would also
    // close the reader.
    if (&FWriter != &FReader) {
        FWriter.Close();
        FWriter.Open();
    }
}

// The new lists are the linked statuses without the toggled one, plus that one if it was not
// linked. With 1 and 3 linked, toggling 3 deletes its link and leaves 1; toggling 2 inserts a link
// and gives 1, 3 and 2.
BrowserStatusWrites::Toggle BrowserStatusWrites::ToggleSystemStatus(qint64 recordId, const QString &sysIndex)
{
    const QString index = sysIndex.trimmed();
    if (index.isEmpty() || recordId <= 0)
        return {};
    const QList<LinkedStatus> linked = LinkedStatuses(
        FReader,
        QStringLiteral("SELECT STAT.ID, STAT.NAME, STAT.SYS_INDEX FROM VRL_COL_STA_LINK LNK LEFT OUTER JOIN VRL_STATUS STAT "
                       "ON (STAT.ID = LNK.STA_ID) WHERE (STAT.SYS = 1) AND (LNK.COL_ID = ?) ORDER BY STAT.SYS_INDEX"),
        recordId);
    QSqlQuery status = Run(FReader,
                           QStringLiteral("SELECT ID, NAME FROM VRL_STATUS WHERE (SYS = 1) AND (IS_GROUP = 0) AND "
                                          "(SYS_INDEX = ?)"),
                           {index.toInt()});
    // An unknown index, or one that belongs to a group, ends here with done false and nothing
    // written.
    if (!status.next())
        return {};
    const qint64 statusId = status.value(0).toLongLong();
    const QString statusName = status.value(1).toString().trimmed();

    // done may be set this early because a failing write throws before the result is returned.
    Toggle result{true, {}};
    bool had = false;
    for (const LinkedStatus &row : linked) {
        if (row.id == statusId) {
            had = true;
            continue;
        }
        result.lists = StatusListsWith(result.lists, QString::number(row.value), row.name);
    }
    if (!had)
        result.lists = StatusListsWith(result.lists, index, statusName);
    write([&] {
        if (had)
            Run(FWriter, DeleteLink, {recordId, statusId});
        else
            Run(FWriter, InsertLink, {NewGuidText(), recordId, statusId});
    });
    return result;
}

// Works like the system toggle, but the lists hold just the statuses with a colour. Toggling one
// without a colour still writes or deletes its link, while the lists stay without it.
BrowserStatusWrites::Toggle BrowserStatusWrites::ToggleCustomStatus(qint64 recordId, const CustomStatus &status)
{
    if (recordId <= 0 || status.id <= 0)
        return {};
    const QList<LinkedStatus> linked = LinkedStatuses(
        FReader,
        QStringLiteral("SELECT STAT.ID, STAT.NAME, STAT.COLOR_INDEX FROM VRL_COL_STA_LINK LNK LEFT OUTER JOIN VRL_STATUS "
                       "STAT ON (STAT.ID = LNK.STA_ID) WHERE (LNK.COL_ID = ?) ORDER BY STAT.GROUP_ID, STAT.POS, STAT.ID"),
        recordId);
    Toggle result{true, {}};
    bool had = false;
    for (const LinkedStatus &row : linked) {
        if (row.id == status.id) {
            had = true;
            continue;
        }
        if (row.value >= 0)
            result.lists = StatusListsWith(result.lists, QString::number(row.value), row.name);
    }
    if (!had && status.colorIndex >= 0)
        result.lists = StatusListsWith(result.lists, QString::number(status.colorIndex), status.name);
    write([&] {
        if (had)
            Run(FWriter, DeleteLink, {recordId, status.id});
        else
            Run(FWriter, InsertLink, {NewGuidText(), recordId, status.id});
    });
    return result;
}

int BrowserStatusWrites::ApplyStatusTick(const QList<qint64> &recordIds, qint64 statusId, int checked,
                                         const std::function<void()> &keepAlive)
{
    if (recordIds.isEmpty() || statusId <= 0 || (checked != 0 && checked != 1))
        return 0;
    const auto alive = [&] {
        if (keepAlive)
            keepAlive();
    };
    int changed = 0;
    write([&] {
        if (checked == 0) {
            for (int from = 0; from < recordIds.size(); from += InListLimit) {
                QSqlQuery query = Run(FWriter,
                                      QStringLiteral("DELETE FROM VRL_COL_STA_LINK WHERE ((COL_ID IN (%1)) AND (STA_ID = ?))")
                                          .arg(IdList(recordIds, from, InListLimit)),
                                      {statusId});
                // numRowsAffected gives -1 when the number is not known, which must not lower the
                // sum.
                changed += qMax(0, query.numRowsAffected());
            }
            alive();
            return;
        }
        QSet<qint64> linked;
        for (int from = 0; from < recordIds.size(); from += InListLimit) {
            QSqlQuery query = Run(FWriter,
                                  QStringLiteral("SELECT COL_ID FROM VRL_COL_STA_LINK WHERE (COL_ID IN (%1)) AND (STA_ID = ?)")
                                      .arg(IdList(recordIds, from, InListLimit)),
                                  {statusId});
            while (query.next())
                linked.insert(query.value(0).toLongLong());
        }
        alive();
        // Prepared once and executed again with new values for each missing link.
        QSqlQuery insert(FWriter.Db());
        if (!insert.prepare(InsertLink))
            throw EError(SqlErrorText(insert.lastError()));
        for (int i = 0; i < recordIds.size(); ++i) {
            const qint64 id = recordIds.at(i);
            if (!linked.contains(id)) {
                insert.bindValue(0, NewGuidText());
                insert.bindValue(1, id);
                insert.bindValue(2, statusId);
                if (!insert.exec())
                    throw EError(SqlErrorText(insert.lastError()));
                // Remembering the new link keeps a record that occurs twice in the list from
                // getting two: for 5, 5 one link is inserted and counted.
                linked.insert(id);
                ++changed;
            }
            // Records that were already linked count here too, so a long run without inserts still
            // calls back, at i = 0, 30, 60 and so on.
            if (i % 30 == 0)
                alive();
        }
    });
    return changed;
}
