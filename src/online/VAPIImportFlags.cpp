/*
 * Maps a field code to the address of its flag, so that a caller can read or change the flag
 * through the pointer.
 */
#include "online/VAPIImportFlags.h"

bool *TVAPIImportFlags::ByCode(const QString &code)
{
    // Built on each call because it holds addresses of this object's own members; a returned
    // pointer is valid only while the object lives.
    const std::pair<const char *, bool *> flags[] = {
        {"01", &FbName},         {"02", &FbCountry},       {"03", &FbSeries},        {"04", &FbMichelNo},
        {"05", &FbStanleyNo},    {"06", &FbIssuedYear},    {"07", &FbIssuedDate},    {"08", &FbIssuedBy},
        {"09", &FbExpiryYear},   {"10", &FbExpiryDate},    {"11", &FbFormat},        {"12", &FbEmission},
        {"13", &FbPerforation},  {"14", &FbPrintingType},  {"16", &FbSize},          {"17", &FbColor},
        {"18", &FbDenomination}, {"19", &FbPrintRun},      {"21", &FbKeywords},      {"22", &FbDescription},
        {"24", &FbImageAdditional}, {"25", &FbSubformat},  {"26", &FbScottNo},       {"27", &FbYvertEtTellier},
        {"28", &FbAFANo},        {"29", &FbWADPNo},
    };
    for (const auto &[flagCode, flag] : flags)
        if (code == QLatin1String(flagCode))
            return flag;
    // Codes must match exactly: "1" finds nothing, nor do the gaps 15, 20 and 23.
    return nullptr;
}
