#pragma once

#include "app/UpdateCheck.h"

#include <QDialog>
#include <QTimer>

class QLabel;
class QPushButton;

// "Check for Upgrade": asks the web service for the upgrade offered to this
// installation and offers its download.
class TfrmVorelUpdateCheck : public QDialog {
    Q_OBJECT
public:
    explicit TfrmVorelUpdateCheck(QWidget *parent = nullptr);

    // The program is to close for an installer (never on this platform).
    bool FApplicationClose = false;
    TUpdateOffer FOffer;
    bool FIsNewerVersion = false;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void QueryUpdateServer();
    void btnUpdateClick();

    QLabel *labCaption;
    QLabel *labYourVersion;
    QLabel *labLatestVersion;
    QPushButton *btnUpdate;
    QTimer tmrFormShow;
};
