// The browser's hand-overs to other dialogs, "Go to Stamp", the quick
// online search and the navigation panel's buttons.
#include "collection/ui/FormVorelCollection.h"

#include "collection/CollectionWhere.h"
#include "collection/RecordDetailSets.h"
#include "collection/ui/CollectionBottomPane.h"
#include "collection/ui/CollectionFilterActions.h"
#include "collection/ui/CollectionGoToStamp.h"
#include "collection/ui/CollectionHandOvers.h"
#include "collection/ui/CollectionLinkActions.h"
#include "collection/ui/CollectionLongStep.h"
#include "collection/ui/CollectionNavigationPanel.h"
#include "collection/ui/CollectionPagingBar.h"
#include "collection/ui/CollectionQuickSearchPanel.h"
#include "collection/ui/CollectionRecordViews.h"
#include "collection/ui/CollectionRightPane.h"
#include "collection/ui/CollectionSaveImageActions.h"
#include "collection/ui/QuickFilterPanel.h"
#include "collection/StatusTreeModel.h"
#include "database/DataModuleVorelList.h"
#include "framework/TarnTypes.h"
#include "framework/UserPrompt.h"

#include <QLayout>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

// Wires the panes to objects built earlier: the detail sets, image saving, link actions and all
// panes are dereferenced here without a check, so they must exist before this call.
void TfrmVorelCollection::createHandOvers()
{
    FHandOvers = new CollectionHandOvers(tabCollectionList, *FDetailSets, this);
    for (QTableView *table : {dbgList->DetailsTable(), dbgList->PictureTable()})
        FHandOvers->AttachTable(table);
    FHandOvers->AttachImagesList(panRightDetail->ImagesList());
    for (QTableView *grid : {panBottomDetail->dbgPurchased, panBottomDetail->dbgSales})
        FHandOvers->AttachTradeGrid(grid, DMVorelList);
    // One menu on the further pictures: save, show, show in HQ.
    FSaveImages->AddAdditionalImageActions({FHandOvers->acnImageAddShow, FHandOvers->acnImageAddShowInHQ});
    connect(panRightDetail->btnImageHQ, &QToolButton::clicked, FHandOvers, &CollectionHandOvers::btnImageHQClick);
    // The catalogue has a high-quality picture only of a record it knows.
    const auto showHQ = [this] {
        const QString number = QStringLiteral("UNIQUE_NUMBER");
        // The value is read only once the set is known to be open, filled and not null in this
        // field. A number made only of spaces trims to nothing and hides the button too.
        panRightDetail->btnImageHQ->setVisible(tabCollectionList.Active() && !tabCollectionList.IsEmpty()
                                               && !tabCollectionList.IsNull(number)
                                               && !tabCollectionList.Value(number).toString().trimmed().isEmpty());
    };
    connect(&tabCollectionList, &CachedDataSet::CurrentChanged, this, showHQ);
    // The signal reports later changes only, so the first state has to be set by hand.
    showHQ();
    connect(pnlNavBar->btnStatusCustomize, &QPushButton::clicked, this, [this] {
        // The callback is tested at the click, not when connecting, so it may be assigned after
        // this method has run.
        if (FHandOvers->RunMainAction)
            FHandOvers->RunMainAction(QStringLiteral("acnDataStatus"));
    });
    // The pane is reached by method name, so its class need not be known here; if it is absent or
    // has no IsCollapsed, the press does nothing. The connection is requested at each press, and
    // UniqueConnection keeps repeats from stacking up. An open pane gives collapsed = false, so
    // SetCollapsed and the pin both receive true.
    connect(pnlNavBar->imgbtnNavBar, &QToolButton::pressed, this, [this] {
        bool collapsed = false;
        if (!FNavBar || !QMetaObject::invokeMethod(FNavBar, "IsCollapsed", Q_RETURN_ARG(bool, collapsed)))
            return;
        // The pin follows the pane however it is folded from now on.
        connect(FNavBar, SIGNAL(CollapsedChanged(bool)), pnlNavBar, SLOT(ShowNavBarCollapsed(bool)),
                Qt::UniqueConnection);
        QMetaObject::invokeMethod(FNavBar, "SetCollapsed", Q_ARG(bool, !collapsed));
        pnlNavBar->ShowNavBarCollapsed(!collapsed);
    });
    panRightDetail->layout()->addWidget(new CollectionQuickSearchPanel(*FLinkActions, panRightDetail));

    FGoToStamp = new CollectionGoToStamp(tabCollectionList, FDetailSets->tabSeries, this);
    FGoToStamp->Attach(panBottomDetail->btnGotoLinkedStamp, panBottomDetail->dbgSeries);
    FGoToStamp->SearchSeries = [this](const QString &series) { SearchLinkedSeries(series); };
}

// Replaces the current quick filter and status restriction with a text search for the series, then
// reloads the records.
void TfrmVorelCollection::SearchLinkedSeries(const QString &series)
{
    // The panel's controls are read into the state first, so the reset starts from what the user
    // sees and not from an older copy.
    if (FFilterActions)
        FFilterActions->ReadPanel();
    ResetQuickFilter(FFilterState.panel, pageSize());
    FFilterState.panel.search.text = series;
    FFilterState.filterString = series;
    if (FFilterActions)
        FFilterActions->Panel()->ShowPanel(FFilterState.panel);
    panFilter->ShowWindow(FFilterState.panel.window);
    const QList<qint64> ticked = TickedStatusIds(FStatusModel->Tree());
    // Anything but exactly the StatusTreeAll tick counts as a restriction, including no tick at
    // all; a tree without statuses never does. The result is stored before ResetViewByChecks(),
    // because the reload below still needs to know what was ticked before.
    const bool statusesTicked = !FStatusModel->Tree().statuses.isEmpty() && ticked != QList<qint64>{StatusTreeAll};
    if (statusesTicked || FQuickFilterActive) {
        ResetViewByChecks();
        FQuickFilterActive = false;
        SetFilterActiveLabel();
    }
    try {
        CollectionLongStep step(this);
        // The filtered set is rebuilt only if a status restriction was lifted, and before the main
        // query runs.
        if (statusesTicked)
            SetDataSetFilteredBy(true);
        SetDataSetMain(true, -1);
    } catch (const EError &error) {
        UserPrompt::current().showError(error.message());
    }
}
