#include "collection/StatusFilterItems.h"

#include "database/FDConnection.h"

#include <QSqlQuery>

QList<CheckListItem> StatusFilterItems(TFDConnection &connection)
{
    QList<CheckListItem> items;
    if (!connection.Connected())
        return items;
    QSqlQuery query(connection.Db());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral(
            "SELECT S.ID, S.NAME FROM VRL_STATUS S WHERE S.IS_GROUP = 0 AND EXISTS "
            "(SELECT 1 FROM VRL_COL_STA_LINK L WHERE L.STA_ID = S.ID) ORDER BY S.GROUP_ID, S.POS, S.ID")))
        return items;
    while (query.next()) {
        const QString name = query.value(1).toString();
        items.append({name, ShortCheckListDescription(name), false, query.value(0).toLongLong()});
    }
    return items;
}
