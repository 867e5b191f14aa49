/*
 * Fixed tables that turn the program's numbers into the web catalogue's codes, and a lookup in a
 * comma-separated code list. GetCatalogCodeValue builds its search key from CatalogCodePrefix, so
 * both share the same numbering.
 */
#include "framework/VapiCatalogCodes.h"

#include <array>

QString GetApiLanguageCode(int interfaceLanguage)
{
    // The language number is the index; slot 0 only fills the place before language 1.
    static const std::array<const char *, 16> codes = {
        "en", "en", "sl", "es", "pt", "fr", "en", "en",
        "it", "pl", "de", "ar", "zt", "nl", "ru", "bg"};
    if (interfaceLanguage < 1 || interfaceLanguage > 15)
        return QStringLiteral("en");
    return QString::fromLatin1(codes[interfaceLanguage]);
}

QString CatalogCodePrefix(int index)
{
    // The position is the catalogue index less one, so reordering entries changes what an index
    // means. UTF-16 literals carry the letters outside ASCII.
    static const std::array<const char16_t *, CatalogCodePrefixCount> prefixes = {
        u"ANK", u"Afi", u"BLR", u"Bel", u"Bol", u"Col", u"Cro", u"Dai", u"Edi", u"Fac",
        u"For", u"G\u00f6t", u"Gz", u"Isr", u"LaP", u"Lt", u"Mau", u"NVP", u"PMR", u"POF",
        u"Pol", u"RHM", u"Rom", u"Sak", u"Sas", u"Sev", u"Sid", u"SAC", u"Un", u"Zag",
        u"Zon", u"Zum", u"Kar", u"Bus", u"CP", u"Cia", u"Nor", u"PHu", u"Bar", u"Bert",
        u"Bru", u"SFCh", u"CSS", u"ISC", u"SFK", u"Slo", u"Tha", u"Ukr", u"\u0130sfi"};
    if (index < 1 || index > CatalogCodePrefixCount)
        return QString();
    return QString::fromUtf16(prefixes[index - 1]);
}

QString GetCatalogCodeValue(int index, const QString &codes)
{
    const QString trimmed = codes.trimmed();
    if (index < 1 || index > CatalogCodePrefixCount || trimmed.isEmpty())
        return QString();
    const QString key = CatalogCodePrefix(index) + QLatin1Char(':');
    // For index 2 and "Sev:12, Afi:34a" the key "Afi:" is found at 8, the value starts at 12 and,
    // with no comma after it, runs to the end: "34a".
    const qsizetype found = trimmed.indexOf(key, 0, Qt::CaseSensitive);
    if (found < 0)
        return QString();
    const qsizetype start = found + key.size();
    const qsizetype comma = trimmed.indexOf(QLatin1Char(','), start);
    return trimmed.mid(start, comma < 0 ? -1 : comma - start).trimmed();
}
