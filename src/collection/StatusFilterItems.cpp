/*
 * Reads the statuses in use with one query and turns them into unticked check list items, each
 * with its full name and a shortened description.
 */
#include "collection/StatusFilterItems.h"

#include "database/FDConnection.h"
#include "framework/TarnTypes.h"

#include <QSqlError>
#include <QSqlQuery>

QList<CheckListItem> StatusFilterItems(TFDConnection &connection)
{
    QList<CheckListItem> items;
    // Without a connection the caller gets an empty list, not an error.
    if (!connection.Connected())
        return items;
    // The EXISTS test yields one row per status however many records link to it, and the join
    // drops statuses whose GROUP_ID names no group row.
    QSqlQuery query(connection.Db());
    query.setForwardOnly(true);
    // In the order the collector gave the groups and their statuses.
    if (!query.exec(QStringLiteral(
            "SELECT S.ID, S.NAME FROM VRL_STATUS S INNER JOIN VRL_STATUS G ON (G.ID = S.GROUP_ID AND G.IS_GROUP = 1) "
            "WHERE S.IS_GROUP = 0 AND EXISTS (SELECT 1 FROM VRL_COL_STA_LINK L WHERE L.STA_ID = S.ID) "
            "ORDER BY G.POS, G.ID, S.POS, S.ID")))
        throw EError(query.lastError().text());
    while (query.next()) {
        const QString name = query.value(1).toString();
        items.append({name, ShortCheckListDescription(name), false, query.value(0).toLongLong()});
    }
    return items;
}
