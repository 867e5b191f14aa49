#pragma once

#include "online/ColnectSubmitFilter.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TDMVorelon;
class TSettings;

// "Submit to Colnect": chooses records the collector added or changed and
// sends them as "New Items Form" files to the catalogue's FTP server.
class TfrmVorelColnectSendData : public QDialog {
    Q_OBJECT
public:
    TfrmVorelColnectSendData(TDMVorelon &vorelon, TSettings &settings, QWidget *parent = nullptr);

    // Set by the opener before the dialog is shown.
    int FiAllItems = 0;
    int FiMainFormItems = 0;
    int FiSelectedItems = 0;
    QString FsMainFormFilter;
    QString FsMainOrderBy;
    QStringList FstItemsIDs;

    int FiRecCount = 0;

    QLineEdit *dbeName, *dbeEMail;
    QRadioButton *rbPar11, *rbPar12, *rbPar13;
    QRadioButton *rbPar21, *rbPar22, *rbPar23;
    QCheckBox *chkIncludeImages;
    QRadioButton *rbPar31, *rbPar32, *rbPar33;
    QSpinBox *dbeSubmittedDayAgo;
    QLabel *labSubmitRecordsCount;
    QPushButton *btnSubmit, *btnClose;

    TColnectSubmitChoices Choices() const;
    void CountRecordsToSubmit();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void rbParClick();
    void acnExportSubmitExecute();

    TDMVorelon &FVorelon;
    TSettings &FSettings;
    bool FCountsShown = false;
};
