#include "MainWindowHooks.h"

#include "app/ui/ModuleForm.h"
#include "collection/StatusTreeModel.h"
#include "collection/ui/CollectionRecordActions.h"
#include "collection/ui/FormVorelCollection.h"
#include "database/DataModuleVorelList.h"
#include "database/DataModuleVorelTemp.h"
#include "database/DataModuleVorelon.h"
#include "database/ui/DatabaseDialogs.h"
#include "editing/ui/FormVorelCollectionAddQuantity.h"
#include "editing/ui/BrowserStatusDialogs.h"
#include "editing/ui/FormVorelCollectionAddSingle.h"
#include "editing/ui/FormVorelCollectionAddTrade.h"
#include "exchange/ui/FormVorelMainReport.h"
#include "exchange/ui/FormVorelStatistics.h"
#include "exchange/ui/ImportDatabaseWizard.h"
#include "exchange/ui/ImportTextWizard.h"
#include "framework/TarnSettings.h"

#include <QApplication>
#include <QLabel>

TfrmVorelMain::THooks ProgramMainWindowHooks(TDMVorelon &vorelon, TDMVorelList &lists)
{
    TfrmVorelMain::THooks hooks;
    hooks.OpenDatabase = [](const QString &path) {
        return OpenDatabaseWithDialogs(path, QApplication::activeWindow());
    };
    hooks.SetDataSetApplicationStart = [&lists] { lists.SetDataSetApplicationStart(); };
    hooks.UpdateLookupLanguage = [&lists] { lists.UpdateLanguage(); };
    hooks.CreateModuleForm = [&vorelon, &lists](TfrmVorelMain &window, int group) -> QWidget * {
        if (group == TfrmVorelMain::nbgStatistics)
            return new TfrmVorelStatistics(vorelon.FDConnection1, Settings,
                                           {&lists, DMVorelTemp, [&window] { return window.FShowModalActive; }});
        if (group != TfrmVorelMain::nbgCollections)
            return nullptr; // Home comes later
        auto *collection = new TfrmVorelCollection(vorelon.FDConnection1);
        // The statistics page's status tree follows every rebuild of the browser's.
        if (auto *statusTree = collection->findChild<StatusTreeModel *>())
            QObject::connect(statusTree, &QAbstractItemModel::modelReset, &window, [&window] {
                ModuleForm::CallWithBool(window.FfrmVorelStatistics, "SetViewByStatusGrid", true);
            });
        collection->SetSynchroButton = [&window](bool active) { window.SetSynchroButton(active); };
        ConnectBrowserStatusDialogs(*collection, &window);
        collection->FRecordActions->Editor = [&window] {
            return dynamic_cast<RecordEditorHost *>(window.FfrmVorelCollectionAddSingle);
        };
        collection->FRecordActions->HideDownloadDialog = [&window] {
            if (window.FfrmVorelDlgDownload && window.FfrmVorelDlgDownload->isVisible()) {
                window.FfrmVorelDlgDownload->hide();
                QCoreApplication::processEvents();
            }
        };
        collection->OpenReport = [&vorelon, &window](const QString &where, const QString &orderBy) {
            ShowReportForm(vorelon.FDConnection1, Settings, &window, where, orderBy);
        };
        collection->ExecTradeDialog = [&lists, collection](CachedDataSet &rows, const QString &prefix,
                                                           const QString &multiText) {
            TradeDialog dialog(prefix, lists, collection);
            dialog.SetDataSet(&rows);
            dialog.labMultiAdd->setText(multiText);
            dialog.labMultiAdd->setVisible(!multiText.isEmpty());
            return dialog.exec() == QDialog::Accepted;
        };
        collection->ExecQuantityDialog = [&lists, collection](CachedDataSet &rows) {
            TfrmVorelCollectionAddQuantity dialog(lists, collection);
            dialog.SetDataSet(&rows);
            return dialog.exec() == QDialog::Accepted;
        };
        TImportActionSteps &imports = collection->FImportSteps;
        imports.ShowModalActive = [&window](bool active, bool databaseManage) {
            window.FShowModalActive = active;
            window.FbDatabaseManage = active && databaseManage;
        };
        imports.OpenTextImport = [&vorelon, &window] {
            TfrmVorelImportDataFromTXT wizard(vorelon, &window);
            wizard.exec();
            return wizard.FiRecApplyCount;
        };
        imports.OpenDatabaseImport = [&vorelon, &window] {
            TfrmVorelImportDataFromDatabase wizard(vorelon, &window);
            wizard.exec();
            return wizard.FNeedRefresh;
        };
        imports.RefreshAfterDatabaseImport = [&window, &lists] {
            lists.SetDataSetApplicationStart();
            window.RefreshActiveForm();
            window.SetSynchroButton(true);
        };
        return collection;
    };
    hooks.CreateRecordEditor = [&vorelon, &lists]() -> QWidget * {
        return new TfrmVorelCollectionAddSingle(vorelon, lists);
    };
    return hooks;
}
