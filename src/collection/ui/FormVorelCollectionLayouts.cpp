// The browser's settings and layouts, the view buttons' states, the skin's
// looks and the rebuild after a language change.
#include "collection/ui/FormVorelCollection.h"

#include "collection/CollectionWhere.h"
#include "collection/ui/CollectionBottomPane.h"
#include "collection/ui/CollectionFilterActions.h"
#include "collection/ui/CollectionGridLayouts.h"
#include "collection/ui/CollectionGridPopupMenu.h"
#include "collection/ui/CollectionLongStep.h"
#include "collection/ui/CollectionPagingBar.h"
#include "collection/ui/CollectionRecordViews.h"
#include "collection/ui/CollectionRightPane.h"
#include "collection/ui/CollectionViewSwitches.h"
#include "collection/ui/HeaderLayoutKeeper.h"
#include "collection/ui/PaneSizeKeeper.h"
#include "collection/ui/QuickFilterPanel.h"
#include "collection/ui/VerticalGridStyleDelegate.h"
#include "database/DataSetTableModel.h"
#include "database/FDConnection.h"
#include "framework/DataModuleTarnel.h"
#include "framework/IniFile.h"
#include "framework/TarnSettings.h"
#include "framework/TarnTypes.h"
#include "framework/UserPrompt.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>

namespace {

// Ordered by view index in dbgList. createViewSwitches() registers the two tables under their
// object names but refers to them by the names here, so both must agree.
const char *const ViewNames[] = {"tvListDetails", "tvListDetailsPicture", "tvListCardDetails", "tvListCardPicture"};

// The fields of a grid's rows; a closed set keeps them, so a layout taken
// while it closes names the columns it was taken with.
QStringList FieldNamesOf(const QTableView *grid)
{
    // A grid whose model is not a DataSetTableModel yields an empty list.
    QStringList names;
    if (const auto *model = qobject_cast<const DataSetTableModel *>(grid->model()))
        for (int column = 0; column < model->DataSet()->FieldCount(); ++column)
            names << model->DataSet()->FieldDef(column).Name;
    return names;
}

}

// Connects the view buttons and registers each grid's column layout under a name. The record views
// and both detail panes must exist already, as their tables and models are used at once.
void TfrmVorelCollection::createViewSwitches()
{
    FViewSwitches = new CollectionViewSwitches(*dbgList, FSettings, panRightDetail, panBottomDetail, this);
    connect(FViewSwitches, &CollectionViewSwitches::BottomPaneToggled, this,
            &TfrmVorelCollection::LayoutCumulativeTotals);
    connect(FViewSwitches->acnGridRestoreDefaults, &QAction::triggered, this, [this] {
        ManageGridLayouts(2, CollectionGridLayouts::MainView);
        SetButtons(0);
    });
    // A hidden pane does not follow the records: it catches up when shown.
    connect(FViewSwitches->acnShowDetail, &QAction::triggered, this, [this](bool shown) {
        if (shown)
            tmrDetails.start();
    });
    connect(dbgList, &QStackedWidget::currentChanged, this, [this] { SetButtons(0); });
    new CollectionGridPopupMenu(this, dbgList->AllViews(), [this] { return dbgList->currentIndex() != 0; });

    FGridLayouts = new CollectionGridLayouts(Settings.IniGridUserSettings, Settings.IniGridUserSettingsDefault, this);
    // Only views 0 and 1 get a header keeper here.
    for (int view = 0; view < 2; ++view) {
        QTableView *table = view == 0 ? dbgList->DetailsTable() : dbgList->PictureTable();
        FGridLayouts->AddView(table->objectName(),
                              new HeaderLayoutKeeper(table, [this] { return dbgList->FieldNames(); }, this));
    }
    connect(dbgList, &CollectionRecordViews::ColumnsArranged, this, [this](int view) {
        // The view's columns are marked as sized only when Arranged() returns true for its layout
        // name.
        if (FGridLayouts->Arranged(QLatin1String(ViewNames[view])))
            dbgList->MarkColumnsSized(view);
    });
    const QList<QPair<QTableView *, QString>> bottom{{panBottomDetail->dbgQuantites, QStringLiteral("tvQuantites")},
                                                     {panBottomDetail->dbgPurchased, QStringLiteral("tvPurchased")},
                                                     {panBottomDetail->dbgSales, QStringLiteral("tvSales")},
                                                     {panBottomDetail->dbgCumulative, QStringLiteral("tvCumulative")}};
    for (const auto &[grid, name] : bottom) {
        // Names from a structured binding cannot be captured directly by a lambda in C++17, hence
        // the copies made by "grid = grid" and "name = name".
        auto *keeper = new HeaderLayoutKeeper(grid, [grid = grid] { return FieldNamesOf(grid); }, this);
        FGridLayouts->AddView(name, keeper);
        // The pane's own reset handlers have arranged the designed columns by now.
        connect(grid->model(), &QAbstractItemModel::modelReset, this, [this, keeper, name = name] {
            // A reset can also leave the grid without columns; there is then no layout to arrange.
            if (keeper->HasColumns())
                FGridLayouts->Arranged(name);
        });
    }
}

// Mode 1 loads the settings and applies them to the panes, mode 0 collects them from the panes and
// saves them; other values do nothing.
void TfrmVorelCollection::ManageGeneralSettings(int mode)
{
    if (mode == 1) {
        // Without a settings file the values already in FSettings are kept and still applied
        // below.
        if (!Settings.IniGeneralUserSettings.isEmpty()) {
            const IniFile ini(Settings.IniGeneralUserSettings);
            FSettings = LoadCollectionSettings(ini);
        }
        FSortFields = FSettings.sortFields;
        FSortAscFields = FSettings.sortAscFields;
        FSortDescFields = FSettings.sortDescFields;
        {
            // Setting the boxes would otherwise emit their change signals, as if the user had
            // clicked them while the settings load. The inner scope ends the blocking right after.
            const QSignalBlocker hide(panBottomDetail->chkQuantitesHide);
            const QSignalBlocker change(panBottomDetail->chkQuantitesChangeStatuses);
            panBottomDetail->chkQuantitesHide->setChecked(FSettings.quantitiesHideEmptyRecords);
            panBottomDetail->chkQuantitesChangeStatuses->setChecked(FSettings.quantitiesChangeStatuses);
        }
        dbgList->ApplySettings();
        FViewSwitches->ApplySettings();
        // The keepers are created at the first load and reused later, so a repeated load only
        // restores the sizes.
        if (!FSidePaneSize) {
            FSidePaneSize = new PaneSizeKeeper(findChild<QSplitter *>(QStringLiteral("splRightDetail")), 1, this);
            FBottomPaneSize = new PaneSizeKeeper(findChild<QSplitter *>(QStringLiteral("splBottomDetail")), 1, this);
        }
        FSidePaneSize->Restore(FSettings.detailsWidth);
        FBottomPaneSize->Restore(FSettings.detailsBottomHeight);
    } else if (mode == 0) {
        // Without a file name there is nowhere to save, so FSettings is left untouched as well.
        if (Settings.IniGeneralUserSettings.isEmpty())
            return;
        // Live values are copied into FSettings before it is written; a new setting must be
        // collected above SaveCollectionSettings() or its old value is saved.
        FSettings.sortFields = FSortFields;
        FSettings.sortAscFields = FSortAscFields;
        FSettings.sortDescFields = FSortDescFields;
        dbgList->StoreSettings();
        // Before the first load there are no keepers, and the stored pane sizes stay as they were.
        if (FSidePaneSize) {
            FSettings.detailsWidth = FSidePaneSize->Size();
            FSettings.detailsBottomHeight = FBottomPaneSize->Size();
        }
        IniFile ini(Settings.IniGeneralUserSettings);
        SaveCollectionSettings(ini, FSettings);
        ini.UpdateFile();
    }
}

void TfrmVorelCollection::ManageGridLayouts(int mode, int kind)
{
    // The clamp keeps the array access in range: a stack without pages reports index -1, which
    // becomes 0 and gives "tvListDetails".
    FGridLayouts->ManageGridLayouts(mode, kind, QLatin1String(ViewNames[qBound(0, dbgList->currentIndex(), 3)]));
}

void TfrmVorelCollection::SetButtons(int ARefreshType)
{
    FViewSwitches->SetButtons(ARefreshType, FRibbon);
}

// Runs whenever the bottom pane is toggled and acts only if the settings show that pane and the
// totals table is found.
void TfrmVorelCollection::LayoutCumulativeTotals()
{
    // The layout places the totals grid; only its captions need fitting.
    if (FSettings.detailsBottom)
        if (auto *totals = findChild<QTableWidget *>(QStringLiteral("vgCumulativeTotal")))
            totals->resizeColumnToContents(0);
}

// Passes the skin's header style to the caption column of both vertical grids. A grid that is not
// found is skipped.
void TfrmVorelCollection::SetFormColorStyle()
{
    const QString skin = DMTarnel ? DMTarnel->SkinController.SkinName() : Settings.SkinName;
    // Stays empty for "Office2010Blue" or without DMTarnel, and the delegates are then given no
    // style. Any other skin passes on scCardDetails.
    std::optional<TCellStyle> header;
    if (DMTarnel && skin != QLatin1String("Office2010Blue"))
        header = DMTarnel->scCardDetails;
    for (const char *name : {"vgDetails", "vgCumulativeTotal"}) {
        auto *grid = findChild<QTableWidget *>(QLatin1String(name));
        if (!grid)
            continue;
        // The delegate from an earlier call is reused, so switching skins does not create a new
        // one each time. The grid is its parent because setItemDelegateForColumn() does not take
        // ownership.
        auto *delegate = qobject_cast<VerticalGridStyleDelegate *>(grid->itemDelegateForColumn(0));
        if (!delegate) {
            delegate = new VerticalGridStyleDelegate(grid);
            grid->setItemDelegateForColumn(0, delegate);
        }
        delegate->SetStyle(header);
        // The delegate's new style shows only once the cells are painted again, so a repaint is
        // requested.
        grid->viewport()->update();
    }
}

// Rebuilds the filter panel, status tree, records and status pane. Before the form has been shown,
// or without a connection, there is nothing to rebuild. It uses FStatusPane, so
// createStatusHandling() must have run.
void TfrmVorelCollection::LanguageChanged()
{
    if (!FFormShow || !FConnection.Connected())
        return;
    try {
        CollectionLongStep step(this);
        // The quick filter is reset before the reload, so the records come back without the user's
        // earlier panel choices.
        ResetQuickFilter(FFilterState.panel, pageSize());
        if (FFilterActions) {
            // The options are rebuilt first; the reset state is then shown on the new entries.
            FFilterActions->Panel()->ShowFilterOptionsAgain();
            FFilterActions->Panel()->ShowPanel(FFilterState.panel);
        }
        panFilter->ShowWindow(FFilterState.panel.window);
        SetDataSetFilteredBy(true);
        SetViewByStatusGrid(true);
        CollectionLongStep::KeepAlive();
        SetDataSetMain(true, -1);
        // The status pane's lists are reopened before SetStatusDetails() shows them.
        FStatusPane->Open(true);
        SetStatusDetails();
        if (FFilterActions)
            FFilterActions->SetStatusFilter();
    } catch (const EError &error) {
        // A failure at any step skips the remaining ones and is reported here.
        UserPrompt::current().showError(error.message());
    }
}
