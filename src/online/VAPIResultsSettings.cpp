/*
 * Loads and saves the results form's sort lists, view and picture sizes in an ini file. Read and
 * Write spell out the same keys separately, so a key changed in one must be changed in the other.
 * Numbers are forced into 0 to 2 on reading, while Write stores them as they are.
 */
#include "online/VAPIResultsSettings.h"

#include "framework/IniFile.h"

namespace {

const QString section = QStringLiteral("ImportDataFromWeb");

// Skipping empty parts turns an empty text into an empty list rather than a list with one empty
// key; "NAME;;SERIES" gives two entries.
QStringList readList(const IniFile &ini, const QString &key, const QString &defaultValue)
{
    return ini.ReadString(section, key, defaultValue).split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

}

TVAPIResultsSettings TVAPIResultsSettings::Read(const QString &iniFile)
{
    const IniFile ini(iniFile);
    TVAPIResultsSettings settings;
    settings.SortFields = readList(ini, QStringLiteral("IMPORT_DATASET_SORT_FIELDS"), QStringLiteral("ISSUED_YEAR"));
    settings.SortAscFields = readList(ini, QStringLiteral("IMPORT_DATASET_SORT_ASC_FIELDS"), QString());
    settings.SortDescFields = readList(ini, QStringLiteral("IMPORT_DATASET_SORT_DESC_FIELDS"), QStringLiteral("ISSUED_YEAR"));
    settings.View = qBound(0, ini.ReadInteger(section, QStringLiteral("VIEW"), 0), 2);
    // The keys count from 1, the array from 0: view 0 is kept under PICTURE1_SIZE.
    for (int view = 0; view < 3; ++view)
        settings.PictureSizes[view] = qBound(0, ini.ReadInteger(section, QStringLiteral("PICTURE%1_SIZE").arg(view + 1), 0), 2);
    return settings;
}

bool TVAPIResultsSettings::Write(const QString &iniFile) const
{
    IniFile ini(iniFile);
    ini.WriteString(section, QStringLiteral("IMPORT_DATASET_SORT_FIELDS"), SortFields.join(QLatin1Char(';')));
    ini.WriteString(section, QStringLiteral("IMPORT_DATASET_SORT_ASC_FIELDS"), SortAscFields.join(QLatin1Char(';')));
    ini.WriteString(section, QStringLiteral("IMPORT_DATASET_SORT_DESC_FIELDS"), SortDescFields.join(QLatin1Char(';')));
    ini.WriteInteger(section, QStringLiteral("VIEW"), View);
    for (int view = 0; view < 3; ++view)
        ini.WriteInteger(section, QStringLiteral("PICTURE%1_SIZE").arg(view + 1), PictureSizes[view]);
    return ini.UpdateFile();
}
