#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;

// "Online Auctions": a search text from the current record's values, opened
// on an auction or marketplace site.
class TfrmVorelDlgOnlineAuctions : public QDialog {
    Q_OBJECT
public:
    explicit TfrmVorelDlgOnlineAuctions(QWidget *parent = nullptr);

    // The record's values, set before the dialog is shown.
    QString FCountry, FYear, FMichelNo, FStanleyNo, FScottNo, FYvertTellierNo, FAFANo, FWADPNo, FCatalogNo,
        FCatalog2No;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void BuildSearchText();
    void GoTo(int site);
    void btnCloseClick();

    QList<QCheckBox *> FFields;
    QLineEdit *dbeSearchKeyword;
    QCheckBox *chkCloseAfterSearch;
};
