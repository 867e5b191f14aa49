/*
 * Adds one action to the browser and wires it to a modal wizard that updates records from the web.
 * SetUpOnlineUpdate runs once per browser and connects the action; a trigger passes the download
 * and web guards, fills the wizard from the browser's current state, and reloads the browser only
 * if the wizard reports updated records. The data modules are globals, tested when the action is
 * set up and then used without a further test, so they have to stay alive as long as the action
 * can fire.
 */
#include "app/ui/OnlineUpdateSetup.h"
#include "app/ui/RecordEditRibbonGroup.h"

#include "framework/ui/BrowserActionText.h"
#include "app/ui/FormVorelMain.h"
#include "app/ui/OnlineSearchRun.h"
#include "collection/CollectionMainQuery.h"
#include "collection/ui/CollectionRecordActions.h"
#include "collection/ui/FormVorelCollection.h"
#include "database/DataModuleVorelList.h"
#include "database/DataModuleVorelTemp.h"
#include "database/DataModuleVorelon.h"
#include "framework/ServerRetry.h"
#include "framework/TarnSettings.h"
#include "framework/TarnTypes.h"
#include "framework/UserPrompt.h"
#include "framework/ui/RibbonBar.h"
#include "online/WebActionGuards.h"
#include "online/ui/FormVorelDlgDownload.h"
#include "online/ui/FormVorelUpdateDataFromWeb.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QToolButton>

void ReloadBrowserAfterWebChange(TfrmVorelCollection &browser)
{
    // The EError is caught inside this function so that the override cursor is restored after a
    // failed reload too; overrides stack, so each set needs its own restore.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        DMVorelList->SetDataSetTagsDoDefault();
        browser.SetDataSetFilteredBy(true);
        browser.SetViewByStatusGrid(true);
        browser.SetDataSetMain(true, -1);
        // A callable member that may be unset, hence the test before the call.
        if (browser.SetSynchroButton)
            browser.SetSynchroButton(true);
    } catch (const EError &error) {
        UserPrompt::current().showError(error.message());
    }
    QApplication::restoreOverrideCursor();
}

namespace {

void updateRecordsWeb(TfrmVorelMain &window, TfrmVorelCollection &browser)
{
    // Without a run object under the window there is no download to guard against, and control
    // goes straight to the web guard.
    if (auto *run = window.findChild<OnlineSearchRun *>(QStringLiteral("OnlineSearchRun"))) {
        TfrmVorelDlgDownload *dialog = run->Dialog();
        if (DownloadGuard(dialog, dialog && dialog->isVisible(), run->Active() && !dialog,
                          [run] { run->btnVAPISearchShowClick(); }))
            return;
    }
    if (!WebGuard())
        return;
    TfrmVorelUpdateDataFromWeb wizard(*DMVorelon, *DMVorelList, *DMVorelTemp, Settings, HttpGetTextWithRetry, &browser);
    try {
        // The wizard's total comes from the database; if the query fails, the browser's own record
        // count stands in, so the wizard still opens.
        wizard.FiAllItems = DMVorelon->FDConnection1.ExecSQLScalar(CollectionStatisticsCountStatement()).toInt();
    } catch (const EError &) {
        wizard.FiAllItems = int(browser.FRecCount);
    }
    wizard.FiMainFormItems = int(browser.FRecCount);
    // A negative index means the list has no ID column; the selection then stays empty and
    // FiSelectedItems becomes 0.
    const int idField = browser.tabCollectionList.FieldIndex(QStringLiteral("ID"));
    if (browser.FRecordActions && browser.FRecordActions->SelectedRows && idField >= 0)
        for (int row : browser.FRecordActions->SelectedRows())
            wizard.FstRecSelectedIDs << browser.tabCollectionList.ValueAt(row, idField).toString();
    wizard.FiSelectedItems = int(wizard.FstRecSelectedIDs.size());
    wizard.FsMainFormFilter = browser.MainWhere();
    wizard.exec();
    if (wizard.FiRecUpdatedCount() > 0)
        ReloadBrowserAfterWebChange(browser);
}

}

void SetUpOnlineUpdate(TfrmVorelMain &window, TRibbonTab *tab, QWidget *browserWidget)
{
    auto *browser = qobject_cast<TfrmVorelCollection *>(browserWidget);
    // Finding the action by its object name makes a second call for the same browser do nothing.
    if (!DMVorelTemp || !DMVorelon || !DMVorelList || !browser
        || browser->findChild<QAction *>(QStringLiteral("acnUpdateRecordsWeb")))
        return;
    auto *action = new QAction(browser);
    action->setObjectName(QStringLiteral("acnUpdateRecordsWeb"));
    new BrowserActionText(action, browser, QT_TRANSLATE_NOOP("TfrmVorelCollection", "Update Stamps Automatically"));
    // With browser as the context object the connection ends when the browser is destroyed; window
    // is held by reference and must outlive it.
    QObject::connect(action, &QAction::triggered, browser, [&window, browser] { updateRecordsWeb(window, *browser); });
    AddToRecordEditGroup(tab, action, "btnUpdateRecordsWeb");
}
