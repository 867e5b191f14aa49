/*
 * Turns a catalogue number into the display name at that place in a fixed table, without any
 * lookup in a file or database.
 */
#include "online/CatalogShownNames.h"

#include "framework/VapiCatalogCodes.h"

#include <array>

QString CatalogShownName(int index)
{
    // The position is the key: the names run alphabetically up to Zumstein (32) and then go on
    // unsorted from Karamitsos (33), so sorting the table or inserting a name in the middle would
    // shift the numbers of those behind it.
    static const std::array<const char16_t *, CatalogCodePrefixCount> names = {
        u"ANK", u"Afinsa-Mundifil", u"Belarus post Inc.", u"Belgium", u"Bolaffi", u"Colnect codes",
        u"Croatian post Inc.", u"Dai Nippon", u"Edifil", u"Facit", u"Forbin", u"G\u00f6tig and Jalil",
        u"Gz (Cefiloza)", u"Israel Philatelic Federation", u"LaPe Finland", u"Leo Temprano", u"Maury", u"NVPH",
        u"PMR (stamp web site)", u"POFIS", u"Polish Stamps Catalog (Fischer)", u"RHM", u"Romfilatelia", u"Sakura",
        u"Sassone", u"Seven Seas Stamps", u"Siddiqui Catalogue", u"South African Stamp Catalog", u"Unificato",
        u"Zagorskiy", u"Zonnebloem", u"Zumstein", u"Karamitsos", u"Bustamante", u"Campbell Paterson", u"Ciardi",
        u"Norgeskatalogen", u"Philatelia Hungarica Catalog", u"Barefoot", u"Bertossa", u"Brusden-White",
        u"Chile Philatelic Society", u"China Stamp Society", u"ISC Malaysia", u"SFK Serbia", u"Slovenika",
        u"Thai Stamp Catalogue", u"Ukrposhta", u"\u0130sfila"};
    if (index < 1 || index > CatalogCodePrefixCount)
        return QString();
    // Numbers start at 1 and the array at 0, so 1 gives "ANK" and 49 the last entry.
    return QString::fromUtf16(names[index - 1]);
}
