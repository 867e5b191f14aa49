#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class TSettings;

// "Additional Catalog Codes": which outside catalogue's code goes into the
// record's Catalog, Catalog 2, Custom 1 and Custom 2 fields. OK writes the
// four mapping settings.
class TfrmVorelMapCatalogCodes : public QDialog {
    Q_OBJECT
public:
    explicit TfrmVorelMapCatalogCodes(TSettings &settings, QWidget *parent = nullptr);

    QComboBox *cbSourceField[4];
    QPushButton *btnOK;
    QPushButton *btnCancel;

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    void store();

    TSettings &FSettings;
    QLabel *FTargets[4];
    QLabel *labTarget;
    QLabel *labSource;
};
