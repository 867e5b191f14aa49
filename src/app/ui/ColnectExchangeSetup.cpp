/*
 * Creates the browser's two Colnect actions and runs the dialogs behind them. The import first
 * passes a check for a running online search and a web check, shows its wizard under the main
 * window's modal mark, and reloads the browser if records were applied or edited. The submission
 * collects counts, selected IDs, filter and order from the browser and hands them to its dialog
 * before showing it.
 */
#include "app/ui/ColnectExchangeSetup.h"
#include "app/ui/RecordEditRibbonGroup.h"

#include "framework/ui/BrowserActionText.h"
#include "app/ui/FormVorelMain.h"
#include "app/ui/OnlineSearchRun.h"
#include "app/ui/OnlineUpdateSetup.h"
#include "collection/CollectionMainQuery.h"
#include "collection/ui/CollectionRecordActions.h"
#include "collection/ui/FormVorelCollection.h"
#include "database/DataModuleVorelList.h"
#include "database/DataModuleVorelon.h"
#include "framework/TarnSettings.h"
#include "framework/TarnTypes.h"
#include "framework/ui/RibbonBar.h"
#include "online/ColnectTransport.h"
#include "online/WebActionGuards.h"
#include "online/ui/FormVorelColnectSendData.h"
#include "online/ui/FormVorelDlgDownload.h"
#include "online/ui/FormVorelImportFromColnectAccount.h"

#include <QAction>
#include <QToolButton>

namespace {

// The main window's note that a modal wizard is shown, cleared in every case.
class ModalActive {
public:
    explicit ModalActive(TfrmVorelMain &window) : FWindow(window) { FWindow.FShowModalActive = true; }
    ~ModalActive() { FWindow.FShowModalActive = false; }

private:
    TfrmVorelMain &FWindow;
};

// Returns the IDs of the selected rows or, with at most one row selected, the ID of the current
// record. Rows 3 and 7 selected give two IDs; no selection with the current record at ID 42 gives
// just "42". Without an ID field the list is empty.
QStringList selectedIds(TfrmVorelCollection &browser)
{
    QStringList ids;
    const int idField = browser.tabCollectionList.FieldIndex(QStringLiteral("ID"));
    if (idField < 0)
        return ids;
    if (browser.FRecordActions && browser.FRecordActions->SelectedRows)
        for (int row : browser.FRecordActions->SelectedRows())
            ids << browser.tabCollectionList.ValueAt(row, idField).toString();
    if (ids.size() <= 1 && !browser.tabCollectionList.IsEmpty())
        ids = QStringList{browser.tabCollectionList.Value(QStringLiteral("ID")).toString()};
    return ids;
}

// Counts by a database query and falls back to the browser's own record count if the query raises
// EError, so the dialog can open either way.
int allRecords(TfrmVorelCollection &browser)
{
    try {
        return DMVorelon->FDConnection1.ExecSQLScalar(CollectionStatisticsCountStatement()).toInt();
    } catch (const EError &) {
        return int(browser.FRecCount);
    }
}

void importFromColnectAccount(TfrmVorelMain &window, TfrmVorelCollection &browser)
{
    // The search object may not exist, and then this check is skipped. A true result from
    // DownloadGuard ends the import before the wizard is made.
    if (auto *run = window.findChild<OnlineSearchRun *>(QStringLiteral("OnlineSearchRun"))) {
        TfrmVorelDlgDownload *dialog = run->Dialog();
        if (DownloadGuard(dialog, dialog && dialog->isVisible(), run->Active() && !dialog,
                          [run] { run->btnVAPISearchShowClick(); }))
            return;
    }
    if (!WebGuard())
        return;
    TfrmVorelImportFromColnectAccount wizard(*DMVorelon, *DMVorelList, Settings,
                                             [](const QString &url) { return ColnectGetText(url); }, &browser);
    {
        // The inner block limits the mark to exec, so it is cleared before the browser reloads,
        // and also if exec throws.
        const ModalActive modal(window);
        wizard.exec();
    }
    if (wizard.FiRecApplyCount() > 0 || wizard.FiRecEditCount() > 0)
        ReloadBrowserAfterWebChange(browser);
}

void submitToColnect(TfrmVorelCollection &browser)
{
    TfrmVorelColnectSendData dialog(*DMVorelon, Settings, &browser);
    dialog.FiAllItems = allRecords(browser);
    dialog.FiMainFormItems = int(browser.FRecCount);
    dialog.FstItemsIDs = selectedIds(browser);
    // Counts only rows really selected, so it can be 0 while FstItemsIDs holds the current
    // record's ID.
    dialog.FiSelectedItems = browser.FRecordActions && browser.FRecordActions->SelectedRows
                                 ? int(browser.FRecordActions->SelectedRows().size())
                                 : 0;
    dialog.FsMainFormFilter = browser.MainWhere();
    dialog.FsMainOrderBy = browser.MainOrderBy();
    dialog.exec();
}

} // namespace

void SetUpColnectExchange(TfrmVorelMain &window, TRibbonTab *tab, QWidget *browserWidget)
{
    // The cast gives null for any other kind of widget. An existing import action means the setup
    // has already run for this browser.
    auto *browser = qobject_cast<TfrmVorelCollection *>(browserWidget);
    if (!DMVorelon || !DMVorelList || !browser
        || browser->findChild<QAction *>(QStringLiteral("acnImportFromColnectAccount")))
        return;
    auto *import = new QAction(browser);
    import->setObjectName(QStringLiteral("acnImportFromColnectAccount"));
    new BrowserActionText(import, browser, QT_TRANSLATE_NOOP("TfrmVorelCollection", "Import from Colnect Account"));
    browser->addAction(import);
    // The browser is the connection's context, so the connection ends with it. The window is
    // captured by reference and must outlive the browser.
    QObject::connect(import, &QAction::triggered, browser,
                     [&window, browser] { importFromColnectAccount(window, *browser); });
    auto *submit = new QAction(browser);
    submit->setObjectName(QStringLiteral("acnColnectDataSend"));
    new BrowserActionText(submit, browser, QT_TRANSLATE_NOOP("TfrmVorelCollection", "Submit to Colnect"));
    browser->addAction(submit);
    QObject::connect(submit, &QAction::triggered, browser, [browser] { submitToColnect(*browser); });
    // Only the submission gets a ribbon button here; the import action is picked up by name in
    // AddDataImportActions.
    AddToRecordEditGroup(tab, submit, "btnColnectDataSend");
}
