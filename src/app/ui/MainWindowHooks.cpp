#include "MainWindowHooks.h"

#include "collection/ui/CollectionRecordActions.h"
#include "collection/ui/FormVorelCollection.h"
#include "database/DataModuleVorelList.h"
#include "database/DataModuleVorelon.h"
#include "database/ui/DatabaseDialogs.h"
#include "editing/ui/FormVorelCollectionAddQuantity.h"
#include "editing/ui/BrowserStatusDialogs.h"
#include "editing/ui/FormVorelCollectionAddSingle.h"
#include "editing/ui/FormVorelCollectionAddTrade.h"
#include "editing/ui/FormVorelCollectionFindAndReplace.h"
#include "editing/ui/FormVorelCollectionMultiEditTable.h"
#include "database/DataModuleVorelTemp.h"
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
            return new TfrmVorelStatistics(vorelon.FDConnection1, Settings);
        if (group != TfrmVorelMain::nbgCollections)
            return nullptr; // Home comes later
        auto *collection = new TfrmVorelCollection(vorelon.FDConnection1);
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
        collection->ShowFindAndReplace = [&vorelon, &window, collection](const FindAndReplaceHandOver &handOver) {
            if (!DMVorelTemp)
                return false;
            TfrmVorelCollectionFindAndReplace dialog(vorelon, DMVorelTemp->cdsFindAndReplaceFieldParameters, handOver,
                                                     collection);
            window.FShowModalActive = true;
            dialog.exec();
            window.FShowModalActive = false;
            return dialog.FbDataSetRefresh();
        };
        collection->ShowMultiEditTable = [&vorelon, &lists, &window, collection](CachedDataSet &records) {
            TfrmVorelCollectionMultiEditTable dialog(vorelon, lists, records, collection);
            dialog.resize(std::max(640, window.width() - 50), std::max(480, window.height() - 50));
            window.FShowModalActive = true;
            const bool saved = dialog.exec() == QDialog::Accepted;
            window.FShowModalActive = false;
            return saved;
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
