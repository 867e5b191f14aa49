/*
 * Looks up one country's English name by ID, passing the ID as a bound parameter.
 */
#include "collection/CountryEnglishName.h"

#include "database/FDConnection.h"

QString CountryEnglishName(TFDConnection &connection, const QVariant &countryId)
{
    return connection.ExecSQLScalar(QStringLiteral("SELECT NAME_EN FROM VRL_COUNTRY WHERE ID = ?"), {countryId})
        .toString();
}
