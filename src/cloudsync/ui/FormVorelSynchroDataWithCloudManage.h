#pragma once

#include "cloudsync/CloudFileList.h"
#include "cloudsync/CloudFiles.h"
#include "cloudsync/CloudSignIn.h"

#include <QDialog>

class QPushButton;
class QStackedWidget;
class SyncCards;
class SyncConnectingPage;

// "Manage Cloud Databases": every database with a folder in the cloud, the
// own one included, and the deletion of a database's folder.
class TfrmVorelSynchroDataWithCloudManage : public QDialog {
    Q_OBJECT
public:
    // redirectUri: where the sign-in's browser returns to.
    TfrmVorelSynchroDataWithCloudManage(const CloudEndpoints &endpoints, CloudTokens &tokens, QString ownGuid,
                                        QString redirectUri, QWidget *parent = nullptr);

protected:
    void showEvent(class QShowEvent *event) override;

private:
    void connectToCloud(bool force);
    void loadData();
    void setNotConnectedState();
    void deleteCloudDatabase();

    CloudTokens &FTokens;
    CloudFileService FCloud;
    CloudSignIn FSignIn;
    QString FOwnGuid;
    QString FRedirect;
    CloudFileList FList;
    QStackedWidget *FPages;
    SyncConnectingPage *tsConnecting;
    QWidget *tsDatabase;
    SyncCards *FCards;
    QPushButton *btnChangeAccount;
};
