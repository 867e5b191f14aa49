#pragma once

#include <QList>
#include <QString>

// A template offered in the report list.
struct TReportListEntry {
    QString Name;       // file name with every ".fr3"-style extension removed
    QString FilePath;
};

// The extension of our templates (listed in any letter case; only this
// lower-case spelling is left out of the name).
inline constexpr const char *ReportTemplateExtension = ".vrt";

// The templates of the system folder, then of the user folder (sub-folders
// are not entered), ordered by name; the same name in both folders gives two
// entries.
QList<TReportListEntry> LoadReportList(const QString &systemFolder, const QString &userFolder);

// The system templates' folder: the Resource folder's "Reports/".
QString SystemReportsFolder();

// True when a file lies in the system templates' folder, by canonical path.
bool IsSystemReport(const QString &filePath);
