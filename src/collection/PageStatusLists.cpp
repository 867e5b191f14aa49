#include "collection/PageStatusLists.h"

#include "collection/SqlLiterals.h"
#include "database/FDConnection.h"
#include "framework/TarnTypes.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace {

struct StatusRow {
    QString name;
    bool system = false;
    QVariant sysIndex;
    QVariant colourIndex;
};

QSqlQuery Run(TFDConnection &connection, const QString &sql)
{
    QSqlQuery query(connection.Db());
    query.setForwardOnly(true);
    if (!query.exec(sql))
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
    const QString where = ids.isEmpty() ? QStringLiteral("(1 = 0)") : SqlInList(QStringLiteral("COL_ID"), ids);
    return QStringLiteral("SELECT COL_ID, STA_ID FROM VRL_COL_STA_LINK WHERE ") + where
           + QStringLiteral(" ORDER BY COL_ID, STA_ID");
}

QHash<qint64, RecordStatusLists> LoadPageStatusLists(TFDConnection &connection, const QList<qint64> &recordIds)
{
    QHash<qint64, RecordStatusLists> lists;
    if (recordIds.isEmpty())
        return lists;
    QHash<qint64, StatusRow> statuses;
    QSqlQuery status = Run(connection, QStringLiteral("SELECT ID, NAME, SYS, SYS_INDEX, COLOR_INDEX FROM VRL_STATUS"));
    while (status.next())
        statuses.insert(status.value(0).toLongLong(), StatusRow{status.value(1).toString(), status.value(2).toInt() == 1,
                                                                status.value(3), status.value(4)});

    QSqlQuery link = Run(connection, PageStatusLinkStatement(recordIds));
    while (link.next()) {
        const auto found = statuses.constFind(link.value(1).toLongLong());
        if (found == statuses.constEnd())
            continue;
        RecordStatusLists &record = lists[link.value(0).toLongLong()];
        if (found->system) {
            if (!found->sysIndex.isNull())
                AddTo(record.systemIndexes, found->sysIndex.toString());
            AddTo(record.systemNames, found->name);
        }
        if (!found->colourIndex.isNull() && found->colourIndex.toInt() != -1) {
            AddTo(record.colourIndexes, found->colourIndex.toString());
            AddTo(record.colourNames, found->name);
        }
    }
    return lists;
}
