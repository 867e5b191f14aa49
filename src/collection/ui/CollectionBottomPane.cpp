/*
 * Lays out five tab pages whose grids read the caller's data sets through table models, and keeps
 * captions, number formats and visible columns in step with those sets. The constructor makes the
 * models first, then the pages that show them, and calls Retranslate last, when the widgets it
 * writes to exist. A model reset makes a grid choose its columns or delegates again, while labels
 * and totals are plain texts written by the Show methods. Money texts share FMoneyFormat, which
 * SetMoneyFormat also hands to the delegates.
 */
#include "collection/ui/CollectionBottomPane.h"

#include "collection/BrowserQuantitiesView.h"
#include "collection/CollectionDetailRows.h"
#include "collection/CumulativeSums.h"
#include "collection/RecordDetailSets.h"
#include "collection/ui/CollectionViewDelegates.h"
#include "database/DataSetTableModel.h"
#include "framework/DisplayFormat.h"
#include "framework/ui/HeaderTextsWhole.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

// Looks texts up in the TfrmVorelCollection translation context instead of one named after the
// pane's class. QT_TRANSLATE_NOOP marks the grid captions with the same context, so Text::tr finds
// them; with another name here they would stay untranslated.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(TfrmVorelCollection)
};

// In force from construction until SetMoneyFormat gets a format, and again whenever it gets an
// empty one.
const QString DefaultMoneyFormat = QStringLiteral(",0.00##;-,0.00##");

QTableView *NewGrid(const char *name, DataSetTableModel *model, QWidget *parent)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(QLatin1String(name));
    // The model is set here, so a caller that connects to the model's signals later has its slot
    // run after the view has handled the same signal itself.
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // A hidden vertical header still sets the row height: with a font 14 pixels high a row is 20
    // pixels.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->verticalHeader()->hide();
    return grid;
}

// The captions of the holdings, purchase and sale grids; the columns not
// named here are the rows' keys and marks, which the grids do not show.
const QList<QPair<const char *, const char *>> &GridCaptions()
{
    // Pairs of field name and untranslated caption, with two uses: Retranslate translates the
    // captions anew for the current language, and ShowCaptionedColumns shows a column because its
    // field is listed here. Adding a field therefore also makes it visible in whichever of the
    // three grids has it.
    static const QList<QPair<const char *, const char *>> captions{
        {"LETTER", QT_TRANSLATE_NOOP("TfrmVorelCollection", "Letter")},
        {"CONDITION", QT_TRANSLATE_NOOP("TfrmVorelCollection", "Condition")},
        {"GUM_CONDITION", QT_TRANSLATE_NOOP("TfrmVorelCollection", "Gum Condition")},
        {"STAMP_TYPE", QT_TRANSLATE_NOOP("TfrmVorelCollection", "Type")},
        {"QUANTITY_HAVE", QT_TRANSLATE_NOOP("TfrmVorelCollection", "Have")},
        {"QUANTITY_WISH", QT_TRANSLATE_NOOP("TfrmVorelCollection", "Wish")},
        {"QUANTITY_TRADE", QT_TRANSLATE_NOOP("TfrmVorelCollection", "Trade")},
        {"QUANTITY_SELL", QT_TRANSLATE_NOOP("TfrmVorelCollection", "Sell")},
        {"VALUE_SELL", QT_TRANSLATE_NOOP("TfrmVorelCollection", "Sell Value")},
        {"VALUE_CATALOG", QT_TRANSLATE_NOOP("TfrmVorelCollection", "Catalog Value")},
        {"VALUE_CATALOG_2", QT_TRANSLATE_NOOP("TfrmVorelCollection", "Catalog 2 Value")},
        {"FDC", QT_TRANSLATE_NOOP("TfrmVorelCollection", "FDC")},
        {"POSTMARK", QT_TRANSLATE_NOOP("TfrmVorelCollection", "Postmark")},
        {"POSTMARK_CITY", QT_TRANSLATE_NOOP("TfrmVorelCollection", "Postmark City")},
        {"POSTMARK_DATE", QT_TRANSLATE_NOOP("TfrmVorelCollection", "Postmark Date")},
        {"LOCATION_ALBUM", QT_TRANSLATE_NOOP("TfrmVorelCollection", "Album")},
        {"LOCATION_ALBUM_PAGE", QT_TRANSLATE_NOOP("TfrmVorelCollection", "Album Page")},
        {"LOCATION1", QT_TRANSLATE_NOOP("TfrmVorelCollection", "Location")},
        {"VALUE_PRICE", QT_TRANSLATE_NOOP("TfrmVorelCollection", "Price")},
        {"VALUE_ESTIMATE_VALUE", QT_TRANSLATE_NOOP("TfrmVorelCollection", "Estimated Value")},
        {"PURCHASE_DATE", QT_TRANSLATE_NOOP("TfrmVorelCollection", "Date")},
        {"PURCHASE_QUANTITY", QT_TRANSLATE_NOOP("TfrmVorelCollection", "Quantity")},
        {"PURCHASE_VALUE", QT_TRANSLATE_NOOP("TfrmVorelCollection", "Value")},
        {"PURCHASE_SUM", QT_TRANSLATE_NOOP("TfrmVorelCollection", "Sum")},
        {"SALE_DATE", QT_TRANSLATE_NOOP("TfrmVorelCollection", "Date")},
        {"SALE_QUANTITY", QT_TRANSLATE_NOOP("TfrmVorelCollection", "Quantity")},
        {"SALE_VALUE", QT_TRANSLATE_NOOP("TfrmVorelCollection", "Value")},
        {"SALE_SUM", QT_TRANSLATE_NOOP("TfrmVorelCollection", "Sum")},
        {"NOTE", QT_TRANSLATE_NOOP("TfrmVorelCollection", "Note")}};
    return captions;
}

// The key columns only the purchase and sale grids show, by the names of
// their list rows; the holdings carry the same keys beside their names.
const char *const TradeKeyColumns[] = {"PEO_ID", "CON_ID"};

// Shows only the grid's columns whose field names `shown` takes.
void ShowColumnsWhere(QTableView *grid, const DataSetTableModel *model,
                      const std::function<bool(const QString &)> &shown)
{
    // A model column has the same number as its field in the data set, so FieldDef can be asked
    // with it directly. Columns are set both ways, shown as well as hidden, because earlier rows
    // may have left another field's column hidden at that place.
    for (int column = 0; column < model->columnCount(); ++column)
        grid->setColumnHidden(column, !shown(model->DataSet()->FieldDef(column).Name));
}

// Shows only the captioned columns of the grid's current rows.
void ShowCaptionedColumns(QTableView *grid, const DataSetTableModel *model, bool trade)
{
    // Names are compared exactly. NOTE is listed above and shows wherever a grid has it; PEO_ID
    // stands in TradeKeyColumns alone, so it shows with trade set and stays hidden in the
    // holdings; a name in neither list is hidden.
    ShowColumnsWhere(grid, model, [trade](const QString &name) {
        bool captioned = false;
        for (const auto &[field, caption] : GridCaptions())
            captioned = captioned || name == QLatin1String(field);
        for (const char *field : TradeKeyColumns)
            captioned = captioned || (trade && name == QLatin1String(field));
        return captioned;
    });
}

// The linked series grid shows each record's picture and name; its other
// columns are the keys and the values the labels beside it show.
const char *const SeriesGridColumns[] = {"IMAGE", "NAME_YEAR"};

// Paired by position with the labels seriesPage makes: label 0 (labName) shows NAME and label 6
// (labCatalogNo) shows CATALOG_NUMBER. A field added, removed or moved here needs the same change
// in the names there, or ShowLinkedSeriesDetails reads a wrong or absent entry.
const char *const SeriesColumns[] = {"NAME", "DENOMINATION", "MICHEL_NUMBER", "STANLEY_GIBBONS_NUMBER",
                                     "SCOTT_NUMBER", "YVERT_ET_TELLIER_NUMBER", "CATALOG_NUMBER"};

}

CollectionBottomPane::CollectionBottomPane(RecordDetailSets &sets, BrowserQuantitiesView &quantities,
                                           CachedDataSet &cumulative, CachedDataSet &cumulativeTotal, QWidget *parent)
    : QWidget(parent), FSets(sets), FCumulativeTotal(cumulativeTotal)
{
    setObjectName(QStringLiteral("panBottomDetail"));
    // The models have to exist before the pages, since NewGrid hands them to the views. They refer
    // to the caller's data sets, which must therefore live as long as the pane.
    FSeriesModel = new DataSetTableModel(&sets.tabSeries, this);
    FSeriesModel->SetPictureFields({QStringLiteral("IMAGE")});
    FQuantitiesModel = new DataSetTableModel(&quantities.cdsQuantitesShow, this);
    FPurchasesModel = new DataSetTableModel(&sets.tabPurchases, this);
    FSalesModel = new DataSetTableModel(&sets.tabSales, this);
    FCumulativeModel = new DataSetTableModel(&cumulative, this);
    // Serves the money columns of the cumulative grid; the trade grids get delegates of their own
    // below.
    FMoneyDelegate = new DisplayFormatDelegate(this);
    FMoneyDelegate->SetFormat(DefaultMoneyFormat);
    FMoneyFormat = DefaultMoneyFormat;

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PC2 = new QTabWidget(this);
    PC2->setObjectName(QStringLiteral("PC2"));
    // The tabs are added in the order of the Page enum, whose values Retranslate uses as tab
    // indices to set the titles left empty here.
    PC2->addTab(seriesPage(), QString());
    PC2->addTab(quantitiesPage(), QString());
    // tradePage fills the grid pointer through a reference, so dbgPurchased and dbgSales are set
    // before the loop below reads them.
    PC2->addTab(tradePage(dbgPurchased, "dbgPurchased", 0), QString());
    PC2->addTab(tradePage(dbgSales, "dbgSales", 1), QString());
    PC2->addTab(cumulativePage(), QString());
    layout->addWidget(PC2);
    for (const auto &[grid, model] : {std::pair{dbgQuantites, FQuantitiesModel}, {dbgPurchased, FPurchasesModel},
                                      {dbgSales, FSalesModel}}) {
        // Stays null for the holdings grid, whose column delegates the lambda below leaves alone.
        DisplayFormatDelegate *money = nullptr;
        if (model != FQuantitiesModel) {
            money = new DisplayFormatDelegate(grid);
            money->SetFormat(FMoneyFormat);
            FTradeMoneyDelegates << money;
        }
        // The pointers are copied into the lambda, since it outlives this turn of the loop and
        // runs again at the signals connected below.
        const auto hide = [grid = grid, model = model, money, this] {
            ShowCaptionedColumns(grid, model, model != FQuantitiesModel);
            // The trade grids' money columns show in the currency format the
            // totals use; the holdings grid has its editing delegate.
            for (int column = 0; model != FQuantitiesModel && column < model->columnCount(); ++column) {
                const QString name = model->DataSet()->FieldDef(column).Name;
                // PURCHASE_VALUE and SALE_SUM match by their endings and get the money format;
                // PURCHASE_QUANTITY does not. Passing null for the other columns takes away a
                // delegate that an earlier column order left at that position.
                const bool amount = name.endsWith(QLatin1String("_VALUE")) || name.endsWith(QLatin1String("_SUM"));
                grid->setItemDelegateForColumn(column, amount ? money : nullptr);
            }
        };
        // However the rows came (a reset, or columns added to an open set),
        // only the captioned columns show.
        connect(model, &QAbstractItemModel::modelReset, grid, hide);
        connect(model, &QAbstractItemModel::columnsInserted, grid, hide);
        connect(model, &QAbstractItemModel::layoutChanged, grid, hide);
        // Runs once by hand, because no signal will announce the columns a model already has.
        hide();
    }
    // Comes last: it writes to the tabs, check boxes, captions and combo box that the page methods
    // have created, and fills the combo box for the first time.
    Retranslate();
}

QWidget *CollectionBottomPane::seriesPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QHBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    dbgSeries = NewGrid("dbgSeries", FSeriesModel, page);
    // The labels scroll in a low pane, so the button under them keeps its height.
    auto *details = new QScrollArea(page);
    details->setFrameShape(QFrame::NoFrame);
    details->setWidgetResizable(true);
    details->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    details->viewport()->setAutoFillBackground(false);
    auto *texts = new QWidget(details);
    auto *labels = new QVBoxLayout(texts);
    labels->setContentsMargins(0, 0, 0, 0);
    const char *const names[] = {"labName", "labDenomination", "labMichelNo", "labStanleyNo",
                                 "labScottNo", "labYvertTellier", "labCatalogNo"};
    for (const char *name : names) {
        auto *label = new QLabel(texts);
        label->setObjectName(QLatin1String(name));
        // The labels show record values, and plain text keeps characters such as angle brackets
        // from being read as rich text.
        label->setTextFormat(Qt::PlainText);
        labels->addWidget(label);
        FSeriesLabels << label;
    }
    labels->addStretch();
    details->setWidget(texts);
    // QScrollArea::setWidget switches the widget's background filling on, so it is switched off
    // after that call, not before. Together with the viewport's setting this lets the page's own
    // background show through.
    texts->setAutoFillBackground(false);
    btnGotoLinkedStamp = new QToolButton(page);
    btnGotoLinkedStamp->setObjectName(QStringLiteral("btnGotoLinkedStamp"));
    btnGotoLinkedStamp->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto *column = new QVBoxLayout;
    column->addWidget(details, 1);
    column->addWidget(btnGotoLinkedStamp);
    layout->addWidget(dbgSeries, 3);
    layout->addLayout(column, 1);
    // A reset can bring other columns and another current row, so the grid's columns are chosen
    // again and the labels are filled from the row the data set then stands on.
    connect(FSeriesModel, &QAbstractItemModel::modelReset, this, [this] {
        ShowColumnsWhere(dbgSeries, FSeriesModel, [](const QString &name) {
            return std::any_of(std::begin(SeriesGridColumns), std::end(SeriesGridColumns),
                               [&name](const char *field) { return name == QLatin1String(field); });
        });
        ShowLinkedSeriesDetails(false);
    });
    KeepHeaderTextsWhole(dbgSeries->horizontalHeader());
    // The name takes the room the picture leaves, so a long name is not cut.
    dbgSeries->horizontalHeader()->setStretchLastSection(true);
    return page;
}

// Stacks the toolbar, the check boxes and the grid, and gives the grid the spare height. The check
// boxes get no connections here.
QWidget *CollectionBottomPane::quantitiesPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    auto *boxes = new QHBoxLayout;
    chkQuantitesHide = new QCheckBox(page);
    chkQuantitesHide->setObjectName(QStringLiteral("chkQuantitesHide"));
    chkQuantitesChangeStatuses = new QCheckBox(page);
    chkQuantitesChangeStatuses->setObjectName(QStringLiteral("chkQuantitesChangeStatuses"));
    boxes->addWidget(chkQuantitesHide);
    boxes->addWidget(chkQuantitesChangeStatuses);
    boxes->addStretch();
    dbgQuantites = NewGrid("dbgQuantites", FQuantitiesModel, page);
    barQuantites = new QToolBar(page);
    barQuantites->setObjectName(QStringLiteral("barQuantites"));
    layout->addWidget(barQuantites);
    layout->addLayout(boxes);
    layout->addWidget(dbgQuantites, 1);
    return page;
}

// Builds the purchases page for a totalsSet of 0 and the sales page for 1. The index picks the
// toolbar, the model and the lists that receive the totals' fields and captions; the models must
// already exist.
QWidget *CollectionBottomPane::tradePage(QTableView *&grid, const char *gridName, int totalsSet)
{
    auto *page = new QWidget(this);
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(2, 2, 2, 2);
    QToolBar *&bar = totalsSet == 0 ? barPurchases : barSales;
    bar = new QToolBar(page);
    bar->setObjectName(totalsSet == 0 ? QStringLiteral("barPurchases") : QStringLiteral("barSales"));
    outer->addWidget(bar);
    auto *layout = new QHBoxLayout;
    outer->addLayout(layout, 1);
    grid = NewGrid(gridName, totalsSet == 0 ? FPurchasesModel : FSalesModel, page);
    auto *totals = new QFormLayout;
    // Position ties a field to its number: ShowTotals fills the fields and Retranslate their
    // captions by index, so the three lists must keep one order: purchase sum, sale sum, balance,
    // purchase average, sale average.
    const char *const names[] = {"dbePurchaseSUM", "dbeSaleSUM", "dbeSUM", "dbePurchaseAVG", "dbeSaleAVG"};
    for (const char *name : names) {
        auto *edit = new QLineEdit(page);
        // Both trade pages have the same five fields, and the suffix keeps their object names
        // apart: dbeSUM for purchases, dbeSUM2 for sales.
        edit->setObjectName(QLatin1String(name) + (totalsSet == 0 ? QString() : QStringLiteral("2")));
        edit->setReadOnly(true);
        edit->setAlignment(Qt::AlignRight);
        auto *caption = new QLabel(page);
        totals->addRow(caption, edit);
        FTotals[totalsSet] << edit;
        FTotalCaptions[totalsSet] << caption;
    }
    layout->addWidget(grid, 3);
    layout->addLayout(totals, 1);
    return page;
}

QWidget *CollectionBottomPane::cumulativePage()
{
    auto *page = new QWidget(this);
    auto *layout = new QHBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    auto *left = new QVBoxLayout;
    cbCumulativeBy = new QComboBox(page);
    cbCumulativeBy->setObjectName(QStringLiteral("cbCumulativeBy"));
    dbgCumulative = NewGrid("dbgCumulative", FCumulativeModel, page);
    FQuantityDelegate = new DisplayFormatDelegate(this);
    FQuantityDelegate->SetFormat(QStringLiteral(",0;-,0"));
    // Which field stands in which column is known after a reset, so the delegates are given out
    // then, by field name: NAME keeps the view's own delegate, a name starting with SUM_QUANTITY
    // gets the quantity format, and the rest count as money.
    connect(FCumulativeModel, &QAbstractItemModel::modelReset, this, [this] {
        for (int column = 0; column < FCumulativeModel->columnCount(); ++column) {
            const QString name = FCumulativeModel->DataSet()->FieldDef(column).Name;
            dbgCumulative->setItemDelegateForColumn(
                column, name == QLatin1String("NAME")              ? nullptr
                        : name.startsWith(QLatin1String("SUM_QUANTITY")) ? FQuantityDelegate
                                                                         : FMoneyDelegate);
        }
    });
    // A new choice renames the columns at once; the slot changes captions and loads no data.
    connect(cbCumulativeBy, &QComboBox::currentIndexChanged, this, &CollectionBottomPane::showCumulativeCaptions);
    left->addWidget(cbCumulativeBy);
    left->addWidget(dbgCumulative, 1);
    // Starts without rows; ShowCumulativeTotals adds one per field, with the caption in column 0
    // and the formatted value in column 1.
    vgCumulativeTotal = new QTableWidget(0, 2, page);
    vgCumulativeTotal->setObjectName(QStringLiteral("vgCumulativeTotal"));
    vgCumulativeTotal->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vgCumulativeTotal->horizontalHeader()->hide();
    vgCumulativeTotal->verticalHeader()->hide();
    vgCumulativeTotal->horizontalHeader()->setStretchLastSection(true);
    layout->addLayout(left, 3);
    layout->addWidget(vgCumulativeTotal, 1);
    return page;
}

// Puts the current language's texts on widgets and models, and can run again after a language
// change. The captions that depend on the chosen dimension and the totals table are rebuilt at the
// end, once the combo box has its new texts.
void CollectionBottomPane::Retranslate()
{
    PC2->setTabText(SeriesPage, Text::tr("Linked Series"));
    PC2->setTabText(QuantitiesPage, Text::tr("Quantities"));
    PC2->setTabText(PurchasesPage, Text::tr("Purchases"));
    PC2->setTabText(SalesPage, Text::tr("Sales"));
    PC2->setTabText(CumulativePage, Text::tr("Cumulative Overview - Sums"));
    chkQuantitesHide->setText(Text::tr("Hide empty records"));
    FSeriesModel->SetCaption(QStringLiteral("IMAGE"), Text::tr("Image"));
    FSeriesModel->SetCaption(QStringLiteral("NAME_YEAR"), Text::tr("Name"));
    for (DataSetTableModel *model : {FQuantitiesModel, FPurchasesModel, FSalesModel})
        for (const auto &[field, caption] : GridCaptions())
            model->SetCaption(QLatin1String(field), Text::tr(caption));
    // PEO_ID is captioned per grid, because it names the other party of a purchase in one and of a
    // sale in the other, so one shared caption in GridCaptions would not do.
    FPurchasesModel->SetCaption(QStringLiteral("PEO_ID"), Text::tr("Purchased From"));
    FSalesModel->SetCaption(QStringLiteral("PEO_ID"), Text::tr("Sold To"));
    for (DataSetTableModel *model : {FPurchasesModel, FSalesModel})
        model->SetCaption(QStringLiteral("CON_ID"), Text::tr("Condition"));
    chkQuantitesChangeStatuses->setText(Text::tr("Change statuses depending on quantities"));
    const QStringList captions{Text::tr("Purchases"), Text::tr("Sales"), Text::tr("Balance"), Text::tr("Purchase Avg."), Text::tr("Sale Avg.")};
    for (int set = 0; set < 2; ++set)
        for (int i = 0; i < FTotalCaptions[set].size(); ++i)
            FTotalCaptions[set].at(i)->setText(captions.at(i));
    const QStringList dimensions{Text::tr("Country"),        Text::tr("Series"),          Text::tr("Year of Issue"), Text::tr("Keywords"),
                                 Text::tr("Format"),         Text::tr("Subformat"),       Text::tr("Emission"),      Text::tr("Color"),
                                 Text::tr("Perforation"),    Text::tr("Size"),            Text::tr("Shape"),         Text::tr("Material"),
                                 Text::tr("Issued By"),      Text::tr("Printing Type"),   Text::tr("Printed By"),    Text::tr("Watermark Type"),
                                 Text::tr("Overprint Type"), Text::tr("Group"),           Text::tr("Custom 3")};
    // clear and addItems would emit currentIndexChanged while the list is half built, and
    // listeners would take a language change for a new choice. The blocker lasts to the end of the
    // method, so showCumulativeCaptions is called by hand below.
    const QSignalBlocker blocker(cbCumulativeBy);
    // The choice is kept by position, not by text, because the texts change with the language:
    // index 3 is Keywords before and after. On the first call the box is empty and gives -1, which
    // becomes 0, Country.
    const int chosen = cbCumulativeBy->currentIndex();
    cbCumulativeBy->clear();
    cbCumulativeBy->addItems(dimensions);
    cbCumulativeBy->setCurrentIndex(chosen < 0 ? 0 : chosen);
    showCumulativeCaptions();
    ShowCumulativeTotals();
}

// Finds the caption for a field of the overview or of its totals: the chosen dimension, the
// balance's own text, or the caption of the matching detail row. A field found nowhere keeps its
// field name, so a totals row is not left blank.
QString CollectionBottomPane::cumulativeCaption(const QString &field) const
{
    // The grouped value goes under the name of its dimension.
    if (field == QLatin1String("NAME"))
        return cbCumulativeBy->currentText();
    if (field == QLatin1String("SUM_SALE_PURCHASE_SUM"))
        return Text::tr("Balance");
    for (const CollectionDetailRow &row : CollectionDetailRows())
        if (field == QLatin1String(row.field))
            return CollectionDetailCaption(row);
    return field;
}

// Runs at a change of dimension and from Retranslate. NAME takes the combo box's current text, so
// the box must be filled first; detail rows whose field does not start with SUM_ are passed over.
void CollectionBottomPane::showCumulativeCaptions()
{
    FCumulativeModel->SetCaption(QStringLiteral("NAME"), cumulativeCaption(QStringLiteral("NAME")));
    for (const CollectionDetailRow &row : CollectionDetailRows()) {
        const QString field = QLatin1String(row.field);
        if (field.startsWith(QLatin1String("SUM_")))
            FCumulativeModel->SetCaption(field, cumulativeCaption(field));
    }
}

// Blanks the labels when clear is set, the data set is closed or it has no rows. Whether the set
// is open is tested before whether it is empty, and values are read only when there is a row.
void CollectionBottomPane::ShowLinkedSeriesDetails(bool clear)
{
    CachedDataSet &series = FSets.tabSeries;
    const bool show = !clear && series.Active() && !series.IsEmpty();
    for (int i = 0; i < FSeriesLabels.size(); ++i)
        FSeriesLabels.at(i)->setText(show ? series.Value(QLatin1String(SeriesColumns[i])).toString() : QString());
}

// Both trade pages show the same totals, so the values go to both sets of fields. The inner loop
// is bounded by the fields, so a field added in tradePage needs a value in this array too, or the
// array is read past its end.
void CollectionBottomPane::ShowTotals(const TradePaneTotals &totals)
{
    const QLocale locale;
    const double values[] = {totals.purchaseSum, totals.saleSum, totals.balance, totals.purchaseAverage,
                             totals.saleAverage};
    for (int set = 0; set < 2; ++set)
        for (int i = 0; i < FTotals[set].size(); ++i)
            FTotals[set].at(i)->setText(FormatDisplayValue(values[i], FMoneyFormat, locale));
}

void CollectionBottomPane::ShowCumulativeTotals()
{
    // Emptying the table first deletes the old items and leaves it empty when the set is closed or
    // has no record.
    vgCumulativeTotal->setRowCount(0);
    if (!FCumulativeTotal.Active() || FCumulativeTotal.IsEmpty())
        return;
    const QLocale locale;
    vgCumulativeTotal->setRowCount(FCumulativeTotal.FieldCount());
    // The first record is written sideways: field 0 becomes row 0, field 1 row 1, and so on.
    for (int field = 0; field < FCumulativeTotal.FieldCount(); ++field) {
        const QString name = FCumulativeTotal.FieldDef(field).Name;
        const bool quantity = name.startsWith(QLatin1String("SUM_QUANTITY"));
        const double value = FCumulativeTotal.ValueAt(0, field).toDouble();
        vgCumulativeTotal->setItem(field, 0, new QTableWidgetItem(cumulativeCaption(name)));
        vgCumulativeTotal->setItem(
            field, 1, new QTableWidgetItem(FormatDisplayValue(value, quantity ? QStringLiteral(",0;-,0") : FMoneyFormat, locale)));
    }
}

// The format goes to the delegates for what the grids paint, and stays in FMoneyFormat for the
// texts the Show methods write.
void CollectionBottomPane::SetMoneyFormat(const QString &format)
{
    FMoneyFormat = format.isEmpty() ? DefaultMoneyFormat : format;
    FMoneyDelegate->SetFormat(FMoneyFormat);
    for (DisplayFormatDelegate *money : std::as_const(FTradeMoneyDelegates))
        money->SetFormat(FMoneyFormat);
    // A new format changes no model data, so the views get no signal to repaint and are told here.
    dbgPurchased->viewport()->update();
    dbgSales->viewport()->update();
    dbgCumulative->viewport()->update();
    // The totals table holds finished texts, so they have to be written again in the new format.
    ShowCumulativeTotals();
}
