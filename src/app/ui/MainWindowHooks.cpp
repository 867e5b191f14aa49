/*
 * Fills the set of callbacks through which the main window opens databases, creates its pages and
 * runs maintenance dialogs. The page callback chooses by group number and, for the collection
 * page, also ties in its editors, exports and imports. The callbacks hold the data modules by
 * reference, so the modules must outlive every use of the set. A request from the home page
 * travels as a flag on the window: it is set before the collection tab is called up, then carried
 * out and cleared when the collection page calls back. A second function adds the start-up offers
 * to a finished set.
 */
#include "MainWindowHooks.h"

#include "app/ui/SynchroActions.h"
#include "app/ui/FormVorelDlgFirstStart.h"
#include "app/ui/FormVorelHome.h"
#include "app/ui/MainShellActions.h"
#include "app/ui/NavigationBar.h"
#include "app/ui/ModuleForm.h"
#include "collection/StatusTreeModel.h"
#include "collection/ui/CollectionHandOvers.h"
#include "collection/ui/CollectionRecordActions.h"
#include "collection/ui/FormVorelCollection.h"
#include "database/DataModuleVorelList.h"
#include "database/DataModuleVorelTemp.h"
#include "database/DataModuleVorelon.h"
#include "database/DatabaseMaintenance.h"
#include "database/ui/DatabaseDialogs.h"
#include "database/ui/FormVorelDatabaseBackupRestore.h"
#include "database/ui/FormVorelDatabaseManage.h"
#include "editing/ui/FormVorelCollectionAddQuantity.h"
#include "editing/ui/BrowserBulkEditDialogs.h"
#include "editing/ui/BrowserStatusDialogs.h"
#include "editing/ui/FormVorelCollectionAddSingle.h"
#include "editing/ui/FormVorelCollectionAddTrade.h"
#include "editing/ui/FormVorelListQuantity.h"
#include "exchange/ui/BrowserViewOutputs.h"
#include "exchange/ui/ExportDialogOpeners.h"
#include "editing/ui/FormVorelCollectionFindAndReplace.h"
#include "editing/ui/FormVorelCollectionMultiEditTable.h"
#include "database/DataModuleVorelTemp.h"
#include "exchange/ui/FormVorelMainReport.h"
#include "exchange/ui/FormVorelStatistics.h"
#include "exchange/ui/ImportDatabaseWizard.h"
#include "exchange/ui/ImportTextWizard.h"
#include "framework/TarnSettings.h"

#include <QApplication>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QToolButton>

namespace {

// The callbacks look up actions and the navigation bar by object name at the time of each call, so
// these need not exist yet when the page is created. A name that is not found is passed over
// without a message.
QWidget *CreateHomePage(TfrmVorelMain &window, TDMVorelon &vorelon)
{
    const auto runAction = [](QWidget *owner, const QString &name) {
        if (auto *action = owner ? owner->findChild<QAction *>(name) : nullptr)
            action->trigger();
    };
    static const char *const modules[] = {"acnModuleHome", "acnModuleCollection", "acnModuleStatistics"};
    THomeHost host;
    host.SetActiveGroup = [&window, runAction](int group) {
        // The group is an index into the table above: 1 triggers acnModuleCollection, while -1 or
        // 3 does nothing. The table is static, so the lambda can use it after this function has
        // returned.
        if (group >= 0 && group < 3)
            runAction(&window, QString::fromLatin1(modules[group]));
    };
    host.RunMainAction = [&window, runAction](const QString &name) { runAction(&window, name); };
    host.AskCollection = [&window, runAction](const QString &name) {
        // A call sets at most one flag, and does so before the tab is triggered, because the page
        // may load and ask for the request within that trigger. A name not listed here only brings
        // up the tab.
        if (name == QLatin1String("acnAdvancedSearch"))
            window.bCollectionAdvancedSearch = true;
        else if (name == QLatin1String("acnAddSingle"))
            window.bCollectionAddSingel = true;
        else if (name == QLatin1String("acnAddWebSearch"))
            window.bCollectionAddAutomatic = true;
        // The tab carries the request out once its records are loaded.
        runAction(&window, QStringLiteral("acnModuleCollection"));
    };
    host.NavBarCollapsed = [&window] {
        auto *bar = window.findChild<TNavigationBar *>(QStringLiteral("NavBar"));
        return bar && bar->IsCollapsed();
    };
    host.SetNavBarCollapsed = [&window](bool collapsed) {
        if (auto *bar = window.findChild<TNavigationBar *>(QStringLiteral("NavBar")))
            bar->SetCollapsed(collapsed);
    };
    host.DatabaseName = [&vorelon] { return vorelon.FDatabaseName; };
    host.DatabasePath = [&vorelon] { return vorelon.FDatabasePath; };
    host.LastBackup = [&vorelon] {
        CachedDataSet &info = vorelon.tabDatabaseInfo;
        // A closed or empty data set gives an invalid QVariant, so the field is read only when
        // there is a row.
        return info.Active() && !info.IsEmpty() ? info.Value(QStringLiteral("DATABASE_LAST_BACKUP")) : QVariant();
    };
    return new TfrmVorelHome(vorelon.FDConnection1, host);
}

// The request the Home page left: the filter panel opened when it is
// collapsed (never shut), or the editor or the online search started.
void ExecuteHomeRequest(TfrmVorelMain &window, QWidget &browser)
{
    // All three flags are cleared on every way out, even when the action was not found, so a
    // request is not repeated at the next load. The guard acts at the end of the function, which
    // means the flags are still set while a triggered action runs.
    const auto cleared = qScopeGuard([&window] {
        window.bCollectionAdvancedSearch = window.bCollectionAddSingel = window.bCollectionAddAutomatic = false;
    });
    const auto action = [&browser](const char *name) { return browser.findChild<QAction *>(QLatin1String(name)); };
    // The branches exclude each other. Should several flags be set, the search comes first and
    // then the single editor; the guard drops the rest.
    if (window.bCollectionAdvancedSearch) {
        if (QAction *search = action("acnAdvancedSearch"); search && !search->isChecked())
            search->trigger();
        // Looked at after the trigger, which may only just have brought the box into view. Focus
        // is given only when the box can be seen and used.
        if (auto *box = browser.findChild<QLineEdit *>(QStringLiteral("dbeFilterString"));
            box && box->isVisible() && box->isEnabled())
            box->setFocus();
    } else if (window.bCollectionAddSingel) {
        if (QAction *add = action("acnAddSingle"))
            add->trigger();
    } else if (window.bCollectionAddAutomatic) {
        if (QAction *add = action("acnAddWebSearch"))
            add->trigger();
    }
}

}

TfrmVorelMain::THooks ProgramMainWindowHooks(TDMVorelon &vorelon, TDMVorelList &lists)
{
    TfrmVorelMain::THooks hooks;
    hooks.OpenDatabase = [](const QString &path) {
        // The active window is asked for at each call, so the dialogs belong to whatever window is
        // in front at that moment.
        return OpenDatabaseWithDialogs(path, QApplication::activeWindow());
    };
    hooks.SetDataSetApplicationStart = [&lists] { lists.SetDataSetApplicationStart(); };
    hooks.UpdateLookupLanguage = [&lists] { lists.UpdateLanguage(); };
    // Returns a new page for one of three groups and null for any other number. No parent is
    // passed to the pages, so the caller has to take them over.
    hooks.CreateModuleForm = [&vorelon, &lists](TfrmVorelMain &window, int group) -> QWidget * {
        // DMVorelTemp is read once, as the page is created, while the lambda lets the page ask for
        // the current state of FShowModalActive at any later time.
        if (group == TfrmVorelMain::nbgStatistics)
            return new TfrmVorelStatistics(vorelon.FDConnection1, Settings,
                                           {&lists, DMVorelTemp, [&window] { return window.FShowModalActive; }});
        if (group == TfrmVorelMain::nbgHome)
            return CreateHomePage(window, vorelon);
        if (group != TfrmVorelMain::nbgCollections)
            return nullptr;
        auto *collection = new TfrmVorelCollection(vorelon.FDConnection1);
        // The statistics page's status tree follows every rebuild of the browser's.
        if (auto *statusTree = collection->findChild<StatusTreeModel *>())
            QObject::connect(statusTree, &QAbstractItemModel::modelReset, &window, [&window] {
                // The page pointer is read at each reset and not when the connection is made, so a
                // statistics page created later is reached as well. With the window as context,
                // the connection ends when the window is destroyed.
                ModuleForm::CallWithBool(window.FfrmVorelStatistics, "SetViewByStatusGrid", true);
            });
        collection->SetSynchroButton = [&window](bool active) { window.SetSynchroButton(active); };
        collection->ShowRecordCountCaptions = [&window](const RecordCountCaptions &captions) {
            window.ShowRecordCounts(captions.showing, captions.selected);
        };
        // The callback is stored in the very page it captures, so the pointer is good for as long
        // as the page can call it.
        collection->ExecuteExternalCall = [&window, collection] { ExecuteHomeRequest(window, *collection); };
        // The list editors of the lookup buttons and the status pane are the main window's.
        collection->FHandOvers->RunMainAction = [&window](const QString &name) {
            if (auto *action = window.findChild<QAction *>(name))
                action->trigger();
        };
        ConnectBrowserStatusDialogs(*collection, &window);
        ConnectBrowserBulkEditDialogs(*collection->FBulkEditActions, lists, vorelon.FDConnection1, collection);
        // Asked for at each use, since the window's editor may be created after this page. The
        // cast gives null when there is no editor or when it does not implement RecordEditorHost.
        collection->FRecordActions->Editor = [&window] {
            return dynamic_cast<RecordEditorHost *>(window.FfrmVorelCollectionAddSingle);
        };
        collection->FRecordActions->HideDownloadDialog = [&window] {
            if (window.FfrmVorelDlgDownload && window.FfrmVorelDlgDownload->isVisible()) {
                window.FfrmVorelDlgDownload->hide();
                // Lets the hiding take visible effect before the caller goes on to open a dialog
                // of its own.
                QCoreApplication::processEvents();
            }
        };
        collection->OpenReport = [&vorelon, &window, collection](const QString &where, const QString &orderBy) {
            // A running search goes on in the main window's progress panel meanwhile.
            collection->FRecordActions->HideDownloadDialog();
            ShowReportForm(vorelon.FDConnection1, Settings, &window, where, orderBy);
        };
        collection->ExecTradeDialog = [&vorelon, &lists, collection](CachedDataSet &rows, const QString &prefix,
                                                                     const QString &multiText) {
            TradeDialog dialog(prefix, vorelon, lists, collection);
            dialog.SetDataSet(&rows);
            dialog.labMultiAdd->setText(multiText);
            // Without a text the label is hidden and not left as a blank line. The dialog works on
            // the caller's rows, and the result says only whether it was accepted.
            dialog.labMultiAdd->setVisible(!multiText.isEmpty());
            return dialog.exec() == QDialog::Accepted;
        };
        collection->ExecQuantityDialog = [&lists, collection](CachedDataSet &rows) {
            TfrmVorelCollectionAddQuantity dialog(lists, collection);
            dialog.SetDataSet(&rows);
            return dialog.exec() == QDialog::Accepted;
        };
        collection->CustomizeQuantities = [&vorelon, &lists, collection] {
            TfrmVorelListQuantity dialog(vorelon, lists, collection);
            dialog.exec();
        };
        // The steps take the module by reference, so without it at this moment the page is created
        // without synchronisation actions.
        if (DMVorelTemp)
            CreateSynchroActions(collection, window.findChild<QToolButton *>(QStringLiteral("btnCollectionSynchro")),
                                 ProgramSynchroSteps(window, *collection, vorelon, *DMVorelTemp));
        TExportActionSteps &exports = collection->FExportSteps;
        // Has to come after the callback was assigned above; taken earlier, it would carry over
        // what was there before.
        exports.HideDownloadDialog = collection->FRecordActions->HideDownloadDialog;
        exports.ShowModalActive = [&window](bool active) { window.FShowModalActive = active; };
        exports.OpenText = [&vorelon, &window](const TExportHandOver &h) { OpenTextExportDialog(vorelon.FDConnection1, h, &window); };
        exports.OpenHtml = [&vorelon, &window](const TExportHandOver &h) { OpenHtmlExportDialog(vorelon.FDConnection1, h, &window); };
        exports.OpenImages = [&vorelon, &window](const TExportHandOver &h) {
            OpenImagesExportDialog(vorelon.FDConnection1, h, &window);
        };
        collection->FViewExportSteps.Outputs = BrowserViewOutputs(collection);
        collection->ShowFindAndReplace = [&vorelon, &window, collection](const FindAndReplaceHandOver &handOver) {
            // The dialog needs the field parameters held by this module; without it the answer is
            // false, as when nothing has to be refreshed.
            if (!DMVorelTemp)
                return false;
            TfrmVorelCollectionFindAndReplace dialog(vorelon, DMVorelTemp->cdsFindAndReplaceFieldParameters, handOver,
                                                     collection);
            // exec() keeps handling events, so other code can run while the dialog is open. The
            // flag tells it so, for instance through the callback given to the statistics page.
            window.FShowModalActive = true;
            dialog.exec();
            window.FShowModalActive = false;
            // The answer is the dialog's own refresh flag and not its accept or cancel result.
            return dialog.FbDataSetRefresh();
        };
        collection->ShowMultiEditTable = [&vorelon, &lists, &window, collection](CachedDataSet &records) {
            TfrmVorelCollectionMultiEditTable dialog(vorelon, lists, records, collection);
            // The dialog is 50 pixels smaller than the window each way, but at least 640 by 480. A
            // window of 1200 by 700 gives 1150 by 650, and one of 600 by 500 gives 640 by 480.
            dialog.resize(std::max(640, window.width() - 50), std::max(480, window.height() - 50));
            window.FShowModalActive = true;
            // The result is kept in a variable so that the flag can be cleared before returning.
            const bool saved = dialog.exec() == QDialog::Accepted;
            window.FShowModalActive = false;
            return saved;
        };
        TImportActionSteps &imports = collection->FImportSteps;
        imports.ShowModalActive = [&window](bool active, bool databaseManage) {
            window.FShowModalActive = active;
            // The second flag can hold only together with the first: true and true set both, while
            // false and true clear both, so one call with false ends either state.
            window.FbDatabaseManage = active && databaseManage;
        };
        imports.OpenTextImport = [&vorelon, &window] {
            TfrmVorelImportDataFromTXT wizard(vorelon, &window);
            wizard.exec();
            // Read after the wizard has closed, whichever way that happened; the exec() result is
            // not looked at.
            return wizard.FiRecApplyCount;
        };
        imports.OpenDatabaseImport = [&vorelon, &window] {
            TfrmVorelImportDataFromDatabase wizard(vorelon, &window);
            wizard.exec();
            return wizard.FNeedRefresh;
        };
        imports.RefreshAfterImport = [&window, &lists] {
            // The list module is brought up to date before the active page is refreshed, so that
            // the page is redrawn against the state after the import.
            lists.SetDataSetApplicationStart();
            window.RefreshActiveForm();
            window.SetSynchroButton(true);
        };
        return collection;
    };
    hooks.CreateRecordEditor = [&vorelon, &lists]() -> QWidget * {
        return new TfrmVorelCollectionAddSingle(vorelon, lists);
    };
    hooks.ManageDatabase = [&vorelon, &lists](TfrmVorelMain &window) {
        // Declared before the dialog that uses it, so it is destroyed after the dialog.
        TDatabaseMaintenance maintenance(vorelon, [&lists] { lists.SetDataSetApplicationStart(); });
        TfrmVorelDatabaseManage dialog(vorelon, maintenance);
        window.FShowModalActive = window.FbDatabaseManage = true;
        dialog.exec();
        window.FShowModalActive = window.FbDatabaseManage = false;
        // The flags are copied out before the dialog goes out of scope. They are matched by
        // position, so their order must stay that of the fields in TDatabaseManageResult.
        return TfrmVorelMain::THooks::TDatabaseManageResult{dialog.bDatabaseChange, dialog.bDatabaseListChange,
                                                            dialog.bDatabaseRestore, dialog.bDatabaseBackup,
                                                            dialog.bDatabaseChecked};
    };
    hooks.BackupRestoreDatabase = [&vorelon, &lists](QWidget *parent, int formType) {
        // Without a connection the answer is false and no dialog appears, the same answer as for a
        // cancelled one.
        if (!vorelon.FDConnection1.Connected())
            return false;
        TDatabaseMaintenance maintenance(vorelon, [&lists] { lists.SetDataSetApplicationStart(); });
        TfrmVorelDatabaseBackupRestore dialog(vorelon, maintenance, parent);
        // Set between construction and exec(), so the form type is known before the dialog is
        // shown.
        dialog.FFormType = formType;
        return dialog.exec() == QDialog::Accepted;
    };
    return hooks;
}

// Works on its own copy of the set and returns it with two entries replaced; the others pass
// through unchanged.
TfrmVorelMain::THooks WithStartupOffers(TfrmVorelMain::THooks hooks, TDMVorelon &vorelon)
{
    hooks.CheckIfUpdateAvailable = [&vorelon] {
        // The window is found through the data module when the hook runs, so the set can be
        // prepared before a window exists. If there is no window of this type, or it has no
        // TMainShellActions child, the check is skipped.
        if (auto *window = qobject_cast<TfrmVorelMain *>(vorelon.frmVorelMain))
            if (auto *actions = window->findChild<TMainShellActions *>())
                actions->CheckIfUpdateAvailable();
    };
    hooks.ShowStartingTips = [](QWidget *parent) {
        TfrmVorelDlgFirstStart tips(parent);
        tips.exec();
        // The box is read however the dialog was closed, so ticking it counts even when the tips
        // are dismissed.
        return tips.chkDontShowMeAgain->isChecked();
    };
    return hooks;
}
