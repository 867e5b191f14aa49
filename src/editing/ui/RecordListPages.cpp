/*
 * Builds the record editor's pages for keywords and statuses, for holdings, and for purchases and
 * sales. They show the datasets of the RecordEditor through table models, and shared helpers add
 * hidden columns, menus and number formats. Work that depends on column numbers hangs on
 * modelReset, because fields are matched by name each time the dataset is loaded. Choosing a grid
 * row moves the dataset's record along. Adding and editing are passed on as signals, while
 * deletion goes straight to the editor. Money columns get their format from ApplyValueFormats,
 * which has to be called again when the setting changes.
 */
#include "editing/ui/RecordListPages.h"

#include "collection/ui/CollectionViewDelegates.h"
#include "collection/ui/HoldingGridDelegate.h"
#include "collection/ui/OptionalValueDelegate.h"
#include "collection/ui/TradeListDelegate.h"
#include "collection/ui/FormVorelMultiSelectKeywords.h"
#include "database/DataSetTableModel.h"
#include "editing/RecordEditor.h"
#include "collection/TradeSums.h"
#include "framework/DisplayFormat.h"
#include "framework/SharedImages.h"
#include "framework/TarnSettings.h"
#include "framework/TarnTypes.h"
#include "framework/UserPrompt.h"
#include "framework/ui/BandedHeaderView.h"
#include "framework/ui/GridFooter.h"
#include "framework/ui/HeaderTextsWhole.h"
#include "framework/ui/LiveTexts.h"
#include "editing/ui/FormVorelListCondition.h"
#include "editing/ui/FormVorelListPeople.h"
#include "editing/ui/NotePreviewRows.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The object name is more than a label: other code finds the button by it, as
// ConnectRecordListEditors does with "btnKeywordsEdit".
QPushButton *button(QWidget *parent, LiveTexts *texts, const char *name, const char *caption, QLayout *row)
{
    auto *push = texts->New<QPushButton>(parent, caption);
    push->setObjectName(QLatin1String(name));
    row->addWidget(push);
    return push;
}

// Turns a bare view into a grid on the dataset and hands the same view back. The connections keep
// a reference to the dataset, so it must outlive the view.
QTableView *grid(QTableView *view, const char *name, CachedDataSet &dataSet, const QStringList &hidden)
{
    view->setObjectName(QLatin1String(name));
    auto *model = new DataSetTableModel(&dataSet, view);
    view->setModel(model);
    view->setItemDelegate(new OptionalValueDelegate(view));
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    // Visibility is set for the shown columns too, not just the hidden ones, so a column that
    // holds another field after a reload does not stay hidden by mistake. Both counts limit the
    // loop, as model and dataset need not agree on the number of columns.
    QObject::connect(model, &QAbstractItemModel::modelReset, view, [view, model, hidden, &dataSet] {
        for (int column = 0; column < model->columnCount() && column < dataSet.FieldCount(); ++column)
            view->setColumnHidden(column, hidden.contains(dataSet.FieldDef(column).Name));
    });
    // The record follows the chosen row only in browse state; while one is being edited or
    // inserted, the dataset stays on it. Row 0 is record 1, hence the added one.
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, view,
                     [&dataSet](const QModelIndex &current) {
                         if (current.isValid() && dataSet.State() == dsBrowse)
                             dataSet.SetRecNo(current.row() + 1);
                     });
    KeepHeaderTextsWhole(view->horizontalHeader());
    return view;
}

// A money column that shows its value but takes no typing.
class ReadOnlyFormatDelegate : public DisplayFormatDelegate {
public:
    using DisplayFormatDelegate::DisplayFormatDelegate;
    // Without an editor the view cannot start editing the cell, while the inherited number format
    // still applies.
    QWidget *createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const override { return nullptr; }
};

// The context must name the class whose tr() looks the text up; under another name its translation
// would not be found.
const char *const kNoStatuses = QT_TRANSLATE_NOOP("RecordKeywordsStatusPage", "<No records in this group>");

const QString kQuantityFormat = QStringLiteral(",0;-,0");
const QString kSumFormat = QStringLiteral(",0.00##;-,0.00##");

// The grid's context menu.
QAction *menuAction(QTableView *view, LiveTexts *texts, const char *name, const char *caption,
                    const std::function<void()> &run)
{
    // The view builds its context menu from its own actions, in the order they were added, so the
    // order of the calls is the order of the menu.
    auto *action = new QAction(view);
    texts->Text(action, caption);
    action->setObjectName(QLatin1String(name));
    QObject::connect(action, &QAction::triggered, view, run);
    view->setContextMenuPolicy(Qt::ActionsContextMenu);
    view->addAction(action);
    return action;
}

// Number formats of a grid's columns, set again whenever its data set opens.
void formatColumns(QTableView *view, CachedDataSet &dataSet, DisplayFormatDelegate *money,
                   const QStringList &moneyFields, DisplayFormatDelegate *quantity, const QStringList &quantityFields)
{
    // Column delegates go by number, so the fields are looked up again at each reset, and one the
    // dataset lacks is passed over. The field lists are captured by value because the arguments
    // are gone when the signal arrives; the dataset is held by reference and must live on.
    QObject::connect(view->model(), &QAbstractItemModel::modelReset, view,
                     [=, &dataSet] {
                         for (const QString &field : moneyFields)
                             if (const int column = dataSet.FieldIndex(field); column >= 0)
                                 view->setItemDelegateForColumn(column, money);
                         for (const QString &field : quantityFields)
                             if (const int column = dataSet.FieldIndex(field); column >= 0)
                                 view->setItemDelegateForColumn(column, quantity);
                     });
}

double columnSum(const CachedDataSet &dataSet, const QString &field)
{
    // Adds up by row number instead of stepping through the records. A missing field or an empty
    // dataset gives 0, and a null value adds 0.
    const int column = dataSet.FieldIndex(field);
    double sum = 0;
    if (column >= 0)
        for (int row = 0; row < dataSet.RecordCount(); ++row)
            sum += dataSet.ValueAt(row, column).toDouble();
    return sum;
}

}

RecordKeywordsStatusPage::RecordKeywordsStatusPage(RecordEditor &editor, QWidget *parent)
    : QWidget(parent), FEditor(editor)
{
    setObjectName(QStringLiteral("tsKeywordsStatus"));
    auto *layout = new QHBoxLayout(this);
    auto *texts = new LiveTexts(this);
    auto *keywordsSide = new QVBoxLayout;
    auto *keywords = new QListView(this);
    keywords->setObjectName(QStringLiteral("tvKeywords"));
    keywords->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FKeywords = new DataSetTableModel(&editor.tabKeywordsAlready, keywords);
    keywords->setModel(FKeywords);
    keywordsSide->addWidget(keywords);
    auto *buttons = new QHBoxLayout;
    connect(button(this, texts, "btnKeywordsAdd", QT_TR_NOOP("Tag Keywords"), buttons), &QPushButton::clicked, this,
            &RecordKeywordsStatusPage::TagKeywords);
    connect(button(this, texts, "btnKeywordsRemove", QT_TR_NOOP("Remove Keyword"), buttons), &QPushButton::clicked, this, [this, keywords] {
        // Unlike the grids, this list does not move the record when its selection changes, so the
        // record is set here, just before the removal that relies on it.
        if (keywords->currentIndex().isValid())
            FEditor.tabKeywordsAlready.SetRecNo(keywords->currentIndex().row() + 1);
        FEditor.RemoveKeyword();
    });
    // The click is not connected on this page; ConnectRecordListEditors finds the button by its
    // name and attaches the keyword editor.
    button(this, texts, "btnKeywordsEdit", QT_TR_NOOP("Edit Keywords"), buttons);
    keywordsSide->addLayout(buttons);
    layout->addLayout(keywordsSide, 1);

    FStatuses = new QTreeWidget(this);
    FStatuses->setObjectName(QStringLiteral("tvStatus"));
    FStatuses->setHeaderHidden(true);
    connect(FStatuses, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item) {
        // Only items for real statuses carry a row number. Group headings and the line for an
        // empty group have none, so a change of their text is not taken for a tick.
        const QVariant row = item->data(0, Qt::UserRole);
        if (FFilling || !row.isValid())
            return;
        FEditor.TickStatus(row.toInt(), item->checkState(0) == Qt::Checked);
    });
    layout->addWidget(FStatuses, 1);
    // Names of groups and statuses come from the data and are left alone. The child items without
    // a row number are the lines for empty groups, and only these hold text to translate.
    texts->Add([this] {
        for (int group = 0; group < FStatuses->topLevelItemCount(); ++group)
            for (int row = 0; row < FStatuses->topLevelItem(group)->childCount(); ++row)
                if (QTreeWidgetItem *item = FStatuses->topLevelItem(group)->child(row); !item->data(0, Qt::UserRole).isValid())
                    item->setText(0, tr(kNoStatuses));
    });
}

const TImageList &RecordKeywordsStatusPage::statusMarks()
{
    // Filled at the first call and shared by all pages from then on.
    static const TImageList marks = [] {
        TImageList list(QSize(16, 16));
        SharedImages::FillStatusColors(list);
        return list;
    }();
    return marks;
}

void RecordKeywordsStatusPage::TagKeywords()
{
    // The dialog gets the address of this list, so the list is declared outside the block and
    // lives longer than the dialog.
    const QStringList linked = LinkedKeywordIds(FEditor.tabKeywordsAlready);
    try {
        TfrmVorelMultiSelectKeywords dialog(FEditor.Connection(), &linked, 0, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        CachedDataSet &keywords = dialog.FSelection.tabKeywords;
        QList<KeywordChoice> chosen;
        // Locate moves the dialog's dataset to the id, so that the name can be read from its
        // current record; an id not found there is left out. The dataset belongs to the dialog, so
        // the names have to be copied before it goes.
        for (qint64 id : dialog.Choice().Ticked)
            if (keywords.Locate(QStringLiteral("ID"), {id}))
                chosen << KeywordChoice{id, keywords.Value(QStringLiteral("NAME")).toString()};
        FEditor.ChooseKeywords(chosen);
    } catch (const EError &error) {
        UserPrompt::current().showError(error.message());
    }
    // Reached after a choice and after an error alike; a cancelled dialog has returned before.
    Refresh();
}

void RecordKeywordsStatusPage::Refresh()
{
    // The list shows a single column of its model, which is pointed at the name here and not in
    // the constructor, since the field can be looked up only when the dataset has it.
    const int nameColumn = FEditor.tabKeywordsAlready.FieldIndex(QStringLiteral("KEY_NAME"));
    if (auto *view = findChild<QListView *>(QStringLiteral("tvKeywords")); view && nameColumn >= 0)
        view->setModelColumn(nameColumn);

    // Setting check states below sends itemChanged. Without this flag each of them would reach
    // TickStatus as if the user had ticked the box.
    FFilling = true;
    FStatuses->clear();
    const CachedDataSet &groups = FEditor.tabStatusGroup;
    const CachedDataSet &statuses = FEditor.tabStatusList;
    const auto at = [](const CachedDataSet &set, int row, const char *field) {
        return set.ValueAt(row, set.FieldIndex(QLatin1String(field)));
    };
    for (int group = 0; group < groups.RecordCount(); ++group) {
        auto *groupItem = new QTreeWidgetItem(FStatuses, {at(groups, group, "NAME").toString()});
        // All statuses are gone through for each group, which keeps them in dataset order within
        // it. A status whose GROUP_ID fits no group does not appear.
        for (int row = 0; row < statuses.RecordCount(); ++row) {
            if (!CachedDataSet::ValuesEqual(at(statuses, row, "GROUP_ID"), at(groups, group, "ID")))
                continue;
            auto *item = new QTreeWidgetItem(groupItem, {at(statuses, row, "NAME").toString()});
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, at(statuses, row, "CHECKED").toInt() == 1 ? Qt::Checked : Qt::Unchecked);
            // This is the row in the whole status list, not the place within the group: if a
            // group's first status is in row 4, the item is child 0 but carries 4, and that is
            // what TickStatus receives. The number holds only until the list changes, after which
            // the tree must be filled again.
            item->setData(0, Qt::UserRole, row);
            // Index 0 is a colour like the others, and toInt would turn a null into 0 too, so null
            // is mapped to -1 first and gets no icon.
            const int colour = at(statuses, row, "COLOR_INDEX").isNull() ? -1 : at(statuses, row, "COLOR_INDEX").toInt();
            if (colour >= 0)
                item->setIcon(0, statusMarks().Icon(colour));
        }
        // No row number is set here, which is how the tick handler and the text update recognise
        // this line.
        if (groupItem->childCount() == 0)
            new QTreeWidgetItem(groupItem, {tr(kNoStatuses)});
    }
    FStatuses->expandAll();
    FFilling = false;
}

RecordQuantitiesPage::RecordQuantitiesPage(RecordEditor &editor, TDMVorelList &lists, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tsQuantities"));
    auto *layout = new QVBoxLayout(this);
    auto *texts = new LiveTexts(this);
    CachedDataSet &list = editor.cdsQuantitesShow();
    tvQuantites = grid(new NotePreviewGrid(list, this), "tvQuantites", list,
                       {QStringLiteral("ID"), QStringLiteral("POS"), QStringLiteral("CON_ID"), QStringLiteral("GUM_CON_ID"),
                        QStringLiteral("CHANGED"), QStringLiteral("NOTE")});
    // Takes the place of the general delegate set by grid(). The money and quantity columns get
    // column delegates further down, and those win over this one.
    tvQuantites->setItemDelegate(new HoldingGridDelegate(list, &lists, tvQuantites));
    auto *header = new BandedHeaderView(tvQuantites);
    header->setObjectName(QStringLiteral("tvQuantitesHeader"));
    tvQuantites->setHorizontalHeader(header);
    // The cast holds because grid() gives its view a DataSetTableModel; if that changes, this line
    // has to change as well.
    auto *model = static_cast<DataSetTableModel *>(tvQuantites->model());
    const std::pair<const char *, const char *> captions[]{
        {"LETTER", QT_TR_NOOP("Letter")},
        {"CONDITION", QT_TR_NOOP("Condition")},
        {"GUM_CONDITION", QT_TR_NOOP("Gum Condition")},
        {"STAMP_TYPE", QT_TR_NOOP("Type")},
        {"QUANTITY_HAVE", QT_TR_NOOP("Quantity")},
        {"QUANTITY_WISH", QT_TR_NOOP("Quantity")},
        {"QUANTITY_TRADE", QT_TR_NOOP("Quantity")},
        {"QUANTITY_SELL", QT_TR_NOOP("Quantity")},
        {"VALUE_SELL", QT_TR_NOOP("Value")},
        {"VALUE_PRICE", QT_TR_NOOP("Price")},
        {"VALUE_ESTIMATE_VALUE", QT_TR_NOOP("Est.Value")},
        {"VALUE_CATALOG", QT_TR_NOOP("Value")},
        {"VALUE_CATALOG_2", QT_TR_NOOP("Value 2")},
        {"FDC", QT_TR_NOOP("FDC")},
        {"POSTMARK", QT_TR_NOOP("Postmark")},
        {"POSTMARK_CITY", QT_TR_NOOP("City")},
        {"POSTMARK_DATE", QT_TR_NOOP("Date")},
        {"LOCATION_ALBUM", QT_TR_NOOP("Album")},
        {"LOCATION_ALBUM_PAGE", QT_TR_NOOP("Album (Page)")},
        {"LOCATION1", QT_TR_NOOP("Location")}};
    // The lambda keeps its own copy of the array, so it does not depend on a local of the
    // constructor.
    texts->Add([model, captions] {
        for (const auto &[field, caption] : captions)
            model->SetCaption(QLatin1String(field), tr(caption));
    });
    // The position in this list is the band's number: "Condition" is 0, "Have" is 1 and "Album" is
    // 8. The caption update below counts on the same order.
    const QList<std::pair<const char *, QStringList>> bands{
        {QT_TR_NOOP("Condition"), {"LETTER", "CONDITION", "GUM_CONDITION", "STAMP_TYPE"}},
        {QT_TR_NOOP("Have"), {"QUANTITY_HAVE"}},
        {QT_TR_NOOP("Wish"), {"QUANTITY_WISH"}},
        {QT_TR_NOOP("Trade"), {"QUANTITY_TRADE"}},
        {QT_TR_NOOP("Sell"), {"QUANTITY_SELL", "VALUE_SELL"}},
        {QT_TR_NOOP("Value"), {"VALUE_PRICE", "VALUE_ESTIMATE_VALUE"}},
        {QT_TR_NOOP("Catalog"), {"VALUE_CATALOG", "VALUE_CATALOG_2"}},
        {QT_TR_NOOP("Postmark"), {"FDC", "POSTMARK", "POSTMARK_CITY", "POSTMARK_DATE"}},
        {QT_TR_NOOP("Album"), {"LOCATION_ALBUM", "LOCATION_ALBUM_PAGE", "LOCATION1"}}};
    // A reset of the model puts the columns back in field order.
    connect(model, &QAbstractItemModel::modelReset, header, [header, bands, &list] {
        // A field the list lacks is left out of its band, but a band left with no columns is still
        // added. Dropping it would shift the numbers of those after it, and SetBandCaption would
        // then label the wrong bands.
        QList<BandedHeaderView::Band> resolved;
        for (const auto &[caption, fields] : bands) {
            BandedHeaderView::Band band{tr(caption), {}};
            for (const QString &field : fields)
                if (const int column = list.FieldIndex(field); column >= 0)
                    band.columns << column;
            resolved << band;
        }
        header->SetBands(resolved);
    });
    // Changes the captions alone; the columns of the bands stay as the last reset set them.
    texts->Add([header, bands] {
        for (int band = 0; band < bands.size(); ++band)
            header->SetBandCaption(band, tr(bands.at(band).first));
    });
    // Kept as a member because its format follows a setting and is changed later; the quantity
    // format is fixed and set once.
    FMoney = new DisplayFormatDelegate(this);
    auto *quantity = new DisplayFormatDelegate(this);
    quantity->SetFormat(kQuantityFormat);
    formatColumns(tvQuantites, list, FMoney,
                  {"VALUE_SELL", "VALUE_PRICE", "VALUE_ESTIMATE_VALUE", "VALUE_CATALOG", "VALUE_CATALOG_2"}, quantity,
                  {"QUANTITY_HAVE", "QUANTITY_WISH", "QUANTITY_TRADE", "QUANTITY_SELL"});
    layout->addWidget(tvQuantites);
    menuAction(tvQuantites, texts, "acnQuantitesAdd", QT_TR_NOOP("Add"), [this] { emit AddRequested(); });
    menuAction(tvQuantites, texts, "acnQuantitesEdit", QT_TR_NOOP("Edit"), [this] { emit EditRequested(); });
    menuAction(tvQuantites, texts, "acnQuantitesDelete", QT_TR_NOOP("Delete"), [&editor] { editor.DeleteHolding(); });
    // The handler is empty on purpose: ConnectRecordListEditors finds this action by name and
    // attaches the dialog. The name must therefore stay spelled as it is in both places.
    menuAction(tvQuantites, texts, "acnQuantitesCutomize", QT_TR_NOOP("Customize Quantities"), [] {});
    // The number tells the receiver which grid is meant: 1 for the holdings, while the trades page
    // sends 2 for purchases and 3 for sales.
    menuAction(tvQuantites, texts, "acnQuantitesDefault", QT_TR_NOOP("Restore Defaults"), [this] { emit RestoreDefaultsRequested(1); });

    auto *buttons = new QHBoxLayout;
    connect(button(this, texts, "btnQuantitesAdd", QT_TR_NOOP("Add"), buttons), &QPushButton::clicked, this,
            &RecordQuantitiesPage::AddRequested);
    connect(button(this, texts, "btnQuantitesEdit", QT_TR_NOOP("Edit"), buttons), &QPushButton::clicked, this,
            &RecordQuantitiesPage::EditRequested);
    connect(button(this, texts, "btnQuantitesDelete", QT_TR_NOOP("Delete"), buttons), &QPushButton::clicked, this,
            [&editor] { editor.DeleteHolding(); });
    chkQuantitesChangeStatuses = texts->New<QCheckBox>(this, QT_TR_NOOP("Change statuses depending on quantities"));
    chkQuantitesChangeStatuses->setObjectName(QStringLiteral("chkQuantitesChangeStatuses"));
    // The signal also comes when code changes the box, so setting it from outside reaches the
    // editor as well. Switching on applies the rule at once; switching off leaves the statuses as
    // they are.
    connect(chkQuantitesChangeStatuses, &QCheckBox::toggled, this, [&editor](bool on) {
        editor.QuantitesChangeStatuses = on;
        if (on)
            editor.SetStatusesFromQuantities();
    });
    buttons->addStretch();
    buttons->addWidget(chkQuantitesChangeStatuses);
    layout->addLayout(buttons);
}

void RecordQuantitiesPage::ApplyValueFormats()
{
    // A new format changes no data, so the model sends no signal and the repaint has to be asked
    // for.
    FMoney->SetFormat(Settings.DisplayFormatShow);
    tvQuantites->viewport()->update();
}

RecordTradesPage::RecordTradesPage(RecordEditor &editor, TDMVorelon &vorelon, TDMVorelList &lists, QWidget *parent)
    : QWidget(parent), FEditor(editor)
{
    setObjectName(QStringLiteral("tsPurchasesSales"));
    auto *layout = new QVBoxLayout(this);
    auto *texts = new LiveTexts(this);
    const QStringList hidden{QStringLiteral("ID"), QStringLiteral("UNIQUE_GUID"), QStringLiteral("COL_ID"),
                             QStringLiteral("SYNC")};
    // The first pass builds the purchases and the second the sales. The prefix picks the fields,
    // such as PURCHASE_DATE or SALE_DATE. The reference names a member of the editor, so the
    // lambdas that capture it stay valid after the pass ends, as long as the editor lives.
    for (bool purchase : {true, false}) {
        CachedDataSet &trade = purchase ? editor.tabPurchases : editor.tabSales;
        const QString prefix = purchase ? QStringLiteral("PURCHASE") : QStringLiteral("SALE");
        QTableView *view = grid(new QTableView(this), purchase ? "tvPurchased" : "tvSales", trade, hidden);
        (purchase ? tvPurchased : tvSales) = view;
        // Each grid its own delegates: a view takes every commit of a delegate it uses.
        auto *money = new DisplayFormatDelegate(view);
        auto *sums = new ReadOnlyFormatDelegate(view);
        auto *quantity = new DisplayFormatDelegate(view);
        quantity->SetFormat(kQuantityFormat);
        // Both follow the setting, so two passes leave four delegates here for ApplyValueFormats
        // to update.
        FMoney << money << sums;
        formatColumns(view, trade, money, {prefix + QStringLiteral("_VALUE")}, quantity,
                      {prefix + QStringLiteral("_QUANTITY")});
        // A second call because one call takes a single money delegate, and the sum column needs
        // the one without typing. The quantity field was already given in the call before, so the
        // list is empty here.
        formatColumns(view, trade, sums, {prefix + QStringLiteral("_SUM")}, quantity, {});
        auto *model = static_cast<DataSetTableModel *>(view->model());
        const std::pair<QString, const char *> captions[]{
            {prefix + QStringLiteral("_DATE"), QT_TR_NOOP("Date")},
            {prefix + QStringLiteral("_QUANTITY"), QT_TR_NOOP("Quantity")},
            {prefix + QStringLiteral("_VALUE"), QT_TR_NOOP("Value")},
            {prefix + QStringLiteral("_SUM"), QT_TR_NOOP("Sum")},
            {QStringLiteral("CON_ID"), QT_TR_NOOP("Condition")},
            {QStringLiteral("PEO_ID"), purchase ? QT_TR_NOOP("Purchased From") : QT_TR_NOOP("Sold To")},
            {QStringLiteral("NOTE"), QT_TR_NOOP("Note")}};
        texts->Add([model, captions] {
            for (const auto &[field, caption] : captions)
                model->SetCaption(field, tr(caption));
        });
        // The first function opens the list of people and the second that of conditions, each as a
        // modal dialog over this page. They hold references to both data modules, which must
        // outlive the page.
        AttachTradeListColumns(
            view, &lists,
            [this, &vorelon, &lists] {
                TfrmVorelListPeople editor(vorelon, lists, this);
                editor.exec();
            },
            [this, &vorelon, &lists] {
                TfrmVorelListCondition editor(vorelon, lists, this);
                editor.exec();
            });
        layout->addWidget(view);
        auto *footer = new GridFooter(view, this);
        footer->setObjectName(view->objectName() + QStringLiteral("Footer"));
        (purchase ? FPurchaseFooter : FSaleFooter) = footer;
        layout->addWidget(footer);
        const QString name = purchase ? QStringLiteral("acnPurchase") : QStringLiteral("acnSale");
        // The characters from qPrintable last only until the end of the statement, which is enough
        // because menuAction turns them into the object name at once. The names come out as
        // "acnPurchaseAdd" and "acnSaleAdd".
        menuAction(view, texts, qPrintable(name + QStringLiteral("Add")), QT_TR_NOOP("Add"), [this, purchase] { emit AddRequested(purchase); });
        menuAction(view, texts, qPrintable(name + QStringLiteral("Edit")), QT_TR_NOOP("Edit"),
                   [this, purchase] { emit EditRequested(purchase); });
        menuAction(view, texts, qPrintable(name + QStringLiteral("Delete")), QT_TR_NOOP("Delete"),
                   [this, &trade] { FEditor.DeleteTrade(trade); });
        menuAction(view, texts, qPrintable(name + QStringLiteral("Default")), QT_TR_NOOP("Restore Defaults"),
                   [this, purchase] { emit RestoreDefaultsRequested(purchase ? 2 : 3); });
        auto *buttons = new QHBoxLayout;
        connect(button(this, texts, purchase ? "btnPurchaseAdd" : "btnSaleAdd", QT_TR_NOOP("Add"), buttons), &QPushButton::clicked,
                this, [this, purchase] { emit AddRequested(purchase); });
        connect(button(this, texts, purchase ? "btnPurchaseEdit" : "btnSaleEdit", QT_TR_NOOP("Edit"), buttons), &QPushButton::clicked,
                this, [this, purchase] { emit EditRequested(purchase); });
        connect(button(this, texts, purchase ? "btnPurchaseDelete" : "btnSaleDelete", QT_TR_NOOP("Delete"), buttons),
                &QPushButton::clicked, this, [this, &trade] { FEditor.DeleteTrade(trade); });
        buttons->addStretch();
        layout->addLayout(buttons);
    }
    auto *totals = new QFormLayout;
    // The order must match the array of values in ShowTotals, which fills these boxes by position:
    // the third box, "edtBalance", takes the third value.
    for (const auto &[name, caption] :
         {std::pair{"edtPurchaseSum", QT_TR_NOOP("Purchase Value (SUM):")}, std::pair{"edtSaleSum", QT_TR_NOOP("Sale Value (SUM):")},
          std::pair{"edtBalance", QT_TR_NOOP("SUM:")}, std::pair{"edtPurchaseAverage", QT_TR_NOOP("Purchase Value:")},
          std::pair{"edtSaleAverage", QT_TR_NOOP("Sale Value:")}}) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        edit->setReadOnly(true);
        totals->addRow(texts->New<QLabel>(this, caption), edit);
        FTotals << edit;
    }
    layout->addLayout(totals);
}

void RecordTradesPage::ApplyValueFormats()
{
    // as_const keeps the loop from detaching the shared list and so copying it.
    for (DisplayFormatDelegate *money : std::as_const(FMoney))
        money->SetFormat(Settings.DisplayFormatShow);
    tvPurchased->viewport()->update();
    tvSales->viewport()->update();
    // Cells are formatted as they are painted, but the total boxes and footers hold finished text
    // and must be written again.
    ShowTotals();
}

void RecordTradesPage::ShowTotals()
{
    // The results are computed from the datasets at each call and nothing here listens for
    // changes, so the method has to be called again when trades are added, edited or deleted.
    const TradeTotals totals = ComputeTradeTotals(FEditor.tabPurchases, FEditor.tabSales);
    const double values[] = {totals.purchaseSum, totals.saleSum, totals.balance, totals.purchaseAverage,
                             totals.saleAverage};
    for (int i = 0; i < FTotals.size(); ++i)
        FTotals.at(i)->setText(FormatDisplayValue(values[i], Settings.DisplayFormatShow, locale()));
    // The tuples hold the address of each dataset, so the loop reads the editor's own data and
    // makes no copy.
    for (const auto &[trade, prefix, footer] :
         {std::tuple{&FEditor.tabPurchases, QStringLiteral("PURCHASE"), FPurchaseFooter},
          std::tuple{&FEditor.tabSales, QStringLiteral("SALE"), FSaleFooter}}) {
        // Cleared before the check, so that a closed dataset does not leave old sums standing.
        footer->Clear();
        if (!trade->Active())
            continue;
        const QString sum = prefix + QStringLiteral("_SUM");
        const QString quantity = prefix + QStringLiteral("_QUANTITY");
        // The footers use fixed formats, unlike the boxes above, which follow the setting. Two
        // purchases with sums of 12.5 and 7.5 put 20 under the sum column.
        footer->SetText(trade->FieldIndex(sum), FormatDisplayValue(columnSum(*trade, sum), kSumFormat, locale()));
        footer->SetText(trade->FieldIndex(quantity),
                        FormatDisplayValue(columnSum(*trade, quantity), kQuantityFormat, locale()));
    }
}
