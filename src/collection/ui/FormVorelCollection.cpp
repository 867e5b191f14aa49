#include "collection/ui/FormVorelCollection.h"
#include "collection/ui/CollectionPrintPreviewAction.h"

#include "collection/AsyncRecordCount.h"
#include "collection/BrowserDataSetRules.h"
#include "collection/CollectionHeaderSort.h"
#include "collection/CollectionMainQuery.h"
#include "collection/CollectionOrderBy.h"
#include "collection/CollectionWhere.h"
#include "collection/SqlParameterLookup.h"
#include "collection/StatusCheckRules.h"
#include "collection/StatusTreeModel.h"
#include "collection/ui/CollectionViewDelegates.h"
#include "database/DataModuleVorelon.h"
#include "database/DataSetTableModel.h"
#include "framework/IniFile.h"
#include "framework/SkinHelpers.h"
#include "framework/TarnResourceString.h"
#include "framework/TarnSettings.h"
#include "framework/TarnTypes.h"
#include "framework/UserPrompt.h"
#include "framework/ui/ControlPasses.h"
#include "framework/ui/FormVorelDlgLoading.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableView>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// Columns computed by the main query; they never take part in writes.
const QStringList &ComputedColumns()
{
    static const QStringList columns{
        QStringLiteral("NAME_YEAR"),          QStringLiteral("INDEX_AUTO_SHOW"),
        QStringLiteral("STATUS_ID"),          QStringLiteral("STATUS_NAME"),
        QStringLiteral("NEW_SORT"),           QStringLiteral("STATUS_CUSTOM_NAME"),
        QStringLiteral("STATUS_CUSTOM"),      QStringLiteral("SUM_QUANTITY_HAVE"),
        QStringLiteral("SUM_QUANTITY_WISH"),  QStringLiteral("SUM_QUANTITY_TRADE"),
        QStringLiteral("SUM_QUANTITY_SELL"),  QStringLiteral("SUM_VALUE_SELL"),
        QStringLiteral("SUM_VALUE_PRICE"),    QStringLiteral("SUM_VALUE_ESTIMATE_VALUE"),
        QStringLiteral("SUM_VALUE_CATALOG"),  QStringLiteral("SUM_VALUE_CATALOG_2"),
        QStringLiteral("SUM_PURCHASE_SUM"),   QStringLiteral("SUM_SALE_SUM")};
    return columns;
}

// The columns the table views show, in order; the rest of the query's
// columns stay hidden until the grid layouts come.
const QStringList &TableColumns()
{
    static const QStringList columns{
        QStringLiteral("NAME"),          QStringLiteral("COU_NAME"),        QStringLiteral("ISSUED_YEAR"),
        QStringLiteral("SERIES"),        QStringLiteral("DENOMINATION"),    QStringLiteral("COLOR"),
        QStringLiteral("FORMAT"),        QStringLiteral("PERFORATION"),     QStringLiteral("MICHEL_NUMBER"),
        QStringLiteral("SCOTT_NUMBER"),  QStringLiteral("CATALOG_NUMBER"),  QStringLiteral("STATUS_NAME"),
        QStringLiteral("SUM_QUANTITY_HAVE"), QStringLiteral("SUM_VALUE_CATALOG"), QStringLiteral("RECORD_ADDED")};
    return columns;
}

// The text rows of the details cards.
const QStringList &CardColumns()
{
    static const QStringList columns{QStringLiteral("NAME"),         QStringLiteral("COU_NAME"),
                                     QStringLiteral("ISSUED_YEAR"),  QStringLiteral("SERIES"),
                                     QStringLiteral("DENOMINATION"), QStringLiteral("COLOR"),
                                     QStringLiteral("MICHEL_NUMBER"), QStringLiteral("STATUS_NAME")};
    return columns;
}

QString ColumnCaption(const QString &field)
{
    static const QHash<QString, const char *> captions{
        {QStringLiteral("NAME"), QT_TRANSLATE_NOOP("TfrmVorelCollection", "Name")},
        {QStringLiteral("COU_NAME"), QT_TRANSLATE_NOOP("TfrmVorelCollection", "Country")},
        {QStringLiteral("ISSUED_YEAR"), QT_TRANSLATE_NOOP("TfrmVorelCollection", "Year")},
        {QStringLiteral("SERIES"), QT_TRANSLATE_NOOP("TfrmVorelCollection", "Series")},
        {QStringLiteral("DENOMINATION"), QT_TRANSLATE_NOOP("TfrmVorelCollection", "Denomination")},
        {QStringLiteral("COLOR"), QT_TRANSLATE_NOOP("TfrmVorelCollection", "Color")},
        {QStringLiteral("FORMAT"), QT_TRANSLATE_NOOP("TfrmVorelCollection", "Format")},
        {QStringLiteral("PERFORATION"), QT_TRANSLATE_NOOP("TfrmVorelCollection", "Perforation")},
        {QStringLiteral("MICHEL_NUMBER"), QT_TRANSLATE_NOOP("TfrmVorelCollection", "Michel No.")},
        {QStringLiteral("SCOTT_NUMBER"), QT_TRANSLATE_NOOP("TfrmVorelCollection", "Scott No.")},
        {QStringLiteral("STATUS_NAME"), QT_TRANSLATE_NOOP("TfrmVorelCollection", "Status")},
        {QStringLiteral("SUM_QUANTITY_HAVE"), QT_TRANSLATE_NOOP("TfrmVorelCollection", "Have")},
        {QStringLiteral("SUM_VALUE_CATALOG"), QT_TRANSLATE_NOOP("TfrmVorelCollection", "Catalog Value")},
        {QStringLiteral("RECORD_ADDED"), QT_TRANSLATE_NOOP("TfrmVorelCollection", "Added")},
        {QStringLiteral("IMAGE"), QT_TRANSLATE_NOOP("TfrmVorelCollection", "Image")}};
    const auto it = captions.constFind(field);
    return it == captions.constEnd() ? field : QCoreApplication::translate("TfrmVorelCollection", it.value());
}

void RestartTimer(QTimer &timer)
{
    timer.stop();
    timer.start();
}

}

class TfrmVorelCollection::LongStep {
public:
    explicit LongStep(TfrmVorelCollection *form) : FForm(form)
    {
        FForm->FfrmVorelDlgLoading = new TfrmVorelDlgLoading(nullptr);
        DisableFormControls(FForm->window() != FForm ? FForm->window() : nullptr, FForm);
        FForm->FfrmVorelDlgLoading->ShowBusy();
        // A new window paints only once the window system has mapped it:
        // wait for that, so the work never starts behind a blank box.
        QElapsedTimer waited;
        waited.start();
        const QWindow *handle = FForm->FfrmVorelDlgLoading->windowHandle();
        while (handle && !handle->isExposed() && waited.elapsed() < 500)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        FForm->FfrmVorelDlgLoading->repaint();
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    // Between the parts of a step: the window repaints and a close of the
    // program is taken; input stays with the controls disabled meanwhile.
    static void KeepAlive() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }
    ~LongStep()
    {
        EnableFormControls(FForm->window() != FForm ? FForm->window() : nullptr, FForm);
        delete FForm->FfrmVorelDlgLoading.data();
        QApplication::restoreOverrideCursor();
    }
    LongStep(const LongStep &) = delete;
    LongStep &operator=(const LongStep &) = delete;

private:
    TfrmVorelCollection *FForm;
};

TfrmVorelCollection::TfrmVorelCollection(TFDConnection &connection, QWidget *parent)
    : TTarnTDIChildForm(parent),
      FConnection(connection),
      FRecordCounter(new AsyncRecordCount(this)),
      FMain(std::make_unique<CollectionMainDataSet>(connection, FRecordCounter)),
      FRecCount(FMain->FRecCount),
      FRecCountView(FMain->FRecCountView),
      FSortFields(FMain->FSortFields),
      FSortAscFields(FMain->FSortAscFields),
      FSortDescFields(FMain->FSortDescFields),
      tabCollectionList(FMain->tabCollectionList()),
      FInlineEdit(connection)
{
    tabCollectionList.SetReadOnlyFields(ComputedColumns());
    connect(FRecordCounter, &AsyncRecordCount::Counted, this, [this](qint64 count) {
        FMain->TakeCount(count);
        writeRecordCountCaption(true);
    });
    connect(FRecordCounter, &AsyncRecordCount::Failed, this, [this](const QString &message) {
        FMain->TakeCount(FRecCount);
        writeRecordCountCaption(true);
        UserPrompt::current().showError(message);
    });
    tabCollectionList.OnReconcileError = [](CachedDataSet &dataSet, const QString &message, TRowState kind) {
        return DMVorelon ? DMVorelon->ReconcileErrorHandler(dataSet, message, kind) : TReconcileAction::Skip;
    };
    setObjectName(QStringLiteral("frmVorelCollection"));
    FModel = new DataSetTableModel(&tabCollectionList, this);
    FStatusModel = new StatusTreeModel(this);
    FPictureDelegate = new PictureCellDelegate(FThumbnails, this);
    FCardDetailsDelegate = new RecordCardDelegate(FThumbnails, true, this);
    FCardPictureDelegate = new RecordCardDelegate(FThumbnails, false, this);

    const QList<QPair<QTimer *, int>> timers{{&tmrFormShow, 10},  {&tmrExecuteExternalCall, 1},
                                             {&tmrViewByList, 1000}, {&tmrViewByListStatus, 1000},
                                             {&tmrDetails, 100},  {&tmrPaging, 500}};
    for (const auto &[timer, interval] : timers) {
        timer->setInterval(interval);
        timer->setSingleShot(true);
    }
    connect(&tmrFormShow, &QTimer::timeout, this, &TfrmVorelCollection::firstLoad);
    connect(&tmrExecuteExternalCall, &QTimer::timeout, this, &TfrmVorelCollection::executeExternalCall);
    connect(&tmrViewByListStatus, &QTimer::timeout, this, &TfrmVorelCollection::statusTickTimer);
    connect(&tmrViewByList, &QTimer::timeout, this, &TfrmVorelCollection::viewByTickTimer);
    connect(&tmrPaging, &QTimer::timeout, this, &TfrmVorelCollection::pagingTimer);

    createControls();
    createViews();
    createViewActions();
    CreatePrintPreviewAction(this, {[this] { return FMain->FWhere; }, [this] { return FMain->FOrderBy; },
                                    [this](bool enable) { MngGridEvents(enable); }, &OpenReport});
    attachDataSetEvents();
    MngGridEvents(false);
    // The main window shows the panel in its navigation bar.
    FNavBarControl = pnlNavBar;
    pnlNavBar->hide();
    showWindow(PagingWindow{0, pageSize()});
    retranslate();
    SetCurrencyFormat();
    SetCustomFieldName();
    SetScrollbarMode();
    loadSettings();
}

TfrmVorelCollection::~TfrmVorelCollection()
{
    MngGridEvents(false);
    saveSettings();
}

void TfrmVorelCollection::createControls()
{
    pnlNavBar = new QWidget(this);
    pnlNavBar->setObjectName(QStringLiteral("pnlNavBar"));
    auto *navLayout = new QVBoxLayout(pnlNavBar);
    navLayout->setContentsMargins(2, 2, 2, 2);
    auto *spQuickFilter = new QSplitter(Qt::Vertical, pnlNavBar);
    spQuickFilter->setObjectName(QStringLiteral("spQuickFilter"));
    navLayout->addWidget(spQuickFilter);

    gbViewByList = new QGroupBox(spQuickFilter);
    gbViewByList->setObjectName(QStringLiteral("gbViewByList"));
    auto *viewByLayout = new QVBoxLayout(gbViewByList);
    cbViewBy = new QComboBox(gbViewByList);
    cbViewBy->setObjectName(QStringLiteral("cbViewBy"));
    cbViewBy->setEnabled(false);
    dbgViewByList = new QListWidget(gbViewByList);
    dbgViewByList->setObjectName(QStringLiteral("dbgViewByList"));
    auto *allRow = new QListWidgetItem(dbgViewByList);
    allRow->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    allRow->setCheckState(Qt::Checked);
    connect(dbgViewByList, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        FLastTickedViewBy = item->data(Qt::UserRole).toString();
        RestartTimer(tmrViewByList);
    });
    viewByLayout->addWidget(cbViewBy);
    viewByLayout->addWidget(dbgViewByList);

    gbViewByStatus = new QGroupBox(spQuickFilter);
    gbViewByStatus->setObjectName(QStringLiteral("gbViewByStatus"));
    gbViewByStatus->setMinimumHeight(logicalDpiY() >= 120 ? 224 : 215);
    auto *statusLayout = new QVBoxLayout(gbViewByStatus);
    dbgViewByStatus = new QTreeView(gbViewByStatus);
    dbgViewByStatus->setObjectName(QStringLiteral("dbgViewByStatus"));
    dbgViewByStatus->setHeaderHidden(true);
    dbgViewByStatus->setModel(FStatusModel);
    dbgViewByStatus->setItemsExpandable(false);
    dbgViewByStatus->setRootIsDecorated(false);
    statusLayout->addWidget(dbgViewByStatus);
    connect(FStatusModel, &QAbstractItemModel::modelReset, dbgViewByStatus, &QTreeView::expandAll);
    connect(FStatusModel, &StatusTreeModel::TickChanged, this, [this](qint64 id) {
        FLastTickedStatus = id;
        RestartTimer(tmrViewByListStatus);
    });

    auto *mainLayout = new QVBoxLayout(this);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);

    panFilter = new QWidget(this);
    panFilter->setObjectName(QStringLiteral("panFilter"));
    panFilter->setFixedHeight(38);
    auto *filterLayout = new QHBoxLayout(panFilter);
    filterLayout->setContentsMargins(6, 4, 6, 4);
    btnItemsPrior = new QPushButton(QStringLiteral("<"), panFilter);
    btnItemsPrior->setObjectName(QStringLiteral("btnItemsPrior"));
    dbeParItemsFrom = new QLineEdit(panFilter);
    dbeParItemsFrom->setObjectName(QStringLiteral("dbeParItemsFrom"));
    dbeParItemsTo = new QLineEdit(panFilter);
    dbeParItemsTo->setObjectName(QStringLiteral("dbeParItemsTo"));
    btnItemsNext = new QPushButton(QStringLiteral(">"), panFilter);
    btnItemsNext->setObjectName(QStringLiteral("btnItemsNext"));
    for (QLineEdit *edit : {dbeParItemsFrom, dbeParItemsTo})
        edit->setMaximumWidth(80);
    for (QPushButton *button : {btnItemsPrior, btnItemsNext})
        button->setMaximumWidth(32);
    labItemsCount = new QLabel(panFilter);
    labItemsCount->setObjectName(QStringLiteral("labItemsCount"));
    labItemsCount->setVisible(false);
    filterLayout->addStretch();
    filterLayout->addWidget(btnItemsPrior);
    filterLayout->addWidget(dbeParItemsFrom);
    filterLayout->addWidget(dbeParItemsTo);
    filterLayout->addWidget(btnItemsNext);
    filterLayout->addWidget(labItemsCount);
    connect(btnItemsNext, &QPushButton::clicked, this, [this] { changePage(true); });
    connect(btnItemsPrior, &QPushButton::clicked, this, [this] { changePage(false); });
    mainLayout->addWidget(panFilter);

    auto *splRightDetail = new QSplitter(Qt::Horizontal, this);
    splRightDetail->setObjectName(QStringLiteral("splRightDetail"));
    splRightDetail->setChildrenCollapsible(false);
    auto *splBottomDetail = new QSplitter(Qt::Vertical, splRightDetail);
    splBottomDetail->setObjectName(QStringLiteral("splBottomDetail"));
    splBottomDetail->setChildrenCollapsible(false);
    dbgList = new QStackedWidget(splBottomDetail);
    dbgList->setObjectName(QStringLiteral("dbgList"));
    // The detail panes are filled by a later step.
    panBottomDetail = new QLabel(splBottomDetail);
    panBottomDetail->setObjectName(QStringLiteral("panBottomDetail"));
    panBottomDetail->setMinimumHeight(26);
    panRightDetail = new QLabel(splRightDetail);
    panRightDetail->setObjectName(QStringLiteral("panRightDetail"));
    panRightDetail->setMinimumWidth(120);
    for (QLabel *pane : {panBottomDetail, panRightDetail}) {
        pane->setAlignment(Qt::AlignCenter);
        pane->setFrameShape(QFrame::StyledPanel);
    }
    splBottomDetail->setStretchFactor(0, 4);
    splBottomDetail->setStretchFactor(1, 1);
    splRightDetail->setStretchFactor(0, 4);
    splRightDetail->setStretchFactor(1, 1);
    mainLayout->addWidget(splRightDetail, 1);
}

void TfrmVorelCollection::createViews()
{
    tvListDetails = new QTableView(dbgList);
    tvListDetails->setObjectName(QStringLiteral("tvListDetails"));
    tvListDetailsPicture = new QTableView(dbgList);
    tvListDetailsPicture->setObjectName(QStringLiteral("tvListDetailsPicture"));
    tvListCardDetails = new QListView(dbgList);
    tvListCardDetails->setObjectName(QStringLiteral("tvListCardDetails"));
    tvListCardPicture = new QListView(dbgList);
    tvListCardPicture->setObjectName(QStringLiteral("tvListCardPicture"));

    for (QTableView *table : {tvListDetails, tvListDetailsPicture}) {
        table->setModel(FModel);
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->setSortingEnabled(false);
        table->horizontalHeader()->setSectionsClickable(true);
        table->horizontalHeader()->setHighlightSections(false);
        table->verticalHeader()->setVisible(false);
        table->setWordWrap(false);
        table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        // Column widths from the first rows of a page keep sizing quick.
        table->horizontalHeader()->setResizeContentsPrecision(200);
        table->verticalHeader()->setResizeContentsPrecision(200);
    }
    tvListDetails->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    for (QListView *cards : {tvListCardDetails, tvListCardPicture}) {
        cards->setModel(FModel);
        cards->setViewMode(QListView::IconMode);
        cards->setFlow(QListView::LeftToRight);
        cards->setWrapping(true);
        cards->setResizeMode(QListView::Adjust);
        cards->setMovement(QListView::Static);
        cards->setUniformItemSizes(true);
        cards->setSelectionMode(QAbstractItemView::ExtendedSelection);
        cards->setEditTriggers(QAbstractItemView::NoEditTriggers);
        cards->setSpacing(2);
        // Layout in batches keeps a page of 1000 cards quick to show.
        cards->setLayoutMode(QListView::Batched);
        cards->setBatchSize(200);
    }
    tvListCardDetails->setItemDelegate(FCardDetailsDelegate);
    tvListCardPicture->setItemDelegate(FCardPictureDelegate);

    // One selection for the four views: switching keeps the current record.
    auto *selection = tvListDetails->selectionModel();
    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(tvListDetailsPicture),
                                    static_cast<QAbstractItemView *>(tvListCardDetails),
                                    static_cast<QAbstractItemView *>(tvListCardPicture)}) {
        QItemSelectionModel *own = view->selectionModel();
        view->setSelectionModel(selection);
        delete own;
    }
    dbgList->addWidget(tvListDetails);
    dbgList->addWidget(tvListDetailsPicture);
    dbgList->addWidget(tvListCardDetails);
    dbgList->addWidget(tvListCardPicture);
}

void TfrmVorelCollection::createViewActions()
{
    const auto makeGroup = [this](const QList<QPair<QAction **, const char *>> &actions,
                                  const QList<QStyle::StandardPixmap> &icons) {
        auto *group = new QActionGroup(this);
        for (int i = 0; i < actions.size(); ++i) {
            auto *action = new QAction(style()->standardIcon(icons.at(i)), QString(), this);
            action->setObjectName(QLatin1String(actions.at(i).second));
            action->setCheckable(true);
            group->addAction(action);
            *actions.at(i).first = action;
        }
    };
    makeGroup({{&acnGridViewDetail, "acnGridViewDetail"},
               {&acnGridViewDetailPicture, "acnGridViewDetailPicture"},
               {&acnGridViewCardDetailPicture, "acnGridViewCardDetailPicture"},
               {&acnGridViewCardPicture, "acnGridViewCardPicture"}},
              {QStyle::SP_FileDialogDetailedView, QStyle::SP_FileDialogInfoView, QStyle::SP_FileDialogListView,
               QStyle::SP_DirIcon});
    makeGroup({{&acnGridPictureSmall, "acnGridPictureSmall"},
               {&acnGridPictureMedium, "acnGridPictureMedium"},
               {&acnGridPictureLarge, "acnGridPictureLarge"}},
              {QStyle::SP_ArrowDown, QStyle::SP_ArrowRight, QStyle::SP_ArrowUp});
    const QList<QAction *> views{acnGridViewDetail, acnGridViewDetailPicture, acnGridViewCardDetailPicture,
                                 acnGridViewCardPicture};
    for (int view = 0; view < views.size(); ++view)
        connect(views.at(view), &QAction::triggered, this, [this, view] { applyView(view); });
    const QList<QAction *> sizes{acnGridPictureSmall, acnGridPictureMedium, acnGridPictureLarge};
    for (int code = 0; code < sizes.size(); ++code)
        connect(sizes.at(code), &QAction::triggered, this, [this, code] { choosePictureSize(code); });
}

void TfrmVorelCollection::attachDataSetEvents()
{
    tabCollectionList.OnNewRecord = [this](CachedDataSet &dataSet) {
        if (DMVorelon && !DMVorelon->tabDefaultValues.Active() && DMVorelon->FDConnection1.Connected())
            DMVorelon->SetDataSetDefaultValues();
        static const CachedDataSet none(QStringLiteral("none"));
        CollectionAfterInsert(dataSet, DMVorelon ? DMVorelon->tabDefaultValues : none, FMultiInsert);
    };
    tabCollectionList.BeforePost = [this](CachedDataSet &dataSet) {
        const TDataSetState state =
            CollectionBeforePost(dataSet, CollectionPostFlags{FManageSums, FStatusChange, FKeywordsChange});
        if (state != dsInactive && !FInInlineApply)
            FDataSetState = state;
    };
    tabCollectionList.AfterPost = [this](CachedDataSet &) {
        if (!FInInlineApply && (FDetailsEdit || FMainGridEdit))
            ApplyInlineEdits();
    };
    tabCollectionList.AfterOpen = [this](CachedDataSet &) { writeRecordCountCaption(true); };
    tabCollectionList.BeforeClose = [this](CachedDataSet &dataSet) {
        dataSet.DeleteIndex();
        writeRecordCountCaption(false);
    };
    tabCollectionList.AfterScroll = [this](CachedDataSet &) { RestartTimer(tmrDetails); };
}

void TfrmVorelCollection::MngGridEvents(bool AEnable)
{
    if (AEnable == FGridEvents)
        return;
    FGridEvents = AEnable;
    if (!AEnable) {
        for (const QMetaObject::Connection &connection : std::as_const(FGridConnections))
            disconnect(connection);
        FGridConnections.clear();
        return;
    }
    for (QTableView *table : {tvListDetails, tvListDetailsPicture})
        FGridConnections << connect(table->horizontalHeader(), &QHeaderView::sectionClicked, this,
                                    &TfrmVorelCollection::headerClicked);
    FGridConnections << connect(tvListDetails->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                                [this](const QModelIndex &current) { currentRowChanged(current); });
}

void TfrmVorelCollection::AttachStatusViews(bool AAttach)
{
    dbgViewByStatus->setModel(AAttach ? FStatusModel : nullptr);
    if (AAttach)
        dbgViewByStatus->expandAll();
}

void TfrmVorelCollection::currentRowChanged(const QModelIndex &current)
{
    if (current.isValid() && tabCollectionList.Active() && tabCollectionList.State() == dsBrowse)
        tabCollectionList.SetRecNo(current.row() + 1);
}

void TfrmVorelCollection::retranslate()
{
    setWindowTitle(tr("Collections"));
    gbViewByList->setTitle(tr("View by"));
    gbViewByStatus->setTitle(ResString(rsStatus));
    QListWidgetItem *allRow = dbgViewByList->item(0);
    const QSignalBlocker blocker(dbgViewByList);
    allRow->setText(ResString(rsAll));
    allRow->setData(Qt::UserRole, ResString(rsAll));
    panRightDetail->setText(tr("Details"));
    panBottomDetail->setText(tr("Quantities"));
    acnGridViewDetail->setText(tr("Detail"));
    acnGridViewDetailPicture->setText(tr("Detail and Image"));
    acnGridViewCardDetailPicture->setText(tr("Card Detail"));
    acnGridViewCardPicture->setText(tr("Card Image"));
    acnGridPictureSmall->setText(tr("Small"));
    acnGridPictureMedium->setText(tr("Medium"));
    acnGridPictureLarge->setText(tr("Large"));
    configureColumns();
    SetCustomFieldName();
}

void TfrmVorelCollection::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    TTarnTDIChildForm::changeEvent(event);
}

void TfrmVorelCollection::SetCurrencyFormat()
{
    // The money columns take the display format with the grid layouts.
}

void TfrmVorelCollection::SetCustomFieldName()
{
    const QList<QPair<QString, QString>> renamed{{QStringLiteral("CATALOG_NUMBER"), Settings.RenameCatalog},
                                                 {QStringLiteral("CATALOG_NUMBER_2"), Settings.RenameCatalog2},
                                                 {QStringLiteral("CUSTOM1"), Settings.RenameCustom1},
                                                 {QStringLiteral("CUSTOM2"), Settings.RenameCustom2},
                                                 {QStringLiteral("CUSTOM3"), Settings.RenameCustom3}};
    const QStringList defaults{ResString(rsCatalogNo), ResString(rsCatalog2No), ResString(rsCustom1),
                               ResString(rsCustom2), ResString(rsCustom3)};
    for (int i = 0; i < renamed.size(); ++i) {
        const QString caption = renamed.at(i).second.trimmed();
        FModel->SetCaption(renamed.at(i).first, caption.isEmpty() ? defaults.at(i) : caption);
    }
}

void TfrmVorelCollection::SetScrollbarMode()
{
    const Qt::ScrollBarPolicy policy =
        GetScrollbarMode(-1) == TScrollbarMode::Touch ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
    for (QAbstractScrollArea *area : findChildren<QAbstractScrollArea *>()) {
        area->setVerticalScrollBarPolicy(policy);
        area->setHorizontalScrollBarPolicy(policy);
    }
}

void TfrmVorelCollection::configureColumns()
{
    if (!tabCollectionList.Active())
        return;
    const int picture = tabCollectionList.FieldIndex(QStringLiteral("IMAGE"));
    const int key = tabCollectionList.FieldIndex(QStringLiteral("ID"));
    for (int view = 0; view < 2; ++view) {
        QTableView *table = view == 0 ? tvListDetails : tvListDetailsPicture;
        QHeaderView *header = table->horizontalHeader();
        for (int column = 0; column < tabCollectionList.FieldCount(); ++column)
            table->setColumnHidden(column, true);
        QStringList shown = TableColumns();
        if (view == 1)
            shown.prepend(QStringLiteral("IMAGE"));
        for (int position = 0; position < shown.size(); ++position) {
            const int column = tabCollectionList.FieldIndex(shown.at(position));
            if (column < 0)
                continue;
            table->setColumnHidden(column, false);
            header->moveSection(header->visualIndex(column), position);
        }
        table->setItemDelegateForColumn(picture, view == 1 ? FPictureDelegate : nullptr);
    }
    for (const QString &field : TableColumns())
        if (tabCollectionList.HasField(field) && !field.startsWith(QLatin1String("CATALOG_NUMBER")))
            FModel->SetCaption(field, ColumnCaption(field));
    FModel->SetCaption(QStringLiteral("IMAGE"), ColumnCaption(QStringLiteral("IMAGE")));

    QList<QPair<int, QString>> cardRows;
    for (const QString &field : CardColumns())
        if (tabCollectionList.HasField(field))
            cardRows << qMakePair(tabCollectionList.FieldIndex(field), ColumnCaption(field));
    FCardDetailsDelegate->SetColumns(cardRows);
    for (RecordCardDelegate *cards : {FCardDetailsDelegate, FCardPictureDelegate}) {
        cards->SetPictureColumn(picture);
        cards->SetKeyColumn(key);
    }
    FPictureDelegate->SetKeyColumn(key);
    FCardPictureDelegate->SetCaptionColumn(tabCollectionList.FieldIndex(QStringLiteral("NAME_YEAR")));
    tvListCardDetails->setModelColumn(qMax(0, tabCollectionList.FieldIndex(QStringLiteral("NAME"))));
    tvListCardPicture->setModelColumn(qMax(0, tabCollectionList.FieldIndex(QStringLiteral("NAME"))));
    applyPictureSizes();
    setSortColumnStyles();
}

void TfrmVorelCollection::applyPictureSizes()
{
    const QSize table = PictureGeometry(1, FSettings.pictureSize[0]);
    tvListDetailsPicture->verticalHeader()->setDefaultSectionSize(table.width());
    const int picture = tabCollectionList.FieldIndex(QStringLiteral("IMAGE"));
    if (picture >= 0)
        tvListDetailsPicture->setColumnWidth(picture, table.height());
    const QSize details = PictureGeometry(2, FSettings.pictureSize[1]);
    FCardDetailsDelegate->SetPictureRow(details.width(), details.height());
    const QSize cards = PictureGeometry(3, FSettings.pictureSize[2]);
    FCardPictureDelegate->SetPictureRow(cards.width(), cards.height());
    // Item sizes are cached by the card views: make them ask again.
    for (QListView *view : {tvListCardDetails, tvListCardPicture}) {
        view->setUniformItemSizes(false);
        view->setUniformItemSizes(true);
        view->doItemsLayout();
    }
}

void TfrmVorelCollection::applyView(int view)
{
    if (view < 0 || view > 3)
        return;
    dbgList->setCurrentIndex(view);
    // Table views have no bevel at the top, card views on all sides.
    dbgList->setFrameShape(view >= 2 ? QFrame::Box : QFrame::StyledPanel);
    FSettings.view = view;
    showViewButtons();
    sizeColumnsToContents();
}

void TfrmVorelCollection::choosePictureSize(int code)
{
    const int view = dbgList->currentIndex();
    if (view == 0) {
        FTablePictureSize = code;
    } else {
        FSettings.pictureSize[view - 1] = code;
        applyPictureSizes();
    }
    showViewButtons();
}

void TfrmVorelCollection::showViewButtons()
{
    const int view = dbgList->currentIndex();
    const QList<QAction *> views{acnGridViewDetail, acnGridViewDetailPicture, acnGridViewCardDetailPicture,
                                 acnGridViewCardPicture};
    views.at(view)->setChecked(true);
    const int size = view == 0 ? FTablePictureSize : FSettings.pictureSize[view - 1];
    const QList<QAction *> sizes{acnGridPictureSmall, acnGridPictureMedium, acnGridPictureLarge};
    sizes.at(qBound(0, size, 2))->setChecked(true);
}

void TfrmVorelCollection::sizeColumnsToContents()
{
    // Until grid layouts are stored, each table view takes the widths of
    // the first page it shows; later pages keep them.
    const int view = dbgList->currentIndex();
    if (view > 1 || FColumnsSized[view] || !tabCollectionList.Active() || tabCollectionList.IsEmpty())
        return;
    QTableView *table = view == 0 ? tvListDetails : tvListDetailsPicture;
    const int picture = tabCollectionList.FieldIndex(QStringLiteral("IMAGE"));
    for (int column = 0; column < tabCollectionList.FieldCount(); ++column)
        if (column != picture && !table->isColumnHidden(column))
            table->resizeColumnToContents(column);
    FColumnsSized[view] = true;
}

int TfrmVorelCollection::pageSize() const
{
    // Before the user settings are loaded the page size is still zero.
    return Settings.PageSize > 0 ? Settings.PageSize : 1000;
}

PagingWindow TfrmVorelCollection::windowFromEdits() const
{
    return PagingWindow{dbeParItemsFrom->text().trimmed().toLongLong(), dbeParItemsTo->text().trimmed().toLongLong()};
}

void TfrmVorelCollection::showWindow(const PagingWindow &window)
{
    dbeParItemsFrom->setText(QString::number(window.from));
    dbeParItemsTo->setText(QString::number(window.to));
}

void TfrmVorelCollection::SetDataSetMain(bool recCountRefresh, qint64 recCount)
{
    if (!FConnection.Connected())
        return;
    MngGridEvents(false);
    const auto finally = qScopeGuard([this] { MngGridEvents(true); });

    FFilterState.statusTree = FStatusModel->Tree().statuses.isEmpty() ? QList<qint64>{StatusTreeAll}
                                                                       : TickedStatusIds(FStatusModel->Tree());
    FFilterState.panel.window = windowFromEdits();
    FThumbnails.Clear();
    FMain->SetDataSetMain(FFilterState, SqlParameterLookup(FConnection), pageSize(), recCountRefresh, recCount);
    showWindow(FFilterState.panel.window);
    FDatabaseName = FMain->FDatabaseName;
    configureColumns();
    sizeColumnsToContents();
    writeRecordCountCaption(true);
    if (!tabCollectionList.IsEmpty())
        tvListDetails->selectionModel()->setCurrentIndex(
            FModel->index(0, qMax(0, tabCollectionList.FieldIndex(QStringLiteral("NAME")))),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

bool TfrmVorelCollection::SetViewByStatusGrid(bool ALocate)
{
    if (!FConnection.Connected())
        return true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    const QList<qint64> remembered = ALocate ? RememberStatusTicks(FStatusModel->Tree()) : QList<qint64>();
    StatusTreeData tree = LoadStatusTree(FConnection, Settings.ApplicationLanguage);
    const bool result = RestoreStatusTicks(tree, remembered);
    FStatusModel->SetTree(tree);
    dbgViewByStatus->expandAll();
    return result;
}

void TfrmVorelCollection::FormShow()
{
    RestartTimer(tmrFormShow);
    SetLabelHints(this);
    SetControlHints(this);
}

void TfrmVorelCollection::firstLoad()
{
    tmrFormShow.stop();
    try {
        LongStep step(this);
        SetViewByStatusGrid(true);
        LongStep::KeepAlive();
        SetDataSetMain(true, -1);
    } catch (const EError &error) {
        UserPrompt::current().showError(error.message());
    }
    FFormShow = true;
    RestartTimer(tmrExecuteExternalCall);
}

void TfrmVorelCollection::FormActivate(bool AForceRefresh)
{
    if (!FFormShow)
        return;
    const bool connected = FConnection.Connected();
    const bool otherDatabase = DMVorelon && FDatabaseName != DMVorelon->FDatabaseName;
    if ((!tabCollectionList.Active() && connected) || otherDatabase || AForceRefresh) {
        try {
            LongStep step(this);
            if (otherDatabase) {
                ResetQuickFilter(FFilterState.panel, pageSize());
                FFilterState.statusTree = {StatusTreeAll};
                FStatusModel->SetTree({});
                showWindow(FFilterState.panel.window);
            }
            SetViewByStatusGrid(true);
            LongStep::KeepAlive();
            SetDataSetMain(true, -1);
        } catch (const EError &error) {
            UserPrompt::current().showError(error.message());
        }
        if (dbgViewByList->isEnabled())
            dbgViewByList->setFocus();
        else
            dbgViewByStatus->setFocus();
    }
    RestartTimer(tmrExecuteExternalCall);
    writeRecordCountCaption(true);
}

void TfrmVorelCollection::executeExternalCall()
{
    tmrExecuteExternalCall.stop();
    if (ExecuteExternalCall)
        ExecuteExternalCall();
}

void TfrmVorelCollection::statusTickTimer()
{
    tmrViewByListStatus.stop();
    const StatusTreeData &tree = FStatusModel->Tree();
    QVector<StatusTickRow> rows;
    for (const StatusTreeStatus &status : tree.statuses)
        rows << StatusTickRow{status.id, status.checked};
    const bool reload = ApplyStatusCheckRules(rows, FLastTickedStatus);
    for (const StatusTickRow &row : std::as_const(rows))
        FStatusModel->SetChecked(row.id, row.checked);
    if (!reload)
        return;
    try {
        LongStep step(this);
        SetDataSetMain(true, -1);
    } catch (const EError &error) {
        UserPrompt::current().showError(error.message());
    }
    dbgViewByStatus->setFocus();
}

void TfrmVorelCollection::viewByTickTimer()
{
    tmrViewByList.stop();
    QVector<ViewByTickRow> rows;
    for (int i = 0; i < dbgViewByList->count(); ++i) {
        const QListWidgetItem *item = dbgViewByList->item(i);
        rows << ViewByTickRow{item->data(Qt::UserRole).toString(), item->checkState() == Qt::Checked};
    }
    const bool reload = ApplyViewByCheckRules(rows, FLastTickedViewBy, ResString(rsAll));
    {
        const QSignalBlocker blocker(dbgViewByList);
        for (int i = 0; i < rows.size(); ++i)
            dbgViewByList->item(i)->setCheckState(rows.at(i).checked ? Qt::Checked : Qt::Unchecked);
    }
    if (!reload)
        return;
    try {
        LongStep step(this);
        SetDataSetMain(true, -1);
    } catch (const EError &error) {
        UserPrompt::current().showError(error.message());
    }
}

void TfrmVorelCollection::changePage(bool next)
{
    PagingWindow window = windowFromEdits();
    const bool moved = next ? PagingNext(window, FRecCount, pageSize()) : PagingPrior(window, FRecCount, pageSize());
    if (!moved)
        return;
    showWindow(window);
    RestartTimer(tmrPaging);
}

void TfrmVorelCollection::pagingTimer()
{
    tmrPaging.stop();
    if (FMain->FInProgress)
        return;
    try {
        LongStep step(this);
        SetDataSetMain(false, -1);
    } catch (const EError &error) {
        UserPrompt::current().showError(error.message());
    }
}

void TfrmVorelCollection::headerClicked(int section)
{
    if (!tabCollectionList.Active() || section < 0 || section >= tabCollectionList.FieldCount())
        return;
    SortLists lists{FSortFields, FSortAscFields, FSortDescFields};
    const SortKeyOptions options{Settings.SortCatalogNoAsInteger, Settings.SortName, Settings.SortSeries};
    const bool shift = QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
    const HeaderSortOutcome outcome = ApplyHeaderSort(tabCollectionList, lists, tabCollectionList.FieldDef(section).Name,
                                                      shift, options, FRecCount, windowFromEdits());
    if (outcome == HeaderSortOutcome::Unchanged)
        return;
    FSortFields = lists.fields;
    FSortAscFields = lists.asc;
    FSortDescFields = lists.desc;
    if (outcome == HeaderSortOutcome::SortedInMemory) {
        setSortColumnStyles();
        return;
    }
    try {
        LongStep step(this);
        SetDataSetMain(true, -1);
    } catch (const EError &error) {
        UserPrompt::current().showError(error.message());
    }
}

void TfrmVorelCollection::setSortColumnStyles()
{
    for (QTableView *table : {tvListDetails, tvListDetailsPicture}) {
        QHeaderView *header = table->horizontalHeader();
        if (FSortFields.isEmpty() || !tabCollectionList.Active()) {
            header->setSortIndicatorShown(false);
            continue;
        }
        QString first = FSortFields.first();
        // A sort twin shows on the column it sorts.
        if (!tabCollectionList.HasField(first) || !TableColumns().contains(first)) {
            for (const QString &suffix : {QStringLiteral("_SORT"), QStringLiteral("_K")})
                if (first.endsWith(suffix))
                    first.chop(suffix.size());
        }
        const int column = tabCollectionList.FieldIndex(first);
        header->setSortIndicatorShown(column >= 0);
        if (column >= 0)
            header->setSortIndicator(column, FSortDescFields.contains(FSortFields.first()) ? Qt::DescendingOrder
                                                                                           : Qt::AscendingOrder);
    }
}

void TfrmVorelCollection::writeRecordCountCaption(bool open)
{
    const RecordCountCaptions captions = SetNumberOfRecordsCaption(
        open && tabCollectionList.Active(), FRecCount, FRecCountView,
        tvListDetails->selectionModel() ? tvListDetails->selectionModel()->selectedRows().size() : 0,
        FMain->FRecCountPending);
    labItemsCount->setText(captions.itemsCount);
    labItemsCount->setVisible(captions.itemsCountVisible);
    if (ShowRecordCountCaptions)
        ShowRecordCountCaptions(captions);
}

void TfrmVorelCollection::ApplyInlineEdits()
{
    FInInlineApply = true;
    const auto finally = qScopeGuard([this] {
        FDetailsEdit = false;
        FMainGridEdit = false;
        FInInlineApply = false;
    });
    CachedDataSet &data = tabCollectionList;
    try {
        if (!FInlineEdit.Post(data))
            return;
    } catch (const EError &error) {
        UserPrompt::current().showError(TDMVorelon::PostErrorText(objectName(), data.Name(), error.message()));
        data.Cancel();
        data.CancelUpdates();
        return;
    }
    if (DMVorelon && DMVorelon->ApplyUpdates(objectName(), {&data}, &FConnection))
        afterApplyUpdates();
}

void TfrmVorelCollection::afterApplyUpdates()
{
    if (!FMultiInsert && FDataSetState == dsInsert) {
        ++FRecCount;
        ++FRecCountView;
        writeRecordCountCaption(true);
    }
    if (SetSynchroButton)
        SetSynchroButton(true);
    FDataSetState = dsInactive;
}

void TfrmVorelCollection::loadSettings()
{
    if (!Settings.IniGeneralUserSettings.isEmpty()) {
        const IniFile ini(Settings.IniGeneralUserSettings);
        FSettings = LoadCollectionSettings(ini);
    }
    FSortFields = FSettings.sortFields;
    FSortAscFields = FSettings.sortAscFields;
    FSortDescFields = FSettings.sortDescFields;
    panRightDetail->setVisible(FSettings.details);
    panBottomDetail->setVisible(FSettings.detailsBottom);
    for (int i = 0; i < 2; ++i)
        (i == 0 ? tvListDetails : tvListDetailsPicture)->setShowGrid(FSettings.gridLines[i]);
    applyPictureSizes();
    applyView(FSettings.view);
}

void TfrmVorelCollection::saveSettings()
{
    if (Settings.IniGeneralUserSettings.isEmpty())
        return;
    FSettings.sortFields = FSortFields;
    FSettings.sortAscFields = FSortAscFields;
    FSettings.sortDescFields = FSortDescFields;
    FSettings.view = dbgList->currentIndex();
    FSettings.pictureSize[0] = PictureSizeCode(1, QSize(tvListDetailsPicture->verticalHeader()->defaultSectionSize(), 0));
    FSettings.pictureSize[1] = PictureSizeCode(2, QSize(0, FCardDetailsDelegate->PictureLines()));
    FSettings.pictureSize[2] = PictureSizeCode(3, QSize(0, FCardPictureDelegate->PictureLines()));
    IniFile ini(Settings.IniGeneralUserSettings);
    SaveCollectionSettings(ini, FSettings);
    ini.UpdateFile();
}
