#pragma once

#include "exchange/ExportProfile.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QRadioButton;
class QStatusBar;
class TExportFormGroups;
class TFDConnection;

// "Export to Text File": records, and optionally their holding, purchase
// and sale rows, as delimited lines in one file, with a preview of the
// first 15 records after every change and profiles in its ini file.
class TfrmVorelExportDataToTXT : public QDialog {
    Q_OBJECT
public:
    TfrmVorelExportDataToTXT(TFDConnection &connection, const TExportCatalogues &catalogues, const QString &profileFile,
                             QWidget *parent = nullptr);

    // The browser fills the counts, clauses, selection and its fields
    // before the form is shown.
    TExportFormState &State() { return FState; }

    void RunExport(int mode); // 1 preview, 2 export

protected:
    void showEvent(QShowEvent *event) override;

private:
    TExportTextOptions options() const;
    void showOptions(const TExportTextOptions &options);
    void acnExportExecute();
    void acnSaveExportSettingsExecute();
    void acnLoadExportSettingsExecute();
    void dbeDestinationFilePropertiesButtonClick();
    void warn(const QString &text);

    TFDConnection &FConnection;
    TExportFormState FState;
    QString FProfileFile;
    bool FShown = false;
    bool FRunning = false;
    TExportFormGroups *FGroups;
    QLineEdit *dbeDestinationFile;
    QRadioButton *rbPar41, *rbPar42, *rbPar43, *rbPar44, *rbPar51, *rbPar52, *rbPar53;
    QCheckBox *chkFieldNames;
    QPlainTextEdit *memPreview;
    QStatusBar *FStatus;
    QProgressBar *ProgressBar;
};
