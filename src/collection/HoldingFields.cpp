/*
 * Supplies three fixed groups of column names, for quantities, values and places. Each list is
 * created on the first call and shared from then on, so callers get a reference that stays valid
 * until the program ends.
 */
#include "collection/HoldingFields.h"

// Being a static local, the list does not depend on the start-up order of other files. Callers
// that need a changed list must copy it.
const QStringList &HoldingQuantityFields()
{
    static const QStringList fields{QStringLiteral("QUANTITY_HAVE"), QStringLiteral("QUANTITY_WISH"),
                                    QStringLiteral("QUANTITY_TRADE"), QStringLiteral("QUANTITY_SELL")};
    return fields;
}

const QStringList &HoldingValueFields()
{
    static const QStringList fields{QStringLiteral("VALUE_SELL"), QStringLiteral("VALUE_PRICE"),
                                    QStringLiteral("VALUE_ESTIMATE_VALUE"), QStringLiteral("VALUE_CATALOG"),
                                    QStringLiteral("VALUE_CATALOG_2")};
    return fields;
}

const QStringList &HoldingPlaceFields()
{
    static const QStringList fields{QStringLiteral("STAMP_TYPE"),     QStringLiteral("POSTMARK"),
                                    QStringLiteral("POSTMARK_CITY"),  QStringLiteral("LOCATION_ALBUM"),
                                    QStringLiteral("LOCATION_ALBUM_PAGE"), QStringLiteral("LOCATION1")};
    return fields;
}
