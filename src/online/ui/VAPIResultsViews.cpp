/*
 * Stacks three views of one results model: a table, detail cards and picture cards, numbered 0 to
 * 2 in the order they are added. User actions leave as signals for sorting, ticking all and
 * opening a picture. Settings come in through methods that pass them on to the table, the model
 * and the card delegates. The model is shared, but the views keep their own selections, so
 * SelectedRows asks the active one and FocusRow sets the current row in all three.
 */
#include "online/ui/VAPIResultsViews.h"

#include "collection/ui/SortMarkHeader.h"
#include "database/CachedDataSet.h"
#include "framework/GridLayoutStore.h"
#include "framework/ui/HeaderTextsWhole.h"
#include "online/ui/VAPIResultsCardDelegate.h"
#include "online/ui/VAPIResultsPictureDelegate.h"
#include "online/ui/VAPIResultsTableModel.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QListView>
#include <QMouseEvent>
#include <QTableView>
#include <QTimer>

namespace {

// A dataset field and its English caption. QT_TRANSLATE_NOOP only marks the caption for
// translation; translated() looks it up at run time under the same context, so the two contexts
// must match.
struct TColumn {
    const char *Field;
    const char *Caption;
};

// The shown columns in their order; the others stay hidden.
const TColumn Columns[] = {
    {"CHECKED", ""},
    {"IN_COLLECTION", QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Status")},
    {"IMAGE", QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Image")},
    {"IMAGE_ADD", QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Image (Additional)")},
    {"NAME", QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Name")},
    {"COU_NAME", QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Country")},
    {"SERIES", QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Series")},
    {"ISSUED_YEAR", QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Year of Issue")},
    {"FACE_VALUE", QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Denomination")},
    {"PRINT_RUN", QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Print Run")},
    {"COLOR", QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Color")},
    {"FORMAT", QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Format")},
    {"SUBFORMAT", QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Subformat")},
    {"EMISSION", QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Emission")},
    {"CATALOG_CODES", QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Catalog Codes")},
    {"MICHEL_NUMBER", QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Michel No.")},
    {"STANLEY_GIBBONS_NUMBER", QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Stanley G. No.")},
    {"WADP_WNS_NUMBER", QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "WADP - WNS")},
    {"YVERT_ET_TELLIER_NUMBER", QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Yvert et Tellier")},
    {"STAMP_NUMBER", QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Stamp Number (Scott)")},
    {"AFA_NUMBER", QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "AFA number")},
    {"PERFORATION", QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Perforation")},
    {"SIZE", QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Size")},
    {"ISSUED_DATE_SHOW", QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Date of Issue")},
    {"EXPIRY_YEAR", QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Year of Expiry")},
    {"EXPIRY_DATE_SHOW", QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Date of Expiry")},
    {"KEYWORDS", QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Keywords")},
    {"DESCRIPTION", QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Description")},
};

// StoreLayout and RestoreLayout both find the layout under this name.
const QString LayoutName = QStringLiteral("frmVorelImportDataFromWeb.tvListDetailsPicture");

QString translated(const char *text)
{
    return QCoreApplication::translate("TfrmVorelImportDataFromWeb", text);
}

}

VAPIResultsViews::VAPIResultsViews(TMemTable &results, VAPIResultsTableModel *model, QWidget *parent)
    : QStackedWidget(parent), FResults(results), FModel(model)
{
    setObjectName(QStringLiteral("dbgList"));
    tmrCheckHeader = new QTimer(this);
    tmrCheckHeader->setObjectName(QStringLiteral("tmrCheckHeader"));
    // Puts off HeaderTickRequested until the header has finished handling its click. A further
    // click within the interval restarts the timer, so one request goes out.
    tmrCheckHeader->setSingleShot(true);
    tmrCheckHeader->setInterval(1);
    connect(tmrCheckHeader, &QTimer::timeout, this, &VAPIResultsViews::HeaderTickRequested);
    // The order of creation fixes the page numbers, as each create method adds its widget to the
    // stack: table 0, detail cards 1, picture cards 2. SetView and SetPictureSize count on this.
    createTable();
    FCardDetails = new VAPIResultsCardDelegate(results, true, this);
    FCardPicture = new VAPIResultsCardDelegate(results, false, this);
    tvListCardDetails = createCards("tvListCardDetails", FCardDetails);
    tvListCardPicture = createCards("tvListCardPicture", FCardPicture);
    // Gives each view a first size; it has to follow the creation of the views and delegates,
    // which SetPictureSize uses.
    for (int view = 0; view < 3; ++view)
        SetPictureSize(view, 0, false);
}

void VAPIResultsViews::createTable()
{
    tvListDetailsPicture = new QTableView(this);
    tvListDetailsPicture->setObjectName(QStringLiteral("tvListDetailsPicture"));
    Header = new SortMarkHeader(tvListDetailsPicture);
    tvListDetailsPicture->setHorizontalHeader(Header);
    tvListDetailsPicture->setModel(FModel);
    tvListDetailsPicture->setSelectionBehavior(QAbstractItemView::SelectRows);
    tvListDetailsPicture->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tvListDetailsPicture->verticalHeader()->hide();
    tvListDetailsPicture->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Header sections exist only once the model is set, so hiding comes after setModel. Everything
    // is hidden first, and the loop below brings back the listed columns.
    for (int column = 0; column < FResults.FieldCount(); ++column)
        tvListDetailsPicture->setColumnHidden(column, true);
    for (int visual = 0; visual < int(std::size(Columns)); ++visual) {
        const int column = FResults.FieldIndex(QLatin1String(Columns[visual].Field));
        // The caption also decides what the customization window lists: a column still showing its
        // bare field name is left out there.
        FModel->SetCaption(QLatin1String(Columns[visual].Field), translated(Columns[visual].Caption));
        tvListDetailsPicture->setColumnHidden(column, false);
        // Places before visual are already settled, so each move takes a section from further
        // right and shifts only unsettled ones. IMAGE, third in the list, lands at place 2, and
        // the unlisted columns end up behind the last listed one.
        Header->moveSection(Header->visualIndex(column), visual);
    }
    const int description = FResults.FieldIndex(QStringLiteral("DESCRIPTION"));
    // Serves the columns without a delegate of their own. The picture columns get theirs below
    // with the same description column, so the preview line runs on unbroken. Qt's views do not
    // own delegates; the parent given here does.
    tvListDetailsPicture->setItemDelegate(new VAPIResultsPreviewDelegate(description, this));
    auto *pictures = new VAPIResultsPictureDelegate(description, this);
    for (const char *picture : {"IMAGE", "IMAGE_ADD"})
        tvListDetailsPicture->setItemDelegateForColumn(FResults.FieldIndex(QLatin1String(picture)), pictures);
    tvListDetailsPicture->setColumnWidth(FResults.FieldIndex(QStringLiteral("CHECKED")), 34);
    tvListDetailsPicture->setColumnWidth(FResults.FieldIndex(QStringLiteral("NAME")), 220);
    KeepHeaderTextsWhole(Header);
    const int checked = FResults.FieldIndex(QStringLiteral("CHECKED"));
    // A click on the tick header asks to tick or untick, other headers ask for sorting. The Shift
    // state comes from eventFilter, which saw the press before this click was signalled.
    connect(Header, &QHeaderView::sectionClicked, this, [this, checked](int column) {
        if (column == checked)
            tmrCheckHeader->start();
        else
            emit SortColumnClicked(column, FShiftClick);
    });
    // Mouse events reach the header's viewport, not the header itself, so the filter has to sit
    // there.
    Header->viewport()->installEventFilter(this);
    const int additional = FResults.FieldIndex(QStringLiteral("IMAGE_ADD"));
    const int additionalExists = FResults.FieldIndex(QStringLiteral("IMAGE_ADD_EXISTS"));
    connect(tvListDetailsPicture, &QTableView::doubleClicked, this, [this, additional, additionalExists](const QModelIndex &index) {
        // Double clicks on the tick column are left to ticking.
        if (index.column() == FResults.FieldIndex(QStringLiteral("CHECKED")))
            return;
        // The second argument is true only in the additional picture's column and when the record
        // has such a picture. A double click on an empty additional cell, or on NAME, sends false.
        emit PictureRequested(index.row(), index.column() == additional
                                               && FResults.ValueAt(index.row(), additionalExists).toBool());
    });
    addWidget(tvListDetailsPicture);
}

QListView *VAPIResultsViews::createCards(const char *name, VAPIResultsCardDelegate *delegate)
{
    auto *cards = new QListView(this);
    cards->setObjectName(QLatin1String(name));
    cards->setModel(FModel);
    // A list view shows one column of the model, so a card is the NAME index of its row; FocusRow
    // relies on this through modelColumn.
    cards->setModelColumn(FResults.FieldIndex(QStringLiteral("NAME")));
    cards->setItemDelegate(delegate);
    cards->setViewMode(QListView::IconMode);
    cards->setFlow(QListView::LeftToRight);
    cards->setWrapping(true);
    cards->setResizeMode(QListView::Adjust);
    // Icon mode would otherwise let the user drag cards out of their grid.
    cards->setMovement(QListView::Static);
    cards->setUniformItemSizes(true);
    cards->setSpacing(2);
    cards->setSelectionMode(QAbstractItemView::ExtendedSelection);
    cards->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(cards, &QListView::doubleClicked, this, [this, cards, delegate](const QModelIndex &index) {
        // The signal brings no style option, so one is built with the card's rectangle for
        // TickRect. Both that rectangle and the mapped cursor position are in viewport
        // coordinates. The tick box counts as two pixels larger on each side.
        QStyleOptionViewItem option;
        option.initFrom(cards);
        option.rect = cards->visualRect(index);
        // A double click on the tick box only ticks twice.
        if (delegate->TickRect(option).adjusted(-2, -2, 2, 2).contains(cards->viewport()->mapFromGlobal(QCursor::pos())))
            return;
        emit PictureRequested(index.row(), false);
    });
    addWidget(cards);
    return cards;
}

void VAPIResultsViews::SetView(int view)
{
    setCurrentIndex(qBound(0, view, 2));
}

QAbstractItemView *VAPIResultsViews::ActiveView() const
{
    // The cast holds because the stack's pages are the table and the two lists, all item views.
    return static_cast<QAbstractItemView *>(currentWidget());
}

// Works out the sizes for one view, keeps them in FSizes for the two size queries below, and
// applies them. A view number out of range is pulled to the nearest one: -1 becomes 0 and 7
// becomes 2.
void VAPIResultsViews::SetPictureSize(int view, int size, bool chosen)
{
    view = qBound(0, view, 2);
    FSizes[view] = VAPIViewPictureSize(view, size, chosen);
    const TVAPIViewPictureSize &applied = FSizes[view];
    if (view == 0) {
        // For the table, Extent is the row height and Lines the width of both picture columns; for
        // the cards they go to the delegate as they are.
        tvListDetailsPicture->verticalHeader()->setDefaultSectionSize(applied.Extent);
        for (const char *picture : {"IMAGE", "IMAGE_ADD"})
            tvListDetailsPicture->setColumnWidth(FResults.FieldIndex(QLatin1String(picture)), applied.Lines);
        return;
    }
    QListView *cards = view == 1 ? tvListCardDetails : tvListCardPicture;
    (view == 1 ? FCardDetails : FCardPicture)->SetPictureRow(applied.Extent, applied.Lines);
    // Uniform sizes are measured once: make the view ask again.
    cards->setUniformItemSizes(false);
    cards->setUniformItemSizes(true);
    cards->doItemsLayout();
}

int VAPIResultsViews::StoredPictureSize(int view) const
{
    view = qBound(0, view, 2);
    // Measures the size now applied to the view and turns it into the value to store, so the
    // answer follows the last SetPictureSize.
    return VAPIStoredPictureSize(view, VAPIPictureMeasure(view, FSizes[view]));
}

int VAPIResultsViews::PressedPictureSize(int view) const
{
    view = qBound(0, view, 2);
    return VAPIPressedPictureSize(view, VAPIPictureMeasure(view, FSizes[view]));
}

void VAPIResultsViews::ShowStatus(bool shown)
{
    // Hides the column in the table, while the model's colours cover the tick column too.
    tvListDetailsPicture->setColumnHidden(FResults.FieldIndex(QStringLiteral("IN_COLLECTION")), !shown);
    FModel->SetStatusColours(shown);
    FCardDetails->SetStatusShown(shown);
    FCardPicture->SetStatusShown(shown);
    // SetStatusShown only sets a flag in the delegate, so the cards must be told to repaint.
    tvListCardDetails->viewport()->update();
    tvListCardPicture->viewport()->update();
}

void VAPIResultsViews::ShowAdditionalImages(bool shown)
{
    const int additional = FResults.FieldIndex(QStringLiteral("IMAGE_ADD"));
    tvListDetailsPicture->setColumnHidden(additional, !shown);
    if (shown)
        Header->moveSection(Header->visualIndex(additional),
                            Header->visualIndex(FResults.FieldIndex(QStringLiteral("IMAGE"))) + 1);
}

// Turns the sort order into header marks and shaded columns. keyOf maps a field name to its sort
// key, so a shown column can stand for another field that does the sorting. Columns hidden at the
// time of the call get no mark.
void VAPIResultsViews::SetSortMarks(const QStringList &sortFields, const QStringList &descFields,
                                    const std::function<QString(const QString &field)> &keyOf)
{
    QHash<int, SortMarkHeader::Mark> marks;
    QSet<int> columns;
    for (int column = 0; column < FResults.FieldCount(); ++column) {
        // The integer and sort-name twins are hidden columns of their own.
        if (tvListDetailsPicture->isColumnHidden(column))
            continue;
        const QString key = keyOf(FResults.FieldDef(column).Name);
        // An empty key means the column does not take part in sorting.
        const int place = key.isEmpty() ? -1 : int(sortFields.indexOf(key));
        if (place < 0)
            continue;
        // Places shown to the user start at 1. With sort fields A, B and B also in descFields, the
        // column with key B gets a descending mark numbered 2.
        marks.insert(column, {descFields.contains(key) ? Qt::DescendingOrder : Qt::AscendingOrder, place + 1});
        columns.insert(column);
    }
    Header->SetMarks(marks);
    FModel->SetSortColumns(columns);
}

QList<int> VAPIResultsViews::SelectedRows() const
{
    // A selected table row yields an index for each of its columns; the set reduces them to one
    // row number. It has no order of its own, hence the sort, which gives callers ascending rows.
    QSet<int> rows;
    for (const QModelIndex &index : ActiveView()->selectionModel()->selectedIndexes())
        rows.insert(index.row());
    QList<int> sorted(rows.begin(), rows.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

// Makes the row current in all three views, so switching views keeps the place. Rows outside the
// model, and any row of an empty one, are ignored.
void VAPIResultsViews::FocusRow(int row)
{
    if (row < 0 || row >= FModel->rowCount())
        return;
    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(tvListDetailsPicture),
                                    static_cast<QAbstractItemView *>(tvListCardDetails),
                                    static_cast<QAbstractItemView *>(tvListCardPicture)}) {
        const int column = view == tvListDetailsPicture ? FResults.FieldIndex(QStringLiteral("NAME"))
                                                        : static_cast<QListView *>(view)->modelColumn();
        // NoUpdate moves the current index without touching what is selected.
        view->selectionModel()->setCurrentIndex(FModel->index(row, column), QItemSelectionModel::NoUpdate);
    }
}

// Storing and restoring both pass this list of field names along with the header state, whose
// sections are plain column numbers.
QStringList VAPIResultsViews::layoutColumns() const
{
    return FResults.FieldNames();
}

// An empty file name means no layout is kept; RestoreLayout follows the same rule.
void VAPIResultsViews::StoreLayout(const QString &iniFile) const
{
    if (!iniFile.isEmpty())
        GridLayoutStore::Store(iniFile, LayoutName, layoutColumns(), Header->saveState());
}

void VAPIResultsViews::RestoreLayout(const QString &iniFile)
{
    if (iniFile.isEmpty())
        return;
    // The state holds widths, order and hidden columns, so it overrides what was set before:
    // column visibility or picture widths that should win have to be applied after it. Without a
    // stored state the header stays as it is.
    if (const std::optional<QByteArray> state = GridLayoutStore::Restore(iniFile, LayoutName, layoutColumns()))
        Header->restoreState(*state);
}

bool VAPIResultsViews::eventFilter(QObject *watched, QEvent *event)
{
    // The header's click signal carries no keys: keep those of the press.
    if (watched == Header->viewport() && event->type() == QEvent::MouseButtonPress)
        FShiftClick = static_cast<QMouseEvent *>(event)->modifiers() & Qt::ShiftModifier;
    // The press is only noted, not consumed, so the header still handles it and signals the click.
    return QStackedWidget::eventFilter(watched, event);
}
