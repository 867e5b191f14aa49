/*
 * Wires the export, print and image saving actions to the collection form. The form fills
 * FViewExportSteps with callbacks that read the views' texts, pause the grid and reload the
 * records, then creates the action objects from them. The callbacks look up the current view only
 * when they are called, so they follow the tab the user is on. PrintedView builds on ActiveView,
 * and CumulativeView may first have to open the sums and wait for them.
 */
#include "collection/ui/FormVorelCollection.h"

#include "collection/CollectionColumns.h"
#include "collection/RecordDetailSets.h"
#include "collection/ui/CollectionBottomPane.h"
#include "collection/ui/CollectionCumulativeLoader.h"
#include "collection/ui/CollectionRecordViews.h"
#include "collection/ui/CollectionRightPane.h"
#include "collection/ui/CollectionSaveImageActions.h"
#include "collection/ui/CollectionViewExportActions.h"
#include "collection/ui/CollectionViewTextsReader.h"
#include "collection/ViewTexts.h"
#include "framework/TarnResourceString.h"
#include "framework/ui/ControlPasses.h"

#include <QEventLoop>
#include <QListWidget>
#include <QScopeGuard>
#include <QTableView>

void TfrmVorelCollection::createViewExportActions()
{
    FViewExportSteps.ActiveView = [this] {
        const int view = dbgList->currentIndex();
        // Views 0 and 1 come with a footer; for higher indexes a null pointer is passed.
        return ReadViewTexts(dbgList->AllViews().value(view), CollectionCardColumns(),
                             view < 2 ? dbgList->Footer(view) : nullptr);
    };
    FViewExportSteps.PrintedView = [this] {
        TViewTexts texts = FViewExportSteps.ActiveView();
        // The plain table prints the built-in statuses by their first letters.
        if (dbgList->currentIndex() == 0)
            UseStatusInitials(texts, CollectionColumnCaption(QStringLiteral("STATUS_NAME")),
                              {ResString(rsHave), ResString(rsWish), ResString(rsTrade), ResString(rsSell)});
        return texts;
    };
    FViewExportSteps.CumulativeView = [this] {
        if (!tabCumulative->Active()) {
            OpenCumulativeSets();
            // The sums are read on a connection of their own; the preview waits for them.
            if (FCumulativeLoader->Pending()) {
                QEventLoop wait;
                connect(FCumulativeLoader, &CollectionCumulativeLoader::Shown, &wait, &QEventLoop::quit);
                // A failed read has to end the wait too, or the preview would hang.
                connect(FCumulativeLoader, &CollectionCumulativeLoader::Failed, &wait, &QEventLoop::quit);
                wait.exec();
            }
        }
        return ReadViewTexts(panBottomDetail->dbgCumulative, {});
    };
    FViewExportSteps.SuspendGrid = [this](bool suspended) { dbgList->setUpdatesEnabled(!suspended); };
    FViewExportSteps.RefreshMainDataSet = &FbExportRefreshMainDataSet;
    FViewExportSteps.Exporting = &FbExport;
    FViewExportSteps.ReloadMain = [this] {
        // A form that is its own top-level window has no separate main window to disable, so null
        // is passed.
        QWidget *mainWindow = window() != this ? window() : nullptr;
        DisableFormControls(mainWindow, this);
        // The guard enables the controls again even when SetDataSetMain throws.
        const auto enable = qScopeGuard([this, mainWindow] { EnableFormControls(mainWindow, this); });
        SetDataSetMain(true, -1);
    };
    FViewExports = new CollectionViewExportActions(this, FViewExportSteps);
    FSaveImages = new CollectionSaveImageActions(this, tabCollectionList, FDetailSets->tabImages,
                                                 panRightDetail->findChild<QWidget *>(QStringLiteral("dbeImage")),
                                                 panRightDetail->findChild<QListWidget *>(QStringLiteral("dbgImages")));
}
