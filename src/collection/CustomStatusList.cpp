/*
 * Reads the statuses that are not groups and have a colour, in a fixed order.
 */
#include "collection/CustomStatusList.h"

#include "database/FDConnection.h"
#include "framework/TarnTypes.h"

#include <QSqlError>
#include <QSqlQuery>

QVector<CustomStatus> LoadCustomStatuses(TFDConnection &connection)
{
    QSqlQuery query(connection.Db());
    query.setForwardOnly(true);
    // A NULL COLOR_INDEX fails the comparison too. ID ends the sort so that statuses with equal
    // group and position keep a stable order.
    if (!query.exec(QStringLiteral("SELECT ID, NAME, COLOR_INDEX FROM VRL_STATUS WHERE (IS_GROUP = 0) AND "
                                   "(COLOR_INDEX <> -1) ORDER BY GROUP_ID, POS, ID")))
        throw EError(SqlErrorText(query.lastError()));
    QVector<CustomStatus> statuses;
    while (query.next())
        statuses.append({query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toInt()});
    return statuses;
}
