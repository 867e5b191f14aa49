#pragma once

#include "exchange/ExportFormState.h"

#include <QDialog>

class QLineEdit;
class QProgressBar;
class QRadioButton;
class QStatusBar;
class TFDConnection;

// "Export Images": the primary picture of each chosen record as a file of
// its own in one folder.
class TfrmVorelExportImages : public QDialog {
    Q_OBJECT
public:
    explicit TfrmVorelExportImages(TFDConnection &connection, QWidget *parent = nullptr);

    // The browser fills the counts, its filter and the selection; the field
    // lists stay unused here.
    TExportFormState &State() { return FState; }
    void acnExportExecute();

protected:
    void showEvent(QShowEvent *event) override;

private:
    TFDConnection &FConnection;
    TExportFormState FState;
    QLineEdit *dbeDestinationPath;
    QRadioButton *rbPar41, *rbPar42, *rbPar43, *rbPar11, *rbPar12, *rbPar13;
    QStatusBar *FStatus;
    QProgressBar *ProgressBar;
};
