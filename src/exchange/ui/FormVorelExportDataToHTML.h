#pragma once

#include "exchange/ExportProfile.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QRadioButton;
class QSpinBox;
class QStatusBar;
class TExportFormGroups;
class TFDConnection;

// "Export to HTML": an index page of record cells, the picture beside lines
// of caption and value, with the pictures in the folder's "Images/", and
// profiles in its ini file.
class TfrmVorelExportDataToHTML : public QDialog {
    Q_OBJECT
public:
    TfrmVorelExportDataToHTML(TFDConnection &connection, const TExportCatalogues &catalogues, const QString &profileFile,
                              QWidget *parent = nullptr);

    TExportFormState &State() { return FState; }
    void RunExport();

protected:
    void showEvent(QShowEvent *event) override;

private:
    TExportHtmlOptions options() const;
    void showOptions(const TExportHtmlOptions &options);
    void acnSaveExportSettingsExecute();
    void acnLoadExportSettingsExecute();
    void warn(const QString &text);

    TFDConnection &FConnection;
    TExportFormState FState;
    QString FProfileFile;
    bool FShown = false;
    TExportFormGroups *FGroups;
    QLineEdit *dbeDestinationPath;
    QLineEdit *dbeIndexFilename;
    QCheckBox *chkIncludeFieldNames, *chkIncludeEmptyFields;
    QSpinBox *dbeColumnCount;
    QRadioButton *rbPar41, *rbPar42, *rbPar51, *rbPar52, *rbPar53;
    QStatusBar *FStatus;
    QProgressBar *ProgressBar;
};
