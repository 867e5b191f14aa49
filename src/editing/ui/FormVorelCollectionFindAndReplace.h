#pragma once

#include "collection/FindAndReplaceHandOver.h"
#include "editing/FindAndReplace.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;

// "Find And Replace": a text replaced by another in chosen text fields of
// the browser's records, of all records or of the selected ones. "Close"
// while a replacement runs stops it before anything is written.
class TfrmVorelCollectionFindAndReplace : public QDialog {
    Q_OBJECT
public:
    // fieldParameters: the replaceable fields (ParameterName, ParameterFieldName).
    TfrmVorelCollectionFindAndReplace(TDMVorelon &vorelon, const CachedDataSet &fieldParameters,
                                      const FindAndReplaceHandOver &handOver, QWidget *parent = nullptr);

    // True once records were saved.
    bool FbDataSetRefresh() const { return FEditor.FbDataSetRefresh; }
    int FiRecEditedCount() const { return FEditor.FiRecEditedCount; }

    QRadioButton *rbPar11, *rbPar12, *rbPar13;
    QRadioButton *rbPar21, *rbPar22, *rbPar23;
    QLineEdit *dbeFind;
    QLineEdit *dbeReplace;
    QListWidget *grdFieldList;
    QPushButton *btnSelect;
    QPushButton *btnUnselect;
    QPushButton *btnReplace;
    QLabel *labProgress;
    QProgressBar *ProgressBar;
    QLabel *labProgressCount;
    QPushButton *btnClose;

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildFieldList();
    void tickAll(bool ticked);
    void btnReplaceClick();
    void runReplacement(const FindAndReplaceRequest &request);
    void showProgress(bool shown);

    FindAndReplace FEditor;
    const CachedDataSet &FFieldParameters;
    FindAndReplaceHandOver FHandOver;
    bool FbEditing = false;
    bool FForcedStop = false;
};
