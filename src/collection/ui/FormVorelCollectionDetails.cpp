// The tab's detail panes: they follow the current record 100 ms after the
// last move, loading only the page each pane shows; the cumulative sums
// follow the filter while their page is shown.
#include "collection/ui/FormVorelCollection.h"

#include "collection/BrowserQuantitiesView.h"
#include "collection/CollectionRecordSums.h"
#include "collection/CumulativeSums.h"
#include "collection/QuantityStatuses.h"
#include "collection/RecordDetailSets.h"
#include "collection/ui/CollectionBottomPane.h"
#include "collection/ui/CollectionCumulativeLoader.h"
#include "collection/ui/CollectionPictureGestures.h"
#include "collection/ui/CollectionRecordViews.h"
#include "collection/ui/CollectionRightPane.h"
#include "collection/ui/CollectionRightPaneEditing.h"
#include "database/DataModuleVorelList.h"
#include "database/DataModuleVorelon.h"
#include "database/DataSetTableModel.h"
#include "database/FDConnection.h"
#include "framework/TarnResourceString.h"
#include "framework/TarnTypes.h"
#include "framework/UserPrompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableView>

// Builds the right and bottom detail panes and keeps them in step with the current row of
// tabCollectionList. tmrDetails fires detailsTimer, which hands over to PC1Change and PC2Change,
// and these open the data sets for the selected page. The cumulative sums take their own path:
// ManageCumulativeDataSet and OpenCumulativeSets start or drop FCumulativeLoader, whose signals
// reach the bottom pane. The data sets are dereferenced when the panes are constructed, so they
// have to be created first. Edits come back through refreshDetailSet and
// SetQuantitesChangeStatuses.
void TfrmVorelCollection::createDetailPanes(QWidget *rightParent, QWidget *bottomParent)
{
    FDetailSets = std::make_unique<RecordDetailSets>(FConnection);
    FQuantities = std::make_unique<BrowserQuantitiesView>(FConnection);
    tabCumulative = std::make_unique<CachedDataSet>(QStringLiteral("tabCumulative"));
    tabCumulativeTotal = std::make_unique<CachedDataSet>(QStringLiteral("tabCumulativeTotal"));
    panBottomDetail = new CollectionBottomPane(*FDetailSets, *FQuantities, *tabCumulative, *tabCumulativeTotal,
                                               bottomParent);
    panRightDetail = new CollectionRightPane(*FDetailSets, rightParent);
    CollectionRightPaneEditing *detailsEditing = panRightDetail->EnableEditing(tabCollectionList, DMVorelList, FDetailsEdit);
    // The raw message of a failed post is combined with the form's and the table's name, so the
    // user sees which data was refused.
    detailsEditing->ShowPostError = [this](const QString &message) {
        UserPrompt::current().showError(TDMVorelon::PostErrorText(objectName(), tabCollectionList.Name(), message));
    };
    auto *pictures = new CollectionPictureGestures(tabCollectionList, FDetailSets->tabSeries, this);
    pictures->AttachMainPicture(panRightDetail->findChild<QWidget *>(QStringLiteral("dbeImage")));
    pictures->AttachLinkedSeries(panBottomDetail->dbgSeries);
    FCumulativeLoader = new CollectionCumulativeLoader(*tabCumulative, *tabCumulativeTotal, this);
    connect(FCumulativeLoader, &CollectionCumulativeLoader::Shown, panBottomDetail,
            &CollectionBottomPane::ShowCumulativeTotals);
    connect(FCumulativeLoader, &CollectionCumulativeLoader::Failed, this,
            [](const QString &message) { UserPrompt::current().showError(message); });
    // Its captions and values side by side: narrower, the values are cut.
    panRightDetail->setMinimumWidth(panRightDetail->fontMetrics().averageCharWidth() * 50);
    panBottomDetail->setMinimumHeight(26);

    // Starting a running timer again restarts its 10 ms, so a burst of requests ends in one run: a
    // purchase post and a refreshDetailSet call 3 ms apart recompute the totals once.
    for (QTimer *timer : {&tmrCumulative, &trmCalculateSum}) {
        timer->setInterval(10);
        timer->setSingleShot(true);
    }
    connect(&tmrDetails, &QTimer::timeout, this, &TfrmVorelCollection::detailsTimer);
    // The page is tested again on timeout, because the user may have moved to another tab between
    // the start and the firing.
    connect(&tmrCumulative, &QTimer::timeout, this, [this] {
        tmrCumulative.stop();
        if (panBottomDetail->PC2->currentIndex() == CollectionBottomPane::CumulativePage)
            OpenCumulativeSets();
    });
    connect(&trmCalculateSum, &QTimer::timeout, this, [this] {
        trmCalculateSum.stop();
        ShowTotals();
    });
    connect(panRightDetail->PC1, &QTabWidget::currentChanged, this, &TfrmVorelCollection::PC1Change);
    connect(panBottomDetail->PC2, &QTabWidget::currentChanged, this, &TfrmVorelCollection::PC2Change);
    connect(panBottomDetail->chkQuantitesHide, &QCheckBox::toggled, this, [this](bool hide) {
        FSettings.quantitiesHideEmptyRecords = hide;
        FQuantities->SetHideEmpty(hide);
    });
    // The setting is stored even when the rest is skipped. Statuses are derived at once only when
    // the box is switched on, a record is current and its holdings are loaded with at least one
    // visible row.
    connect(panBottomDetail->chkQuantitesChangeStatuses, &QCheckBox::toggled, this, [this](bool change) {
        FSettings.quantitiesChangeStatuses = change;
        if (!change || currentRecordId() <= 0 || !FQuantities->tabQuantites.Active()
            || FQuantities->cdsQuantitesShow.IsEmpty())
            return;
        try {
            SetQuantitesChangeStatuses();
            SetViewByStatusGrid(true);
        } catch (const EError &error) {
            UserPrompt::current().showError(error.message());
        }
    });
    // Another grouping matters only to sums that are open or on their way; otherwise nothing is
    // loaded here, and PC2Change requests them when the page is shown.
    connect(panBottomDetail->cbCumulativeBy, &QComboBox::currentIndexChanged, this, [this] {
        if (tabCumulative->Active() || FCumulativeLoader->Pending())
            OpenCumulativeSets();
    });
}

// Returns 0 when the list is closed or empty, and callers treat any value of 0 or below as "no
// record". The list is tested first because there is no row to read the ID from in those cases.
qint64 TfrmVorelCollection::currentRecordId() const
{
    if (!tabCollectionList.Active() || tabCollectionList.IsEmpty())
        return 0;
    return tabCollectionList.Value(QStringLiteral("ID")).toLongLong();
}

void TfrmVorelCollection::detailsTimer()
{
    // Stopping first gives one run for each start, whatever mode the timer is in.
    tmrDetails.stop();
    if (!tabCollectionList.Active())
        return;
    try {
        const qint64 id = currentRecordId();
        // Without a record everything is emptied rather than left showing the previous one.
        // ShowTotals comes after CloseAll so that the totals are computed from the closed purchase
        // and sale sets.
        if (id <= 0) {
            panRightDetail->Clear();
            panBottomDetail->ShowLinkedSeriesDetails(true);
            FDetailSets->CloseAll();
            FQuantities->LoadQuantitiesView(0, false);
            ShowTotals();
            return;
        }
        // isVisibleTo tells whether the pane itself has been hidden, not whether the form is on
        // screen at the moment. A pane the user has closed costs no queries.
        if (panRightDetail->isVisibleTo(this)) {
            panRightDetail->ShowRecord(tabCollectionList, FModel);
            // The flags are read for each record whichever page is selected, because the mark on
            // the Images tab has to be right before that page is opened. The pictures themselves
            // wait for PC1Change.
            FDetailSets->OpenImageFlagsOfRecord(id);
            panRightDetail->PC1->SetImagesMark(FDetailSets->HasAdditionalImages());
            PC1Change();
        }
        // The cumulative page is left out because its sums depend on the filter and not on the
        // current row, so moving through the list must not reload them.
        if (panBottomDetail->isVisibleTo(this) && panBottomDetail->PC2->currentIndex() != CollectionBottomPane::CumulativePage)
            PC2Change();
    } catch (const EError &error) {
        UserPrompt::current().showError(error.message());
    }
}

// Fills the selected right page. It runs both on a tab switch and from detailsTimer, so the id may
// be 0 here when the list has no record.
void TfrmVorelCollection::PC1Change()
{
    const qint64 id = currentRecordId();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Override cursors are stacked, so each one set needs exactly one restore; the guard provides
    // it on every way out, exceptions included.
    const auto cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    try {
        switch (panRightDetail->PC1->currentIndex()) {
        case CollectionRightPane::ImagesPage:
            FDetailSets->SetDataSetImages(id);
            panRightDetail->ShowImages();
            break;
        case CollectionRightPane::KeywordsPage:
            panRightDetail->ShowKeywords(FDetailSets->OpenKeywordsOfRecord(id));
            // Statuses share the page with the keywords and are therefore loaded together with
            // them.
            SetStatusDetails();
            break;
        default:
            break;
        }
    } catch (const EError &error) {
        UserPrompt::current().showError(error.message());
    }
}

// Fills the selected bottom page. It runs on a tab switch and from detailsTimer.
void TfrmVorelCollection::PC2Change()
{
    // Choosing a tab reopens a hidden pane. detailsTimer tests the visibility before it calls this
    // method, so a mere move in the list does not bring the pane back.
    if (!panBottomDetail->isVisibleTo(this))
        panBottomDetail->setVisible(true);
    if (panBottomDetail->PC2->currentIndex() != CollectionBottomPane::CumulativePage && FCumulativeLoader->Pending())
        FCumulativeLoader->Drop();   // sums nobody looks at
    const qint64 id = currentRecordId();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    try {
        switch (panBottomDetail->PC2->currentIndex()) {
        case CollectionBottomPane::SeriesPage:
            FDetailSets->OpenLinkedSeries(id, tabCollectionList.Value(QStringLiteral("COU_ID")),
                                          tabCollectionList.Value(QStringLiteral("SERIES")),
                                          tabCollectionList.Value(QStringLiteral("NAME_YEAR")).toString());
            // True selects the state without a record, the same one detailsTimer uses for an empty
            // list and the catch below uses after an error.
            panBottomDetail->ShowLinkedSeriesDetails(id <= 0);
            break;
        case CollectionBottomPane::QuantitiesPage:
            LoadQuantitiesView();
            break;
        case CollectionBottomPane::PurchasesPage:
        case CollectionBottomPane::SalesPage:
            // Both sets are opened for either page, since ShowTotals combines purchases and sales;
            // with only one of them current, the other side's total would belong to another
            // record.
            FDetailSets->OpenPurchasesOfRecord(id);
            FDetailSets->OpenSalesOfRecord(id);
            ShowTotals();
            (panBottomDetail->PC2->currentIndex() == CollectionBottomPane::PurchasesPage ? panBottomDetail->dbgPurchased
                                                                                         : panBottomDetail->dbgSales)
                ->setFocus();
            break;
        case CollectionBottomPane::CumulativePage:
            // Sums that are already open are kept when the user returns to the page. Otherwise the
            // load is put off by the timer, which checks the page once more.
            if (!tabCumulative->Active())
                tmrCumulative.start();
            break;
        default:
            break;
        }
    } catch (const EError &error) {
        panBottomDetail->ShowLinkedSeriesDetails(true);
        UserPrompt::current().showError(error.message());
    }
}

// Reloads the holdings with the state of the hide box as it is now, so callers need not pass it
// on. Without a current record the id is 0, as in the clearing branch of detailsTimer.
void TfrmVorelCollection::LoadQuantitiesView()
{
    FQuantities->LoadQuantitiesView(currentRecordId(), panBottomDetail->chkQuantitesHide->isChecked());
}

void TfrmVorelCollection::SetStatusDetails()
{
    const qint64 id = currentRecordId();
    if (id <= 0)
        return;
    // The status pane's sets are opened before they are handed on, because ShowStatuses gets the
    // group and status lists together with the record's own statuses.
    FStatusPane->Open();
    panRightDetail->ShowStatuses(FStatusPane->tabStatusGroup, FStatusPane->tabStatusList, FDetailSets->StatusesOfRecord(id));
}

void TfrmVorelCollection::ShowTotals()
{
    panBottomDetail->ShowTotals(ComputeTradePaneTotals(FDetailSets->tabPurchases, FDetailSets->tabSales));
}

// Discards cached pictures after they have changed. Clearing the thumbnails covers the list,
// closing the two image sets covers the right pane.
void TfrmVorelCollection::SetDataSetImages()
{
    FThumbnails.Clear();
    dbgList->update();
    // The record editor may have changed the pictures of the same record.
    FDetailSets->tabImages.Close();
    FDetailSets->tabImagesAdditional.Close();
    // The reload goes through detailsTimer, so the image mark and the selected page are refreshed
    // by the same path as after a move.
    tmrDetails.start();
}

// To be called when the filter or the summed data has changed. The guard refreshes the filter
// label on both ways out, also when the sums are not shown and the loader is merely dropped.
void TfrmVorelCollection::ManageCumulativeDataSet()
{
    const auto label = qScopeGuard([this] { SetFilterActiveLabel(); });
    if (panBottomDetail->PC2->currentIndex() != CollectionBottomPane::CumulativePage
        || !panBottomDetail->isVisibleTo(this)) {
        FCumulativeLoader->Drop();
        return;
    }
    OpenCumulativeSets();
}

// Starts loading the sums for the current filter, or drops a load when there is no connection or
// no row to sum.
void TfrmVorelCollection::OpenCumulativeSets()
{
    if (!FConnection.Connected() || !tabCollectionList.Active() || tabCollectionList.IsEmpty()) {
        FCumulativeLoader->Drop();
        return;
    }
    // currentIndex is -1 while nothing is chosen in the box; qMax turns that into 0, the first
    // grouping.
    FCumulativeLoader->Start(FConnection.Database(), qMax(0, panBottomDetail->cbCumulativeBy->currentIndex()),
                             FMain->FWhere);
}

// Brings an open detail set up to date after its data has changed. A set that is not open is left
// alone, as PC2Change opens it when its page is shown.
void TfrmVorelCollection::refreshDetailSet(RecordSumGroup group)
{
    const qint64 id = currentRecordId();
    switch (group) {
    case RecordSumGroup::Holdings:
        if (FQuantities->tabQuantites.Active())
            LoadQuantitiesView();
        break;
    case RecordSumGroup::Purchases:
        // The record is the same as before, hence the second argument, which the calls on a page
        // switch leave out.
        if (FDetailSets->tabPurchases.Active())
            FDetailSets->OpenPurchasesOfRecord(id, true);
        // Started whether or not the set was open, so the totals are recomputed in either case.
        trmCalculateSum.start();
        break;
    case RecordSumGroup::Sales:
        if (FDetailSets->tabSales.Active())
            FDetailSets->OpenSalesOfRecord(id, true);
        trmCalculateSum.start();
        break;
    }
}

// Derives status flags from the holdings, writes them for the current record and copies the result
// into the list row. It catches nothing itself: the checkbox handler and SaveQuantitiesView both
// handle the EError.
void TfrmVorelCollection::SetQuantitesChangeStatuses()
{
    const qint64 id = currentRecordId();
    if (id <= 0)
        return;
    // Taken from tabQuantites and not from the displayed cdsQuantitesShow, so the hide box has no
    // influence on the statuses.
    const QuantityFlags flags = FlagsOfHoldings(FQuantities->tabQuantites);
    // Status links the browser writes directly go through the second
    // connection, which is opened again afterwards.
    const bool second = DMVorelon && DMVorelon->FDConnection2.Connected();
    TFDConnection &connection = second ? DMVorelon->FDConnection2 : FConnection;
    SetQuantitesChangeStatusesByID(connection, id, flags);
    if (second) {
        connection.Close();
        connection.Open();
    }
    // The texts come from the same flags that were just written, so the row matches the database
    // without being read again.
    const QuantityStatusTexts texts = StatusTextsOfFlags(flags);
    // Read values: the row does not become an edit of the record.
    StoreRecordSums(tabCollectionList, {{QStringLiteral("STATUS_ID"), texts.ids}, {QStringLiteral("STATUS_NAME"), texts.names}});
    // Statuses are visible on the keywords page only; any other page picks them up in PC1Change
    // when the user switches over.
    if (panRightDetail->PC1->currentIndex() == CollectionRightPane::KeywordsPage)
        SetStatusDetails();
}
