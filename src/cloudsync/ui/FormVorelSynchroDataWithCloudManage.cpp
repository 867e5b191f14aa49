/*
 * Signs in to the cloud, lists the databases found there and deletes the selected one on request.
 * Showing the dialog starts connectToCloud(), which either loads at once with a stored token or
 * starts a browser sign-in whose signals lead to loadData() or setNotConnectedState(). The
 * connecting page stays in front until a list has loaded, and comes back whenever the cloud
 * rejects the token. Cards and FList.Databases are kept in the same order, because deletion finds
 * the database by the row of the selected card.
 */
#include "cloudsync/ui/FormVorelSynchroDataWithCloudManage.h"

#include "cloudsync/CloudTokens.h"
#include "cloudsync/ui/SyncCards.h"
#include "cloudsync/ui/SyncConnectingPage.h"
#include "framework/ServerRetry.h"
#include "framework/UserPrompt.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

// The token store is held by reference and also handed to the file service and the sign-in, so it
// must outlive the dialog.
TfrmVorelSynchroDataWithCloudManage::TfrmVorelSynchroDataWithCloudManage(const CloudEndpoints &endpoints,
                                                                         CloudTokens &tokens, QString ownGuid,
                                                                         QString redirectUri, QWidget *parent)
    : QDialog(parent)
    , FTokens(tokens)
    , FCloud(endpoints, tokens)
    , FSignIn(endpoints, tokens)
    , FOwnGuid(std::move(ownGuid))
    , FRedirect(std::move(redirectUri))
{
    setObjectName(QStringLiteral("frmVorelSynchroDataWithCloudManage"));
    setWindowTitle(tr("Manage Cloud Databases"));
    resize(560, 480);
    auto *layout = new QVBoxLayout(this);
    FPages = new QStackedWidget(this);
    layout->addWidget(FPages, 1);
    tsConnecting = new SyncConnectingPage(FPages);
    FPages->addWidget(tsConnecting);
    tsDatabase = new QWidget(FPages);
    tsDatabase->setObjectName(QStringLiteral("tsDatabase"));
    auto *databaseLayout = new QVBoxLayout(tsDatabase);
    databaseLayout->addWidget(SyncPageHeading(tsDatabase, tr("List of Cloud Databases")));
    auto *remove = new QPushButton(tr("Delete"), tsDatabase);
    remove->setObjectName(QStringLiteral("btnDatabaseDelete"));
    databaseLayout->addWidget(remove, 0, Qt::AlignLeft);
    FCards = new SyncCards(tsDatabase);
    FCards->setObjectName(QStringLiteral("tvSynchroDatabases"));
    databaseLayout->addWidget(FCards);
    FPages->addWidget(tsDatabase);

    auto *bar = new QHBoxLayout;
    btnChangeAccount = new QPushButton(tr("Change Account"), this);
    btnChangeAccount->setObjectName(QStringLiteral("btnChangeAccount"));
    btnChangeAccount->hide();
    auto *close = new QPushButton(tr("Close"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    bar->addWidget(btnChangeAccount);
    bar->addStretch();
    bar->addWidget(close);
    layout->addLayout(bar);

    // Both account buttons share this path. It forces a new sign-in even when a token is stored,
    // since otherwise the old account would simply be loaded again, and it returns to the
    // connecting page first because the status text is shown there.
    const auto forceSignIn = [this] {
        FPages->setCurrentWidget(tsConnecting);
        tsConnecting->ShowConnectButton(false);
        btnChangeAccount->hide();
        connectToCloud(true);
    };
    connect(tsConnecting, &SyncConnectingPage::ConnectRequested, this, forceSignIn);
    connect(btnChangeAccount, &QPushButton::clicked, this, forceSignIn);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(remove, &QPushButton::clicked, this, &TfrmVorelSynchroDataWithCloudManage::deleteCloudDatabase);
    // The sign-in reports its outcome through these signals, which is why connectToCloud() returns
    // after a successful Start() without loading anything itself.
    connect(&FSignIn, &CloudSignIn::SignedIn, this, &TfrmVorelSynchroDataWithCloudManage::loadData);
    connect(&FSignIn, &CloudSignIn::NotConnected, this, &TfrmVorelSynchroDataWithCloudManage::setNotConnectedState);
}

void TfrmVorelSynchroDataWithCloudManage::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Connecting waits for a short timer so that the show event can finish and the dialog can
    // appear before the work begins. With the dialog as its context, the timer does nothing if the
    // dialog has been destroyed in the meantime.
    QTimer::singleShot(100, this, [this] { connectToCloud(false); });
}

// A stored token skips the browser and goes straight to loadData(), unless force is set. If that
// token turns out to be invalid, loadData() finds out and falls back to the not connected state.
void TfrmVorelSynchroDataWithCloudManage::connectToCloud(bool force)
{
    tsConnecting->SetStatus(tr("Connecting to DropBox."));
    if (force || FTokens.AccessToken().isEmpty()) {
        // An offline machine gets the warning, not a browser error page.
        if (!WaitForInternetConnection())
            return;
        if (!FSignIn.Start(FRedirect)) {
            tsConnecting->SetStatus(FSignIn.ErrorText());
            tsConnecting->ShowConnectButton(true);
        }
        return;
    }
    loadData();
}

void TfrmVorelSynchroDataWithCloudManage::loadData()
{
    tsConnecting->SetStatus(tr("Getting Data from DropBox. Please wait . . ."));
    // The loading call below runs inside this method, so pending events are handled first to let
    // the new status text be painted.
    QApplication::processEvents();
    // Emptying the list first keeps rows of an earlier account or load from mixing with the new
    // ones.
    FList = {};
    const QString word = LoadCloudFileList(FCloud, FOwnGuid, true, FList);
    if (word == CloudInvalidToken) {
        setNotConnectedState();
        return;
    }
    // Other failures say nothing against the token, so it is kept here, unlike after an invalid
    // token, and the next opening of the dialog can try it again.
    if (word != CloudOk) {
        tsConnecting->SetStatus(tr("No DropBox connection."));
        tsConnecting->ShowConnectButton(true);
        return;
    }
    FCards->clear();
    for (const CloudDatabaseRow &database : FList.Databases)
        FCards->AddCard({tr("Database Name") + QStringLiteral(": ") + database.DatabaseName, database.Source,
                         tr("Synchro Date") + QStringLiteral(": ") + CardMomentText(database.SynchroDate),
                         tr("Database ID") + QStringLiteral(": ") + database.DatabaseGUID});
    if (!FList.Databases.isEmpty())
        FCards->setCurrentRow(0);
    FPages->setCurrentWidget(tsDatabase);
    btnChangeAccount->show();
}

// Used after a failed sign-in and after a rejected token, the latter also in the middle of a
// deletion, hence the switch back from the list page. Clearing the tokens makes the next
// connectToCloud(false) sign in instead of retrying a token that was refused.
void TfrmVorelSynchroDataWithCloudManage::setNotConnectedState()
{
    FPages->setCurrentWidget(tsConnecting);
    tsConnecting->SetStatus(tr("No DropBox connection."));
    tsConnecting->ShowConnectButton(true);
    btnChangeAccount->hide();
    FTokens.ClearTokens();
}

void TfrmVorelSynchroDataWithCloudManage::deleteCloudDatabase()
{
    const int row = FCards->currentRow();
    // The row is -1 when no card is selected, for example in an empty list.
    if (row < 0 || row >= FList.Databases.size())
        return;
    if (!UserPrompt::current().askYesNo(tr("By deleting the selected database you will delete all the data in the "
                                           "cloud. Are you sure you want to proceed?")))
        return;
    const QString guid = FList.Databases.at(row).DatabaseGUID;
    QString folder;
    for (const CloudFileRow &file : FList.Files)
        if (file.DatabaseGUID == guid) {
            folder = file.FilePath;
            break;
        }
    const QString word = FCloud.CloudDeleteFile(folder);
    if (word == CloudInvalidToken) {
        setNotConnectedState();
        return;
    }
    if (word != CloudOk) {
        // The folder is still there: its card stays.
        UserPrompt::current().showError(tr("The database could not be deleted from the cloud."));
        return;
    }
    // The database and its card go together to keep rows and indexes equal: after removing row 1
    // of three, the former third card and the former third database are both at 1. takeItem()
    // gives up ownership of the item, so it has to be deleted here.
    FList.Databases.removeAt(row);
    delete FCards->takeItem(row);
    // Rows and selection have shifted, so the colours are worked out again from the final state.
    FCards->UpdateColours();
}
