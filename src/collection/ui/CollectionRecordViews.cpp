/*
 * Shows one record model in four interchangeable views, two tables and two card lists, stacked as
 * pages 0 to 3. The page number is the view number throughout: it indexes the settings, footers
 * and shading and picks the checked action. The views share one selection model, so a switch of
 * page keeps marks and current record. ConfigureColumns fits columns, delegates and captions to
 * the open query, while ApplySettings and StoreSettings move sizes and the chosen view between the
 * settings object and the widgets. Choices made through the actions are mostly written to the
 * settings at once.
 */
#include "collection/ui/CollectionRecordViews.h"
#include "collection/ui/SortMarkHeader.h"
#include "collection/ui/PendingEditDelegate.h"
#include "collection/ui/RecordCardView.h"
#include "collection/ui/SortColumnShading.h"

#include "collection/CollectionColumns.h"
#include "collection/CollectionSettings.h"
#include "collection/ui/CollectionStatusMarks.h"
#include "collection/ui/CollectionViewDelegates.h"
#include "database/CachedDataSet.h"
#include "database/DataSetTableModel.h"
#include "framework/DisplayFormat.h"
#include "framework/TarnResourceString.h"
#include "framework/ui/GridFooter.h"
#include "framework/ui/HeaderTextsWhole.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QHeaderView>
#include <QListView>
#include <QResizeEvent>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// How many rows of a first page set the widths of its columns.
constexpr int ColumnSizingRows = 100;

// Supplies a tr() that looks texts up under the TfrmVorelCollection context instead of this
// class's own.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(TfrmVorelCollection)
};

const QString QuantityFormat = QStringLiteral(",0;-,0");
const QString MoneyFormat = QStringLiteral(",0.00##;-,0.00##");

// This list and the next serve both the number delegates of the cells and the sums in the footers,
// so a sum column named here gets both.
const QStringList &QuantitySumColumns()
{
    static const QStringList columns{QStringLiteral("SUM_QUANTITY_HAVE"), QStringLiteral("SUM_QUANTITY_WISH"),
                                     QStringLiteral("SUM_QUANTITY_TRADE"), QStringLiteral("SUM_QUANTITY_SELL")};
    return columns;
}

const QStringList &MoneySumColumns()
{
    static const QStringList columns{QStringLiteral("SUM_VALUE_SELL"),           QStringLiteral("SUM_VALUE_PRICE"),
                                     QStringLiteral("SUM_VALUE_ESTIMATE_VALUE"), QStringLiteral("SUM_VALUE_CATALOG"),
                                     QStringLiteral("SUM_VALUE_CATALOG_2"),      QStringLiteral("SUM_PURCHASE_SUM"),
                                     QStringLiteral("SUM_SALE_SUM")};
    return columns;
}

}

CollectionRecordViews::CollectionRecordViews(CachedDataSet &data, DataSetTableModel *model, ThumbnailCache &thumbnails,
                                             CollectionSettings &settings, TDMVorelList *lists, QWidget *parent)
    : QStackedWidget(parent), FData(data), FModel(model), FThumbnails(thumbnails), FSettings(settings), FLists(lists)
{
    setObjectName(QStringLiteral("dbgList"));
    // The delegates must exist before createViews, which installs the card delegates on their
    // views. The status marks come last because they take the finished views and both card
    // delegates.
    FPictureDelegate = new PictureCellDelegate(FThumbnails, this);
    FCardDetailsDelegate = new RecordCardDelegate(FThumbnails, true, this);
    FCardPictureDelegate = new RecordCardDelegate(FThumbnails, false, this);
    FQuantityDelegate = new DisplayFormatDelegate(this);
    FQuantityDelegate->SetFormat(QuantityFormat);
    FMoneyDelegate = new DisplayFormatDelegate(this);
    FMoneyDelegate->SetFormat(MoneyFormat);
    createViews();
    createViewActions();
    // Status marks: their columns, card rows, hover and click.
    FStatusMarks = new CollectionStatusMarks({tvListDetails, tvListDetailsPicture, tvListCardDetails, tvListCardPicture},
                                             FCardDetailsDelegate, FCardPictureDelegate, FData, this);
}

void CollectionRecordViews::createViews()
{
    tvListDetails = new QTableView(this);
    tvListDetails->setObjectName(QStringLiteral("tvListDetails"));
    tvListDetailsPicture = new QTableView(this);
    tvListDetailsPicture->setObjectName(QStringLiteral("tvListDetailsPicture"));
    tvListCardDetails = new RecordCardView(this);
    tvListCardDetails->setObjectName(QStringLiteral("tvListCardDetails"));
    tvListCardPicture = new RecordCardView(this);
    tvListCardPicture->setObjectName(QStringLiteral("tvListCardPicture"));

    for (QTableView *table : {tvListDetails, tvListDetailsPicture}) {
        // The header is replaced before anything is set on it, since settings made on the default
        // header would be lost with it. SetSortColumnStyles casts the header back to
        // SortMarkHeader and relies on this line.
        table->setHorizontalHeader(new SortMarkHeader(table));
        table->setModel(FModel);
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // The table does not sort the model itself; SetSortColumnStyles only shows an order that
        // has been made elsewhere.
        table->setSortingEnabled(false);
        table->horizontalHeader()->setSectionsClickable(true);
        table->horizontalHeader()->setHighlightSections(false);
        table->verticalHeader()->setVisible(false);
        table->setWordWrap(false);
        table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        // Column widths from the first rows of a page keep sizing quick.
        table->horizontalHeader()->setResizeContentsPrecision(200);
        table->verticalHeader()->setResizeContentsPrecision(200);
        KeepHeaderTextsWhole(table->horizontalHeader());
    }
    tvListDetails->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // Sorted columns are shaded; a cell edit waits for its row's post.
    for (int view = 0; view < 2; ++view) {
        QTableView *table = view == 0 ? tvListDetails : tvListDetailsPicture;
        FShading[view] = new SortColumnShading(table);
        // This is the delegate for columns without one of their own; those that ConfigureColumns
        // gives a picture or number delegate use that instead.
        table->setItemDelegate(new PendingEditDelegate(FData, FLists, table));
    }
    for (QListView *cards : {tvListCardDetails, tvListCardPicture}) {
        cards->setModel(FModel);
        cards->setViewMode(QListView::IconMode);
        cards->setFlow(QListView::LeftToRight);
        cards->setWrapping(true);
        cards->setResizeMode(QListView::Adjust);
        cards->setMovement(QListView::Static);
        cards->setUniformItemSizes(true);
        cards->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // A card marks its record's whole row, as a table row does.
        cards->setSelectionBehavior(QAbstractItemView::SelectRows);
        cards->setEditTriggers(QAbstractItemView::NoEditTriggers);
        cards->setSpacing(2);
        // Layout in batches keeps a page of 1000 cards quick to show.
        cards->setLayoutMode(QListView::Batched);
        cards->setBatchSize(200);
    }
    // A card's field edits in place as its table cell does.
    FCardDetailsDelegate->SetEditing(new PendingEditDelegate(FData, FLists, FCardDetailsDelegate));
    tvListCardDetails->setItemDelegate(FCardDetailsDelegate);
    tvListCardPicture->setItemDelegate(FCardPictureDelegate);
    // The viewport is watched, not the list, because card width follows the area inside frame and
    // scroll bars.
    for (QListView *cards : {tvListCardDetails, tvListCardPicture})
        cards->viewport()->installEventFilter(this);

    // One selection for the four views: switching keeps the current record.
    auto *selection = tvListDetails->selectionModel();
    // A selection model can be shared only between views of the same model, here FModel.
    // setSelectionModel does not delete the one it replaces, so each view's own is deleted after
    // the swap.
    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(tvListDetailsPicture),
                                    static_cast<QAbstractItemView *>(tvListCardDetails),
                                    static_cast<QAbstractItemView *>(tvListCardPicture)}) {
        QItemSelectionModel *own = view->selectionModel();
        view->setSelectionModel(selection);
        delete own;
    }
    // The table views sit above their footers.
    for (int view = 0; view < 2; ++view) {
        QTableView *table = view == 0 ? tvListDetails : tvListDetailsPicture;
        // Table and footer share a page widget, which becomes a single entry of the stack.
        // setParent moves the table out of the stack into that page.
        auto *page = new QWidget(this);
        auto *layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        table->setParent(page);
        FFooters[view] = new GridFooter(table, page);
        FFooters[view]->setObjectName(view == 0 ? QStringLiteral("gfListDetails") : QStringLiteral("gfListDetailsPicture"));
        FFooters[view]->setVisible(false);
        layout->addWidget(table);
        layout->addWidget(FFooters[view]);
        // The order of adding fixes the view numbers: the tables become 0 and 1 here, the cards 2
        // and 3 below. Stored settings hold these numbers, so another order would open the wrong
        // view.
        addWidget(page);
    }
    addWidget(tvListCardDetails);
    addWidget(tvListCardPicture);
}

void CollectionRecordViews::createViewActions()
{
    // Names and icons are matched by position, so both lists must have the same length. Each new
    // action is stored through the address of its member, and the group lets only one of its
    // actions be checked at a time.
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
        connect(views.at(view), &QAction::triggered, this, [this, view] {
            // The view shown keeps everything as it is.
            if (view != currentIndex())
                applyView(view);
            else
                showViewButtons();
        });
    acnGridShowFooter = new QAction(style()->standardIcon(QStyle::SP_ToolBarVerticalExtensionButton), QString(), this);
    acnGridShowFooter->setObjectName(QStringLiteral("acnGridShowFooter"));
    acnGridShowFooter->setCheckable(true);
    connect(acnGridShowFooter, &QAction::triggered, this, &CollectionRecordViews::toggleFooter);
    const QList<QAction *> sizes{acnGridPictureSmall, acnGridPictureMedium, acnGridPictureLarge};
    // The position in the list is the size code: 0 small, 1 medium, 2 large.
    for (int code = 0; code < sizes.size(); ++code)
        connect(sizes.at(code), &QAction::triggered, this, [this, code] { choosePictureSize(code); });
}

QList<QAbstractItemView *> CollectionRecordViews::AllViews() const
{
    return {tvListDetails, tvListDetailsPicture, tvListCardDetails, tvListCardPicture};
}

// Gives null while a card view is shown, so callers must test the result.
QTableView *CollectionRecordViews::CurrentTable() const
{
    const int view = currentIndex();
    return view == 0 ? tvListDetails : view == 1 ? tvListDetailsPicture : nullptr;
}

// Can be called again at any time and does nothing while the query is closed. Delegates and
// captions are set on each call, but the columns are shown and ordered only when the query's
// fields have changed.
void CollectionRecordViews::ConfigureColumns()
{
    if (!FData.Active())
        return;
    const int picture = FData.FieldIndex(QStringLiteral("IMAGE"));
    const int key = FData.FieldIndex(QStringLiteral("ID"));
    const QStringList fields = FieldNames();
    QList<int> arranged;
    for (int view = 0; view < 2; ++view) {
        QTableView *table = view == 0 ? tvListDetails : tvListDetailsPicture;
        QHeaderView *header = table->horizontalHeader();
        // The names are compared in order, as a column number is valid only for the same fields in
        // the same order. With unchanged fields the order and visibility of the columns are left
        // as the user has them.
        if (FArrangedFields[view] != fields) {
            FArrangedFields[view] = fields;
            arranged << view;
            for (int column = 0; column < FData.FieldCount(); ++column)
                table->setColumnHidden(column, true);
            QStringList shown = CollectionTableColumns();
            if (view == 1)
                shown.prepend(QStringLiteral("IMAGE"));
            for (int position = 0; position < shown.size(); ++position) {
                const int column = FData.FieldIndex(shown.at(position));
                if (column < 0)
                    continue;
                table->setColumnHidden(column, false);
                // The visual index is asked for anew each time, because earlier moves have shifted
                // the sections. Working from left to right keeps the columns already placed in
                // front of this one; a field the query lacks is passed over.
                header->moveSection(header->visualIndex(column), position);
            }
        }
        // Null takes the column's own delegate away, so in view 0 the table's general delegate
        // applies.
        table->setItemDelegateForColumn(picture, view == 1 ? FPictureDelegate : nullptr);
        for (const QString &field : QuantitySumColumns())
            if (FData.HasField(field))
                table->setItemDelegateForColumn(FData.FieldIndex(field), FQuantityDelegate);
        for (const QString &field : MoneySumColumns())
            if (FData.HasField(field))
                table->setItemDelegateForColumn(FData.FieldIndex(field), FMoneyDelegate);
    }
    // Fields whose names begin with CATALOG_NUMBER are passed over; their captions are not touched
    // here.
    for (const QString &field : CollectionTableColumns())
        if (FData.HasField(field) && !field.startsWith(QLatin1String("CATALOG_NUMBER")))
            FModel->SetCaption(field, CollectionColumnCaption(field));
    FModel->SetCaption(QStringLiteral("IMAGE"), CollectionColumnCaption(QStringLiteral("IMAGE")));

    // Each card row pairs a model column with its label, in the order of CollectionCardColumns and
    // without the fields the query lacks.
    QList<QPair<int, QString>> cardRows;
    for (const QString &field : CollectionCardColumns())
        if (FData.HasField(field))
            cardRows << qMakePair(FData.FieldIndex(field), CollectionColumnCaption(field));
    FCardDetailsDelegate->SetColumns(cardRows);
    for (RecordCardDelegate *cards : {FCardDetailsDelegate, FCardPictureDelegate}) {
        cards->SetPictureColumn(picture);
        cards->SetKeyColumn(key);
    }
    FPictureDelegate->SetKeyColumn(key);
    FCardPictureDelegate->SetCaptionColumn(FData.FieldIndex(QStringLiteral("NAME_YEAR")));
    // A missing NAME gives a negative index, for which column 0 is used, as a list view needs an
    // existing column.
    tvListCardDetails->setModelColumn(qMax(0, FData.FieldIndex(QStringLiteral("NAME"))));
    tvListCardPicture->setModelColumn(qMax(0, FData.FieldIndex(QStringLiteral("NAME"))));
    // Status marks.
    FModel->SetCaption(QStringLiteral("STATUS_CUSTOM_NAME"), ResString(rsStatusCustom));
    FStatusMarks->ConfigureColumns();
    applyPictureSizes();
    // Sent last, when delegates, captions and picture sizes are in place, so that nothing here
    // overrides what a receiver then does to the columns. Only the views arranged anew in this
    // call are named.
    for (int view : std::as_const(arranged))
        emit ColumnsArranged(view);
}

QStringList CollectionRecordViews::FieldNames() const
{
    QStringList names;
    for (int column = 0; column < FData.FieldCount(); ++column)
        names << FData.FieldDef(column).Name;
    return names;
}

// Gives model column numbers in the default order, the same list ConfigureColumns starts from.
// IMAGE is offered in view 1 only, and fields the query lacks are left out.
QList<int> CollectionRecordViews::OfferedColumns(int view) const
{
    QStringList offered = CollectionTableColumns();
    if (view == 1)
        offered.prepend(QStringLiteral("IMAGE"));
    QList<int> columns;
    for (const QString &field : std::as_const(offered))
        if (const int column = FData.FieldIndex(field); column >= 0)
            columns << column;
    return columns;
}

void CollectionRecordViews::ApplyViewSwitches()
{
    for (int view = 0; view < 2; ++view) {
        QTableView *table = view == 0 ? tvListDetails : tvListDetailsPicture;
        // gridLines has an entry for each of the four views, with cards drawing it as their
        // border; indicator is used for the two tables only.
        table->setShowGrid(FSettings.gridLines[view]);
        table->verticalHeader()->setVisible(FSettings.indicator[view]);
    }
    FCardDetailsDelegate->SetBorder(FSettings.gridLines[2]);
    FCardPictureDelegate->SetBorder(FSettings.gridLines[3]);
    relayoutCards();
}

void CollectionRecordViews::relayoutCards()
{
    // The width is that of the viewport when the switch is on; 0 tells the delegate that it is
    // off.
    FCardDetailsDelegate->SetAutoWidth(FSettings.card1AutoWidth ? tvListCardDetails->viewport()->width() : 0);
    FCardPictureDelegate->SetAutoWidth(FSettings.card2AutoWidth ? tvListCardPicture->viewport()->width() : 0);
    for (QListView *view : {tvListCardDetails, tvListCardPicture}) {
        view->setUniformItemSizes(false);
        view->setUniformItemSizes(true);
        view->doItemsLayout();
        view->viewport()->update();
    }
}

bool CollectionRecordViews::eventFilter(QObject *watched, QEvent *event)
{
    // Cards of auto width follow the width of their view.
    if (event->type() == QEvent::Resize && (FSettings.card1AutoWidth || FSettings.card2AutoWidth)) {
        const auto *resize = static_cast<QResizeEvent *>(event);
        // A change of height alone does not alter the cards, so it costs no new layout. The
        // viewport has its new size by the time the event arrives, so relayoutCards reads the
        // right width.
        if (resize->size().width() != resize->oldSize().width())
            relayoutCards();
    }
    return QStackedWidget::eventFilter(watched, event);
}

void CollectionRecordViews::applyPictureSizes()
{
    // For view 1 the result is used crosswise: its width is the row height and its height the
    // width of the picture column. The settings hold sizes for views 1 to 3 only, so view n is
    // found at index n - 1.
    const QSize table = PictureGeometry(1, FSettings.pictureSize[0]);
    tvListDetailsPicture->verticalHeader()->setDefaultSectionSize(table.width());
    const int picture = FData.FieldIndex(QStringLiteral("IMAGE"));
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

void CollectionRecordViews::applyView(int view)
{
    // A number outside 0 to 3, such as one from stored settings, leaves the present view in place.
    if (view < 0 || view > 3)
        return;
    // The page changes first, because showViewButtons and SizeColumnsToContents below both work on
    // currentIndex.
    setCurrentIndex(view);
    // Table views have no bevel at the top, card views on all sides.
    setFrameShape(view >= 2 ? QFrame::Box : QFrame::StyledPanel);
    FSettings.view = view;
    showViewButtons();
    SizeColumnsToContents();
}

void CollectionRecordViews::choosePictureSize(int code)
{
    const int view = currentIndex();
    // View 0 shows no pictures and has no entry in the settings, for which view - 1 would be -1.
    // Its choice is kept in a member, just so that the right button stays checked.
    if (view == 0) {
        FTablePictureSize = code;
    } else {
        FSettings.pictureSize[view - 1] = code;
        applyPictureSizes();
    }
    showViewButtons();
}

void CollectionRecordViews::showViewButtons()
{
    const int view = currentIndex();
    const QList<QAction *> views{acnGridViewDetail, acnGridViewDetailPicture, acnGridViewCardDetailPicture,
                                 acnGridViewCardPicture};
    // setChecked does not emit triggered, so updating the buttons does not start another switch of
    // view or size.
    views.at(view)->setChecked(true);
    const int size = view == 0 ? FTablePictureSize : FSettings.pictureSize[view - 1];
    const QList<QAction *> sizes{acnGridPictureSmall, acnGridPictureMedium, acnGridPictureLarge};
    // A size code out of range is brought to the nearest button: -1 checks small, 5 checks large.
    sizes.at(qBound(0, size, 2))->setChecked(true);
    // isVisibleTo tells whether the footer would show along with its page; isVisible would be
    // false for as long as the window itself is hidden.
    if (view < 2)
        acnGridShowFooter->setChecked(FFooters[view]->isVisibleTo(widget(view)));
}

void CollectionRecordViews::toggleFooter()
{
    const int view = currentIndex();
    // Card views have no footer. The click has already flipped the check mark, so it is flipped
    // back.
    if (view > 1) {
        acnGridShowFooter->setChecked(!acnGridShowFooter->isChecked());
        return;
    }
    FFooters[view]->setVisible(!FFooters[view]->isVisibleTo(widget(view)));
    acnGridShowFooter->setChecked(FFooters[view]->isVisibleTo(widget(view)));
    UpdateFooters();
}

void CollectionRecordViews::SetMoneyFormat(const QString &format)
{
    // An empty format brings back the default one. The repaint is needed because cells already
    // drawn still show the old format.
    FMoneyDelegate->SetFormat(format.isEmpty() ? MoneyFormat : format);
    for (QTableView *table : {tvListDetails, tvListDetailsPicture})
        table->viewport()->update();
}

void CollectionRecordViews::UpdateFooters()
{
    const QLocale locale;
    for (GridFooter *footer : FFooters) {
        // Clearing comes before the check, so a closed query leaves the footers empty and not with
        // the last sums.
        footer->Clear();
        if (!FData.Active())
            continue;
        const auto sum = [this](int field) {
            // The sum covers the records held in the data set at the moment. A null or a text that
            // is no number counts as 0, so 2, null and 3 give 5.
            double total = 0;
            for (int row = 0; row < FData.RecordCount(); ++row)
                total += FData.ValueAt(row, field).toDouble();
            return total;
        };
        for (const QString &field : QuantitySumColumns())
            if (FData.HasField(field))
                footer->SetText(FData.FieldIndex(field), FormatDisplayValue(sum(FData.FieldIndex(field)), QuantityFormat, locale));
        for (const QString &field : MoneySumColumns())
            if (FData.HasField(field))
                footer->SetText(FData.FieldIndex(field), FormatDisplayValue(sum(FData.FieldIndex(field)), MoneyFormat, locale));
    }
}

void CollectionRecordViews::SizeColumnsToContents()
{
    // Until grid layouts are stored, each table view takes the widths of
    // the first page it shows; later pages keep them.
    const int view = currentIndex();
    // An empty page returns without setting the flag, so the first page that has records still
    // sizes the columns.
    if (view > 1 || FColumnsSized[view] || !FData.Active() || FData.IsEmpty())
        return;
    QTableView *table = view == 0 ? tvListDetails : tvListDetailsPicture;
    // The rows on screen and a few screens more: measuring all of a page's
    // thousand rows in every column held the window for a quarter second.
    table->horizontalHeader()->setResizeContentsPrecision(ColumnSizingRows);
    // The picture column is left out, since applyPictureSizes gives it its width; hidden columns
    // are not measured at all.
    const int picture = FData.FieldIndex(QStringLiteral("IMAGE"));
    for (int column = 0; column < FData.FieldCount(); ++column)
        if (column != picture && !table->isColumnHidden(column))
            table->resizeColumnToContents(column);
    FColumnsSized[view] = true;
}

void CollectionRecordViews::SetSortColumnStyles(const QStringList &sortFields, const QStringList &descFields)
{
    // A sort twin marks the column it sorts.
    const auto columnOf = [this](QString field) {
        // A field that is itself a column of the table keeps its name. Otherwise the ending is
        // cut: NAME_SORT becomes NAME, and its mark appears on that column.
        if (!FData.HasField(field) || !CollectionTableColumns().contains(field))
            for (const QString &suffix : {QStringLiteral("_SORT"), QStringLiteral("_K")})
                if (field.endsWith(suffix))
                    field.chop(suffix.size());
        return FData.FieldIndex(field);
    };
    // The first place a column takes counts. If NAME_SORT is no table column, the order NAME_SORT,
    // ID, NAME marks NAME with 1 and ID with 2, and the third entry is passed over. Direction is
    // looked up under the sort field's own name, so descFields must hold NAME_SORT, not NAME. A
    // closed query leaves marks empty, which clears shading and marks below.
    QHash<int, SortMarkHeader::Mark> marks;
    if (FData.Active())
        for (int place = 0; place < sortFields.size(); ++place)
            if (const int column = columnOf(sortFields.at(place)); column >= 0 && !marks.contains(column))
                marks.insert(column, {descFields.contains(sortFields.at(place)) ? Qt::DescendingOrder : Qt::AscendingOrder,
                                      place + 1});
    const QList<int> shaded = marks.keys();
    for (SortColumnShading *shading : FShading)
        shading->SetColumns(QSet<int>(shaded.begin(), shaded.end()));
    for (QTableView *table : {tvListDetails, tvListDetailsPicture}) {
        auto *header = static_cast<SortMarkHeader *>(table->horizontalHeader());
        // The built-in arrow stays hidden because SetMarks hands the header its own marks, with
        // direction and place. The indicator's section and order are still set below, to the first
        // sort column.
        header->setSortIndicatorShown(false);
        header->SetMarks(marks);
        if (!sortFields.isEmpty() && FData.Active())
            if (const int column = columnOf(sortFields.first()); column >= 0)
                header->setSortIndicator(column, marks.value(column).order);
    }
}

// applyView comes last, so that the view is shown and its columns are measured with switches and
// picture sizes already in place.
void CollectionRecordViews::ApplySettings()
{
    ApplyViewSwitches();
    applyPictureSizes();
    applyView(FSettings.view);
}

void CollectionRecordViews::StoreSettings()
{
    FSettings.view = currentIndex();
    // The sizes in use are turned back into codes, each passed in the half of the QSize that
    // applyPictureSizes takes it from: the row height as width for view 1, the picture lines as
    // height for the cards.
    FSettings.pictureSize[0] = PictureSizeCode(1, QSize(tvListDetailsPicture->verticalHeader()->defaultSectionSize(), 0));
    FSettings.pictureSize[1] = PictureSizeCode(2, QSize(0, FCardDetailsDelegate->PictureLines()));
    FSettings.pictureSize[2] = PictureSizeCode(3, QSize(0, FCardPictureDelegate->PictureLines()));
}

// The actions are created without text, so this must run once after construction as well as on a
// change of language. ConfigureColumns then fetches the column captions anew, if the query is
// open.
void CollectionRecordViews::Retranslate()
{
    acnGridViewDetail->setText(Text::tr("Detail"));
    acnGridViewDetailPicture->setText(Text::tr("Detail and Image"));
    acnGridViewCardDetailPicture->setText(Text::tr("Card Detail"));
    acnGridViewCardPicture->setText(Text::tr("Card Image"));
    acnGridPictureSmall->setText(Text::tr("Small"));
    acnGridPictureMedium->setText(Text::tr("Medium"));
    acnGridPictureLarge->setText(Text::tr("Large"));
    acnGridShowFooter->setText(Text::tr("Show Footer - Sums"));
    ConfigureColumns();
}
