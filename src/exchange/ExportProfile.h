#pragma once

#include "exchange/ExportFormState.h"

#include <QString>

class IniFile;

// The options of the text export beside the shared groups.
struct TExportTextOptions {
    QString DestinationFile;
    int Delimiter = 1; // 1 semicolon, 2 comma, 3 tab, 4 space
    int Qualifier = 1; // 1 double quote, 2 single quote, 3 none
    bool FieldNames = true;
};

// The options of the HTML export beside the shared groups.
struct TExportHtmlOptions {
    QString DestinationPath;
    QString IndexFileName = QStringLiteral("index.html");
    int ColumnCount = 2;
    int ExistingPictures = 1; // 1 overwrite, 2 skip
    int Qualifier = 3;
    bool FieldNames = true;
    bool EmptyFields = false;
};

// One profile is one section of the export's ini file, named by the trimmed
// profile name. Saving overwrites the keys of that section; the caller
// writes the file (IniFile::UpdateFile).
void SaveTextExportProfile(IniFile &ini, const QString &name, const TExportFormState &state,
                           const TExportTextOptions &options);
void SaveHtmlExportProfile(IniFile &ini, const QString &name, const TExportFormState &state,
                           const TExportHtmlOptions &options);

// Loading sets the groups digit by digit; a digit outside its group's
// values, or missing, leaves that group as it was and unticks a missing
// check box. "Selected Records" without a selection loads as "Main Form
// Records".
void LoadTextExportProfile(const IniFile &ini, const QString &name, TExportFormState &state,
                           TExportTextOptions &options);
void LoadHtmlExportProfile(const IniFile &ini, const QString &name, TExportFormState &state,
                           TExportHtmlOptions &options);
