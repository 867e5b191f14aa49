#pragma once

#include "cloudsync/CloudFileList.h"
#include "cloudsync/CloudFiles.h"
#include "cloudsync/CloudSignIn.h"
#include "cloudsync/SyncPartners.h"
#include "cloudsync/SyncRun.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QStackedWidget;
class SyncOptionsPage;
class SyncRunPages;
class TSettings;

// What the synchronisation dialog works with, handed over by its opener.
struct SyncDialogServices {
    TDMVorelon &DataModule;
    TMemTable &PictureBuffer;
    TSettings &Settings;
    CloudEndpoints Endpoints;
    CloudTokens &Tokens;
    std::function<void()> SaveSettings;
    SyncWriterIdentity Identity;
    std::function<QDateTime()> Clock;
    SyncHttpGet HttpGet;
    QString ManualFile; // "<executable name>SynchroManual.pdf" beside the executable
};

// "Synchronize Data with Cloud": manual, sign-in, options and partners, the
// run and its result; in settings mode only the options.
class TfrmVorelSynchroDataWithCloud : public QDialog {
    Q_OBJECT
public:
    TfrmVorelSynchroDataWithCloud(SyncDialogServices services, bool settingsMode, QWidget *parent = nullptr);
    ~TfrmVorelSynchroDataWithCloud() override;

    // The import changed data: the opener reloads.
    bool FbRefresh = false;

protected:
    void showEvent(class QShowEvent *event) override;
    void reject() override;

private:
    QWidget *buildManualPage();
    void connectToCloud(bool force);
    void loadData();
    void setNotConnectedState();
    void synchronizeClicked();
    void runSynchronization();
    void cancelClicked();
    void openManual();
    void addPartner();
    void editPartner();
    void deletePartner();
    void reloadPartners(int current);

    SyncDialogServices S;
    bool FForceShowSettings;
    bool FbProgress = false;
    CloudFileService FCloud;
    CloudSignIn FSignIn;
    CloudFileList FList;
    QList<SyncPartner> FPartners;
    QStackedWidget *FPages;
    QWidget *tsManual;
    class SyncConnectingPage *tsConnecting;
    SyncOptionsPage *tsDatabase;
    SyncRunPages *FRunPages;
    QPushButton *btnSynchronize;
    QPushButton *btnCancel;
    QPushButton *btnChangeAccount;
    class QCheckBox *chkParDontShowManuals;
};
