/*
 * Drives the cloud synchronisation dialog through its pages: manual, connecting, partners and
 * options, then the pages of a run. connectToCloud() either uses the stored token or starts a
 * sign-in that reports back by signals; both ways lead to loadData(), which fills FList and
 * FPartners and shows the options or starts the run at once. runSynchronization() stores the
 * options and, unless the dialog was opened for settings only, works on the GUI thread. FbProgress
 * marks that time, in which closing the dialog merely asks the run to stop.
 */
#include "cloudsync/ui/FormVorelSynchroDataWithCloud.h"

#include "cloudsync/CloudTokens.h"
#include "cloudsync/SyncFileNames.h"
#include "cloudsync/ui/FormVorelSynchroDataWithCloudDatabase.h"
#include "cloudsync/ui/SyncConnectingPage.h"
#include "cloudsync/ui/SyncOptionsPage.h"
#include "cloudsync/ui/SyncRunPages.h"
#include "database/DataModuleVorelon.h"
#include "framework/ServerRetry.h"
#include "framework/TarnSettings.h"
#include "framework/TarnTypes.h"
#include "framework/UserPrompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QPushButton *button(QWidget *parent, const char *name, const QString &text)
{
    auto *push = new QPushButton(text, parent);
    push->setObjectName(QLatin1String(name));
    return push;
}

}

// The services are moved into S, so everything after it must read S and not the parameter. S has
// to be declared ahead of FCloud and FSignIn, since members are initialised in the order of their
// declaration.
TfrmVorelSynchroDataWithCloud::TfrmVorelSynchroDataWithCloud(SyncDialogServices services, bool settingsMode,
                                                             QWidget *parent)
    : QDialog(parent)
    , S(std::move(services))
    , FForceShowSettings(settingsMode)
    , FCloud(S.Endpoints, S.Tokens)
    , FSignIn(S.Endpoints, S.Tokens)
{
    setObjectName(QStringLiteral("frmVorelSynchroDataWithCloud"));
    setWindowTitle(settingsMode ? tr("Synchronize Data with Cloud") + QStringLiteral(" - ") + tr("Settings")
                                : tr("Synchronize Data with Cloud"));
    resize(640, 600);
    auto *layout = new QVBoxLayout(this);
    FPages = new QStackedWidget(this);
    layout->addWidget(FPages, 1);
    // Needs FPages as the parent and creates chkParDontShowManuals, which is used further down; it
    // must stay between the two.
    tsManual = buildManualPage();
    tsConnecting = new SyncConnectingPage(FPages);
    tsDatabase = new SyncOptionsPage(FPages);
    FPages->addWidget(tsManual);
    FPages->addWidget(tsConnecting);
    FPages->addWidget(tsDatabase);
    FRunPages = new SyncRunPages(*FPages);

    auto *bar = new QHBoxLayout;
    btnChangeAccount = button(this, "btnChangeAccount", tr("Change Account"));
    btnSynchronize = button(this, "btnSynchronize", tr("Synchronize"));
    btnCancel = button(this, "btnCancel", tr("Close"));
    bar->addWidget(btnChangeAccount);
    bar->addStretch();
    bar->addWidget(btnSynchronize);
    bar->addWidget(btnCancel);
    layout->addLayout(bar);

    TDMVorelon &dm = S.DataModule;
    // The run options belong to the open database and come from the data module, whereas the
    // choice to skip the manual is a program setting.
    tsDatabase->SetOptions({dm.FSynchroParDontExport, dm.FSynchroParDontImport, dm.FSynchroParExportMainImages,
                            dm.FSynchroParExportAddImages},
                           dm.FSynchroParDontShowSettings, S.Settings.SynchroDontShowManual);
    tsDatabase->SetSettingsMode(settingsMode);
    chkParDontShowManuals->setChecked(S.Settings.SynchroDontShowManual);
    btnChangeAccount->hide();
    // Without the manual page the dialog starts by connecting, and the button stays hidden until
    // loadData() has something to synchronise. Settings mode never shows the manual.
    if (S.Settings.SynchroDontShowManual || settingsMode) {
        FPages->setCurrentWidget(tsConnecting);
        btnSynchronize->hide();
    } else {
        FPages->setCurrentWidget(tsManual);
        // The one button serves as Next on the manual page; synchronizeClicked() gives it back its
        // usual text when leaving that page.
        btnSynchronize->setText(tr("Next >"));
    }
    if (settingsMode)
        btnSynchronize->setText(tr("Save && Close"));

    connect(btnSynchronize, &QPushButton::clicked, this, &TfrmVorelSynchroDataWithCloud::synchronizeClicked);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmVorelSynchroDataWithCloud::cancelClicked);
    // Shared by the two buttons that ask for a new sign-in. Passing true makes connectToCloud()
    // ignore a stored token, which is what changing the account requires.
    const auto forceSignIn = [this] {
        FPages->setCurrentWidget(tsConnecting);
        tsConnecting->ShowConnectButton(false);
        btnChangeAccount->hide();
        btnSynchronize->hide();
        connectToCloud(true);
    };
    connect(btnChangeAccount, &QPushButton::clicked, this, forceSignIn);
    connect(tsConnecting, &SyncConnectingPage::ConnectRequested, this, forceSignIn);
    // The second half of a sign-in: connectToCloud() has returned long before, and loading goes on
    // from here.
    connect(&FSignIn, &CloudSignIn::SignedIn, this, [this] {
        tsConnecting->SetStatus(tr("Getting Data from DropBox. Please wait . . ."));
        loadData();
    });
    connect(&FSignIn, &CloudSignIn::NotConnected, this, &TfrmVorelSynchroDataWithCloud::setNotConnectedState);
    connect(tsDatabase, &SyncOptionsPage::AddPartner, this, &TfrmVorelSynchroDataWithCloud::addPartner);
    connect(tsDatabase, &SyncOptionsPage::EditPartner, this, &TfrmVorelSynchroDataWithCloud::editPartner);
    connect(tsDatabase, &SyncOptionsPage::DeletePartner, this, &TfrmVorelSynchroDataWithCloud::deletePartner);
}

TfrmVorelSynchroDataWithCloud::~TfrmVorelSynchroDataWithCloud() = default;

// Builds the first page; the layouts and parents give ownership of all its widgets to FPages. The
// state of the check box is saved when the user moves on, not when it is clicked.
QWidget *TfrmVorelSynchroDataWithCloud::buildManualPage()
{
    auto *page = new QWidget(FPages);
    page->setObjectName(QStringLiteral("tsManual"));
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(SyncPageHeading(page, tr("Synchronize Data with Cloud")));
    auto *text = new QLabel(tr("Synchronizing data with cloud allows you to transfer data between multiple devices by "
                               "using online cloud so no cable connection is needed. We strongly recommend you to "
                               "read manual about that feature. Please click the Manual button below."),
                            page);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto *manual = button(page, "btnHelp", tr("Manual"));
    connect(manual, &QPushButton::clicked, this, &TfrmVorelSynchroDataWithCloud::openManual);
    layout->addWidget(manual, 0, Qt::AlignLeft);
    layout->addStretch();
    chkParDontShowManuals = new QCheckBox(tr("Don't show me again"), page);
    chkParDontShowManuals->setObjectName(QStringLiteral("chkParDontShowManuals"));
    layout->addWidget(chkParDontShowManuals);
    return page;
}

void TfrmVorelSynchroDataWithCloud::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Starts connecting only if that is the first page; from the manual page synchronizeClicked()
    // does it. The short delay lets the window be painted before the blocking calls begin.
    if (FPages->currentWidget() == tsConnecting)
        QTimer::singleShot(100, this, [this] { connectToCloud(false); });
}

// With a stored token the data is loaded directly. When forced or without a token it starts a
// sign-in and returns, and the SignedIn or NotConnected signal decides what follows.
void TfrmVorelSynchroDataWithCloud::connectToCloud(bool force)
{
    tsConnecting->SetStatus(tr("Connecting to DropBox."));
    // Paints the status text now, as the calls that follow can keep the event loop waiting.
    QApplication::processEvents();
    if (force || S.Tokens.AccessToken().isEmpty()) {
        // An offline machine gets the warning, not a browser error page.
        if (!WaitForInternetConnection())
            return;
        // A sign-in that cannot start sends the user back to the Connect button, with the reason
        // as the status.
        if (!FSignIn.Start(S.Settings.DropBoxSynchroRedirect)) {
            tsConnecting->SetStatus(FSignIn.ErrorText());
            tsConnecting->ShowConnectButton(true);
        }
        return;
    }
    tsConnecting->SetStatus(tr("Getting Data from DropBox. Please wait . . ."));
    QApplication::processEvents();
    loadData();
}

// Reads the cloud's file list and the partners, then opens the options page or goes straight into
// a run. Both the stored token and a fresh sign-in end up here.
void TfrmVorelSynchroDataWithCloud::loadData()
{
    FList = {};
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString word = LoadCloudFileList(FCloud, S.DataModule.FDatabaseID, false, FList);
    QApplication::restoreOverrideCursor();
    // A refused token is cleared, so a new sign-in is needed. Any other failure below keeps the
    // tokens, and the dialog can use them again when it is next opened.
    if (word == CloudInvalidToken) {
        setNotConnectedState();
        return;
    }
    if (word != CloudOk) {
        tsConnecting->SetStatus(tr("No DropBox connection."));
        tsConnecting->ShowConnectButton(true);
        return;
    }
    try {
        // If this raises an error, FPartners keeps its former content, which is empty on the first
        // load, and the dialog goes on with that.
        FPartners = LoadSyncDatabaseConfig(S.DataModule.FDConnection1, FList);
    } catch (const EError &error) {
        UserPrompt::current().showError(error.message());
    }
    tsDatabase->ShowPartners(FPartners, 0);
    // Settings mode shows the options even if the user chose to skip them; otherwise that choice
    // could not be taken back there.
    if (FForceShowSettings || !tsDatabase->DontShowSettings()) {
        FPages->setCurrentWidget(tsDatabase);
        btnChangeAccount->show();
        btnSynchronize->show();
    } else {
        btnChangeAccount->hide();
        btnSynchronize->hide();
        runSynchronization();
    }
}

// Common way back to the connecting page after a failed sign-in, a refused token while loading, or
// a connection lost during a run. Clearing the tokens makes the next attempt go through the
// sign-in.
void TfrmVorelSynchroDataWithCloud::setNotConnectedState()
{
    FPages->setCurrentWidget(tsConnecting);
    tsConnecting->SetStatus(tr("No DropBox connection."));
    tsConnecting->ShowConnectButton(true);
    btnChangeAccount->hide();
    btnSynchronize->hide();
    S.Tokens.ClearTokens();
    QApplication::processEvents();
}

void TfrmVorelSynchroDataWithCloud::synchronizeClicked()
{
    // On the manual page the click means Next: it stores the check box, hides the button and
    // connects after a short delay that lets the new page appear. On the options page it falls
    // through to the run.
    if (FPages->currentWidget() == tsManual) {
        btnSynchronize->setText(tr("Synchronize"));
        btnSynchronize->hide();
        FPages->setCurrentWidget(tsConnecting);
        S.Settings.SynchroDontShowManual = chkParDontShowManuals->isChecked();
        if (S.SaveSettings)
            S.SaveSettings();
        QTimer::singleShot(100, this, [this] { connectToCloud(false); });
        return;
    }
    runSynchronization();
}

// Reached by the button or directly from loadData(). The options are stored first, so they are
// kept even when the run is cancelled or fails.
void TfrmVorelSynchroDataWithCloud::runSynchronization()
{
    TDMVorelon &dm = S.DataModule;
    const SyncRunOptions options = tsDatabase->Options();
    dm.FSynchroType = 1;
    dm.FSynchroActive = true;
    dm.FSynchroParDontExport = options.DontExport;
    dm.FSynchroParExportMainImages = options.ExportMainImages;
    dm.FSynchroParExportAddImages = options.ExportAdditionalImages;
    dm.FSynchroParDontImport = options.DontImport;
    dm.FSynchroParDontShowSettings = tsDatabase->DontShowSettings();
    dm.SaveSynchroParameters();
    // In settings mode the work ends with saving: the dialog closes without a synchronisation.
    if (FForceShowSettings) {
        S.Settings.SynchroDontShowManual = tsDatabase->DontShowManuals();
        if (S.SaveSettings)
            S.SaveSettings();
        accept();
        return;
    }
    // Must be set before the run, because the run processes events and a click on Cancel can
    // arrive in the middle of it. The EError handler below makes sure that the flag is also reset
    // after a failure.
    FbProgress = true;
    btnSynchronize->hide();
    btnChangeAccount->hide();
    btnCancel->setText(tr("Cancel"));
    // Built anew for each run from references into the dialog, so FList, FPartners and the
    // services must stay in place until RunSynchronization() returns. The last entry lets the run
    // switch pages without knowing the dialog.
    SyncRunContext context{dm,
                           S.PictureBuffer,
                           FCloud,
                           *FRunPages,
                           SyncWorkFolder(S.Settings.SynchroTempFolder, dm.FDatabasePath),
                           S.Identity,
                           S.Clock,
                           S.HttpGet,
                           [this](SyncRunPage page) { FRunPages->Show(page); }};
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SyncRunResult result;
    bool failed = false;
    try {
        result = RunSynchronization(context, FList, FPartners, options);
    } catch (const EError &error) {
        failed = true;
        // The wait cursor is lifted for the message and then set again, so that the single restore
        // after the block matches on both paths. Override cursors are stacked: one restore too few
        // would leave the wait cursor on.
        QApplication::restoreOverrideCursor();
        UserPrompt::current().showError(error.message());
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    QApplication::restoreOverrideCursor();
    FbProgress = false;
    btnCancel->setText(tr("Close"));
    // Once true it stays true: a later run that changes nothing must not hide that an earlier one
    // did. After an error the result is still the default one and adds nothing.
    FbRefresh = FbRefresh || result.DataChanged;
    if (failed)
        return;
    switch (result.Result) {
    // Nothing has been transferred at this point, so the buttons return and the user can try
    // again.
    case SyncRunResult::Outcome::NoWorkFolder:
        UserPrompt::current().showWarning(
            tr("Cannot create synchronization directory. Please change the synchronization directory in Settings."));
        btnSynchronize->show();
        btnChangeAccount->show();
        break;
    case SyncRunResult::Outcome::NotConnected:
        setNotConnectedState();
        break;
    // Finished and cancelled runs both end on the result page, as a cancelled one may already have
    // imported data or met problems.
    default:
        FRunPages->ShowResult(result);
    }
}

// During a run the dialog stays open until RunSynchronization() has come to its next stop check
// and returned. A further click then closes it.
void TfrmVorelSynchroDataWithCloud::cancelClicked()
{
    if (FbProgress)
        FRunPages->RequestStop();
    else
        accept();
}

// Overridden because closing here would bypass cancelClicked() and end the dialog while
// runSynchronization() is still on the call stack.
void TfrmVorelSynchroDataWithCloud::reject()
{
    // Escape or the window's close during a run only asks it to stop.
    if (FbProgress)
        FRunPages->RequestStop();
    else
        QDialog::reject();
}

void TfrmVorelSynchroDataWithCloud::openManual()
{
    // Checked first so that a missing file gives a message with its path.
    if (!QFileInfo::exists(S.ManualFile)) {
        UserPrompt::current().showWarning(tr("The manual %1 was not found.").arg(S.ManualFile));
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(S.ManualFile));
}

// Reads the partners from the database again rather than editing the list in memory, so the table
// shows what was really stored, also after an add, edit or delete that failed. If reading fails,
// the former list is shown.
void TfrmVorelSynchroDataWithCloud::reloadPartners(int current)
{
    try {
        FPartners = LoadSyncDatabaseConfig(S.DataModule.FDConnection1, FList);
    } catch (const EError &error) {
        UserPrompt::current().showError(error.message());
    }
    tsDatabase->ShowPartners(FPartners, current);
}

void TfrmVorelSynchroDataWithCloud::addPartner()
{
    const int current = tsDatabase->CurrentPartner();
    // Needs FList and FPartners as they are now: the choice is worked out from both when the
    // window is created.
    TfrmVorelSynchroDataWithCloudDatabase select(SelectableSyncDatabases(FList, FPartners), this);
    if (select.exec() == QDialog::Accepted) {
        try {
            AddSyncPartner(S.DataModule.FDConnection1, select.Chosen());
        } catch (const EError &error) {
            UserPrompt::current().showError(error.message());
        }
    }
    reloadPartners(current);
}

void TfrmVorelSynchroDataWithCloud::editPartner()
{
    const int current = tsDatabase->CurrentPartner();
    // Nothing is selected or the index is out of range: with two partners only 0 and 1 go on.
    if (current < 0 || current >= FPartners.size())
        return;
    // A copy, because exec() runs its own event loop and reloadPartners() replaces the list.
    const SyncPartner partner = FPartners.at(current);
    TfrmVorelSynchroDataWithCloudDatabase select(SelectableSyncDatabases(FList, FPartners, partner.Guid), this);
    if (select.exec() == QDialog::Accepted) {
        try {
            EditSyncPartner(S.DataModule.FDConnection1, partner.Id, select.Chosen());
        } catch (const EError &error) {
            UserPrompt::current().showError(error.message());
        }
    }
    reloadPartners(current);
}

void TfrmVorelSynchroDataWithCloud::deletePartner()
{
    const int current = tsDatabase->CurrentPartner();
    if (current < 0 || current >= FPartners.size())
        return;
    const SyncPartner partner = FPartners.at(current);
    // Removing a partner also deletes its history, so the longer question warns of that; for one
    // flagged as Missing a plain question is enough. Nothing is deleted without a yes.
    const QString question =
        partner.Missing ? tr("Are you sure that you want to remove the selected database?")
                        : tr("By removing the selected database you will delete all the synchronization history but "
                             "all the data in the cloud will be preserved. ")
                              + QLatin1Char('\n') + tr("Are you sure that you want to proceed?");
    if (!UserPrompt::current().askYesNo(question))
        return;
    try {
        DeleteSyncPartner(S.DataModule.FDConnection1, partner);
    } catch (const EError &error) {
        UserPrompt::current().showError(error.message());
    }
    reloadPartners(current);
}
