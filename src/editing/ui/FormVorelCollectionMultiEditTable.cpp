/*
 * Edits the caller's records in a grid, with a side pane that shows picture, details, keywords and
 * images of the current row. Grid, pane and save all work on the same FRecords, and Editor does
 * the lookups, derived columns and saving. After the dialog is shown, a one-shot timer loads the
 * lookup lists and then hooks into FRecords; from then on each scroll restarts a second timer that
 * refills the pane. Closing goes through SaveChanges() and accept(), or through reject(), which
 * drops the changes. The column layout is restored at construction and stored at destruction.
 */
#include "editing/ui/FormVorelCollectionMultiEditTable.h"

#include "collection/ui/CollectionDetailGrid.h"
#include "collection/ui/CollectionRightPaneEditing.h"
#include "collection/ui/PictureWindow.h"
#include "database/DataModuleVorelList.h"
#include "database/DataSetTableModel.h"
#include "framework/GridLayoutStore.h"
#include "editing/MultiEditTableDetailRows.h"
#include "editing/ui/FormVorelListLookup.h"
#include "editing/ui/MultiEditTableDelegate.h"
#include "framework/PictureFunctions.h"
#include "framework/PlainHint.h"
#include "framework/SkinHelpers.h"
#include "framework/TarnResourceString.h"
#include "framework/TarnSettings.h"
#include "framework/TarnTypes.h"
#include "framework/UserPrompt.h"
#include "framework/ui/ControlPasses.h"
#include "framework/ui/DialogRibbon.h"
#include "framework/ui/HeaderTextsWhole.h"
#include "framework/ui/WidgetBusyIndicator.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Row height and column width that showImages() applies while the IMAGE column is visible.
constexpr int kImageRowHeight = 80;
constexpr int kImageColumnWidth = 100;

// The captions the user may rename.
QString renamedCaption(const QString &field, const QString &caption)
{
    // Holds pointers to the settings, so the texts are not copied for each call. A rename of "
    // Shelf " gives "Shelf"; one of blanks alone leaves the built-in caption.
    const QList<QPair<const char *, const QString *>> renames{
        {"CATALOG_NUMBER", &Settings.RenameCatalog}, {"CATALOG_NUMBER_2", &Settings.RenameCatalog2},
        {"CUSTOM1", &Settings.RenameCustom1},        {"CUSTOM2", &Settings.RenameCustom2},
        {"CUSTOM3", &Settings.RenameCustom3}};
    for (const auto &[name, rename] : renames)
        if (field == QLatin1String(name) && !rename->trimmed().isEmpty())
            return rename->trimmed();
    return caption;
}

}

// The order matters: configureColumns() ends in showImages(), which needs the grid, its model and
// the acnShowImages action, so these are created before it.
TfrmVorelCollectionMultiEditTable::TfrmVorelCollectionMultiEditTable(TDMVorelon &vorelon, TDMVorelList &lists,
                                                                     CachedDataSet &records, QWidget *parent)
    : QDialog(parent), Editor(vorelon, lists), FVorelon(vorelon), FLists(lists), FRecords(records)
{
    setObjectName(QStringLiteral("frmVorelCollectionMultiEditTable"));
    setWindowTitle(tr("Multi Edit"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    createActions(layout);

    FSplitter = new QSplitter(Qt::Horizontal, this);
    FSplitter->setObjectName(QStringLiteral("FSplitter"));
    layout->addWidget(FSplitter, 1);
    tvListDetailsPicture = new QTableView(FSplitter);
    tvListDetailsPicture->setObjectName(QStringLiteral("tvListDetailsPicture"));
    FModel = new DataSetTableModel(&FRecords, this);
    FModel->SetPictureFields({QStringLiteral("IMAGE")});
    tvListDetailsPicture->setModel(FModel);
    FDelegate = new MultiEditTableDelegate(Editor, this);
    tvListDetailsPicture->setItemDelegate(FDelegate);
    tvListDetailsPicture->setSelectionBehavior(QAbstractItemView::SelectItems);
    tvListDetailsPicture->setSortingEnabled(false);
    tvListDetailsPicture->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                          | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    tvListDetailsPicture->horizontalHeader()->setSectionsMovable(true);
    tvListDetailsPicture->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    tvListDetailsPicture->setContextMenuPolicy(Qt::CustomContextMenu);
    const Qt::ScrollBarPolicy bars =
        GetScrollbarMode(-1) == TScrollbarMode::Touch ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
    tvListDetailsPicture->setVerticalScrollBarPolicy(bars);
    createSidePane();
    FSplitter->setStretchFactor(0, 1);
    configureColumns();
    KeepHeaderTextsWhole(tvListDetailsPicture->horizontalHeader());

    // The first timer lets the dialog appear before the slow loading starts. The second restarts
    // with each scroll, so three row changes within 60 ms fill the side pane once, 100 ms after
    // the last.
    tmrFormShow.setInterval(1);
    tmrFormShow.setSingleShot(true);
    tmrDetails.setInterval(100);
    tmrDetails.setSingleShot(true);
    connect(&tmrFormShow, &QTimer::timeout, this, &TfrmVorelCollectionMultiEditTable::formShowTimer);
    connect(&tmrDetails, &QTimer::timeout, this, &TfrmVorelCollectionMultiEditTable::detailsTimer);
    // Connected after the tabs are added, so that building them does not already query keywords or
    // images.
    connect(PC1, &QTabWidget::currentChanged, this, &TfrmVorelCollectionMultiEditTable::refreshSideTab);
    connect(tvListDetailsPicture->horizontalHeader(), &QHeaderView::customContextMenuRequested, this,
            &TfrmVorelCollectionMultiEditTable::columnCustomization);
    connect(tvListDetailsPicture, &QWidget::customContextMenuRequested, this, [this](const QPoint &where) {
        QMenu menu(this);
        menu.addSection(tr("Customization"));
        menu.addActions({acnColumnCustomization, acnGridRestoreDefaults});
        menu.exec(tvListDetailsPicture->viewport()->mapToGlobal(where));
    });
    // Connected after configureColumns(), whose own section moves would otherwise each reload the
    // lookup lists.
    connect(tvListDetailsPicture->horizontalHeader(), &QHeaderView::sectionMoved, this,
            [this] { loadLookupLists(false); });
    FDelegate->EditCountries = [this] {
        TfrmVorelListCountry countries(FVorelon, FLists, this);
        countries.exec();
    };
    resize(1000, 700);
}

// The layout is stored however the dialog was closed, so cancelling the edits does not lose the
// user's columns.
TfrmVorelCollectionMultiEditTable::~TfrmVorelCollectionMultiEditTable()
{
    GridLayoutStore::Store(Settings.IniGridUserSettings, tvListDetailsPicture->objectName(), layoutColumns(),
                           tvListDetailsPicture->horizontalHeader()->saveState());
    // The hooks capture this dialog while FRecords lives on with the caller, so they must be
    // removed here. FHooked limits that to hooks set by this dialog; one that was never shown
    // leaves the caller's own in place.
    if (FHooked) {
        FRecords.BeforePost = nullptr;
        FRecords.AfterScroll = nullptr;
    }
}

// Runs before the grid and the side pane exist. The handlers read those members when triggered, so
// none may run until the constructor has created them.
void TfrmVorelCollectionMultiEditTable::createActions(QBoxLayout *layout)
{
    DialogRibbon ribbon(this, tr("Edit"));
    acnSaveClose = ribbon.Action("acnSaveClose", tr("Save and Close"), [this] {
        // A cell being edited is taken first.
        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
        tvListDetailsPicture->setFocus();
        if (Editor.SaveChanges(FRecords))
            accept();
    });
    acnCancelClose = ribbon.Action("acnCancelClose", tr("Cancel and Close"), [this] { reject(); });
    // Drops the changes but keeps the dialog open, and therefore asks first; "Cancel and Close"
    // goes straight to reject().
    acnCancelChanges = ribbon.Action("acnCancelChanges", tr("Cancel Changes"), [this] {
        if (UserPrompt::current().askYesNo(ResString(rsCancelChanges)))
            MultiEditTableEditor::CancelChanges(FRecords);
    });
    acnShowImages = ribbon.Action("acnShowImages", tr("Show Images"), [this](bool down) { showImages(down); });
    acnShowImages->setCheckable(true);
    acnColumnCustomization = ribbon.Action("acnColumnCustomization", tr("Column Customization"), [this] {
        columnCustomization(tvListDetailsPicture->horizontalHeader()->geometry().bottomLeft());
    });
    acnShowDetail = ribbon.Action("acnShowDetail", tr("Show Detail"),
                                  [this](bool down) { panRightDetail->setVisible(down); });
    acnShowDetail->setCheckable(true);
    acnShowDetail->setChecked(true);
    acnGridRestoreDefaults = ribbon.Action("acnGridRestoreDefaults", tr("Restore Defaults"), [this] {
        // Brings back the layout that configureColumns() stored before applying the user's own. As
        // this can show or hide columns, the row height, the "Show Images" tick and the lookup
        // lists are brought into line afterwards.
        if (const auto state = GridLayoutStore::Restore(Settings.IniGridUserSettingsDefault,
                                                        tvListDetailsPicture->objectName(), layoutColumns()))
            tvListDetailsPicture->horizontalHeader()->restoreState(*state);
        showImages(!tvListDetailsPicture->isColumnHidden(columnOf("IMAGE")));
        loadLookupLists(false);
    });
    ribbon.Group("tbActions", tr("Actions"), {acnSaveClose, acnCancelClose, acnCancelChanges});
    ribbon.Group("tbCustomization", tr("Customization"), {acnShowImages, acnColumnCustomization, acnShowDetail});
    layout->addWidget(ribbon.Bar);
}

void TfrmVorelCollectionMultiEditTable::createSidePane()
{
    panRightDetail = new QWidget(FSplitter);
    panRightDetail->setObjectName(QStringLiteral("panRightDetail"));
    panRightDetail->setMinimumWidth(250);
    auto *layout = new QVBoxLayout(panRightDetail);
    dbeImage = new QLabel(panRightDetail);
    dbeImage->setObjectName(QStringLiteral("dbeImage"));
    dbeImage->setAlignment(Qt::AlignCenter);
    dbeImage->setMinimumHeight(160);
    dbeImage->installEventFilter(this);
    dblNameYear = new QLabel(panRightDetail);
    dblNameYear->setObjectName(QStringLiteral("dblNameYear"));
    // Record text is shown literally, so characters that look like markup in a name are not
    // interpreted.
    dblNameYear->setTextFormat(Qt::PlainText);
    dblNameYear->setAlignment(Qt::AlignCenter);
    layout->addWidget(dbeImage);
    layout->addWidget(dblNameYear);
    PC1 = new QTabWidget(panRightDetail);
    PC1->setObjectName(QStringLiteral("PC1"));
    vgDetails = new QTableWidget(0, 2, PC1);
    vgDetails->setObjectName(QStringLiteral("vgDetails"));
    vgDetails->horizontalHeader()->hide();
    vgDetails->verticalHeader()->hide();
    vgDetails->horizontalHeader()->setStretchLastSection(true);
    vgDetails->setSelectionMode(QAbstractItemView::SingleSelection);
    // A double click edits an editable row; Enter or leaving the pane posts
    // the record, whose derived columns are kept as in the grid.
    FDetailsEditing =
        new CollectionRightPaneEditing(vgDetails, FRecords, &FLists, FDetailsEdit, this, MultiEditTableDetailRows());
    FDetailsEditing->ShowPostError = [](const QString &message) { UserPrompt::current().showError(message); };
    // Refills the pane at once when an edit ends, without the timer's delay.
    FDetailsEditing->Ended = [this] { detailsTimer(); };
    // The order of the tabs counts: refreshSideTab() knows "Keywords" as index 1 and "Images" as
    // index 2.
    PC1->addTab(vgDetails, tr("Details"));
    auto *keywords = new QWidget(PC1);
    auto *keywordLayout = new QVBoxLayout(keywords);
    labAssignedKeywords = new QLabel(keywords);
    labAssignedKeywords->setObjectName(QStringLiteral("labAssignedKeywords"));
    labAssignedKeywords->setWordWrap(true);
    labAssignedKeywords->setTextFormat(Qt::PlainText);
    keywordLayout->addWidget(new QLabel(tr("Assigned Keywords"), keywords));
    keywordLayout->addWidget(labAssignedKeywords);
    keywordLayout->addStretch();
    PC1->addTab(keywords, tr("Keywords"));
    cvImages = new QListWidget(PC1);
    cvImages->setObjectName(QStringLiteral("cvImages"));
    cvImages->setViewMode(QListView::IconMode);
    cvImages->setIconSize(QSize(120, 6 * fontMetrics().height()));
    PC1->addTab(cvImages, tr("Images"));
    layout->addWidget(PC1, 1);
}

// The result serves both as field index in FRecords and as column of the grid, since the model
// shows the fields in dataset order. It is negative for a missing field, which callers have to
// test before using it.
int TfrmVorelCollectionMultiEditTable::columnOf(const char *field) const
{
    return FRecords.FieldIndex(QLatin1String(field));
}

QStringList TfrmVorelCollectionMultiEditTable::layoutColumns() const
{
    return FRecords.FieldNames();
}

// Tells LoadLookupLists() which columns are on show. The order is that of Columns(), not the one
// the user has dragged the columns into.
QStringList TfrmVorelCollectionMultiEditTable::visibleFields() const
{
    QStringList fields;
    for (const MultiEditTableColumn &column : MultiEditTableEditor::Columns()) {
        const int index = columnOf(column.field);
        if (index >= 0 && !tvListDetailsPicture->isColumnHidden(index))
            fields << QLatin1String(column.field);
    }
    return fields;
}

// Hides everything, then lays out the known columns, stores that as the default and puts the
// user's layout on top. With an inactive query there are no fields to arrange, and nothing is
// done.
void TfrmVorelCollectionMultiEditTable::configureColumns()
{
    if (!FRecords.Active())
        return;
    QHeaderView *header = tvListDetailsPicture->horizontalHeader();
    for (int index = 0; index < FRecords.FieldCount(); ++index)
        tvListDetailsPicture->setColumnHidden(index, true);
    int visual = 0;
    for (const MultiEditTableColumn &column : MultiEditTableEditor::Columns()) {
        const int index = columnOf(column.field);
        if (index < 0)
            continue;
        const QString field = QLatin1String(column.field);
        FModel->SetCaption(field, renamedCaption(field, tr(column.caption)));
        // The visual position is looked up afresh because earlier moves shift the other sections.
        // If the first two entries are fields 7 and 3, field 7 goes to position 0 and field 3 to
        // position 1; a missing field uses up no position.
        header->moveSection(header->visualIndex(index), visual++);
        tvListDetailsPicture->setColumnHidden(index, !column.shownAtStart);
    }
    // Must come before the user's layout is restored, or "Restore Defaults" would only bring back
    // that layout.
    GridLayoutStore::Store(Settings.IniGridUserSettingsDefault, tvListDetailsPicture->objectName(), layoutColumns(),
                           header->saveState());
    if (const auto state =
            GridLayoutStore::Restore(Settings.IniGridUserSettings, tvListDetailsPicture->objectName(), layoutColumns()))
        header->restoreState(*state);
    // Columns never offered stay hidden whatever a layout says.
    for (int index = 0; index < FRecords.FieldCount(); ++index) {
        const QString field = FRecords.FieldDef(index).Name;
        const auto &columns = MultiEditTableEditor::Columns();
        // The search begins at the second entry, so the first one of Columns() counts as not
        // offered and is hidden as well. Columns() must therefore not be empty.
        const bool offered = std::any_of(columns.begin() + 1, columns.end(), [&](const MultiEditTableColumn &c) {
            return field == QLatin1String(c.field);
        });
        if (!offered)
            tvListDetailsPicture->setColumnHidden(index, true);
    }
    showImages(!tvListDetailsPicture->isColumnHidden(columnOf("IMAGE")));
}

// Keeps three things in step: the IMAGE column, the row height and the tick of the action. Rows
// are fixed at 80 pixels with pictures and follow their contents without. Without an IMAGE field
// it changes nothing.
void TfrmVorelCollectionMultiEditTable::showImages(bool shown)
{
    const int image = columnOf("IMAGE");
    if (image < 0)
        return;
    tvListDetailsPicture->setColumnHidden(image, !shown);
    QHeaderView *rows = tvListDetailsPicture->verticalHeader();
    if (shown) {
        rows->setSectionResizeMode(QHeaderView::Fixed);
        rows->setDefaultSectionSize(kImageRowHeight);
        tvListDetailsPicture->setColumnWidth(image, kImageColumnWidth);
    } else {
        rows->setSectionResizeMode(QHeaderView::ResizeToContents);
    }
    acnShowImages->setChecked(shown);
}

// Lists the columns under their current captions, renamed ones included. The picture column is
// left out because "Show Images" handles it together with the row height, and ID is not offered.
void TfrmVorelCollectionMultiEditTable::columnCustomization(const QPoint &where)
{
    QMenu menu(this);
    for (const MultiEditTableColumn &column : MultiEditTableEditor::Columns()) {
        const int index = columnOf(column.field);
        if (index < 0 || column.kind == MultiEditTableColumn::Picture || QLatin1String(column.field) == QLatin1String("ID"))
            continue;
        QAction *toggle = menu.addAction(FModel->headerData(index, Qt::Horizontal).toString());
        toggle->setCheckable(true);
        toggle->setChecked(!tvListDetailsPicture->isColumnHidden(index));
        // A column just shown may need a lookup list that was skipped while it was hidden, so the
        // lists are loaded again.
        connect(toggle, &QAction::toggled, this, [this, index](bool shown) {
            tvListDetailsPicture->setColumnHidden(index, !shown);
            loadLookupLists(false);
        });
    }
    menu.exec(tvListDetailsPicture->horizontalHeader()->mapToGlobal(where));
}

void TfrmVorelCollectionMultiEditTable::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    SetControlHints(this);
    tmrFormShow.start();
}

// The lists are loaded at each showing, but the hooks are set once. They come after the first
// load, so its move to the first record does not start the details timer; loadLookupLists() fills
// the pane itself.
void TfrmVorelCollectionMultiEditTable::formShowTimer()
{
    loadLookupLists(true);
    if (FHooked)
        return;
    FRecords.AfterScroll = [this](CachedDataSet &) { tmrDetails.start(); };
    // Runs for posts from the grid and from the side pane alike, as both go into FRecords, so the
    // derived columns are dealt with in one place.
    FRecords.BeforePost = [this](CachedDataSet &record) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        Editor.KeepDerivedFields(record);
        QApplication::restoreOverrideCursor();
    };
    // Makes the dataset follow the grid. Rows count from 0 and RecNo from 1, so row 4 is record 5.
    // The comparison avoids moving to the record already current, and the state test keeps a
    // selection change from leaving a record that is being edited.
    connect(tvListDetailsPicture->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid() && FRecords.RecNo() != current.row() + 1 && FRecords.State() == dsBrowse)
                    FRecords.SetRecNo(current.row() + 1);
            });
    FHooked = true;
}

void TfrmVorelCollectionMultiEditTable::loadLookupLists(bool withProgress)
{
    TWidgetBusyIndicator progress(this);
    NullBusyIndicator quiet;
    BusyIndicator &shown = withProgress ? static_cast<BusyIndicator &>(progress) : quiet;
    shown.begin(tr("Loading Lookup Data..."));
    // Only the load at showing goes to the first record; a reload after a column change keeps the
    // user's row.
    if (!FRecords.IsEmpty() && withProgress)
        FRecords.First();
    try {
        Editor.LoadLookupLists(visibleFields(), shown);
    } catch (const EError &error) {
        // Ended before the message, so the progress display does not linger behind it. The side
        // pane is still filled afterwards, even though the lists failed.
        shown.end();
        UserPrompt::current().showError(error.message());
    }
    shown.setStatus(tr("Preparing Grid..."));
    shown.processEvents();
    detailsTimer();
    shown.end();
    tvListDetailsPicture->setFocus();
}

// Also called directly, after loading and when an edit in the pane ends. Stopping the timer first
// drops a pending run that would only repeat the work. Without a current record, picture, name and
// rows are emptied.
void TfrmVorelCollectionMultiEditTable::detailsTimer()
{
    tmrDetails.stop();
    const bool row = FRecords.Active() && !FRecords.IsEmpty();
    QImage picture;
    if (row && !FRecords.IsNull(QStringLiteral("IMAGE")))
        LoadPictureFromBlob(FRecords.Value(QStringLiteral("IMAGE")), picture);
    // Scaled to fit with its proportions kept: a 400 x 200 picture in a 250 x 160 label is limited
    // by the width and becomes 250 x 125.
    dbeImage->setPixmap(picture.isNull() ? QPixmap()
                                         : QPixmap::fromImage(picture.scaled(dbeImage->size(), Qt::KeepAspectRatio,
                                                                             Qt::SmoothTransformation)));
    dblNameYear->setText(row && FRecords.HasField(QStringLiteral("NAME_YEAR"))
                             ? FRecords.Value(QStringLiteral("NAME_YEAR")).toString()
                             : QString());
    // A row being edited in the pane keeps its editor.
    if (!FDetailsEdit) {
        if (row)
            FillDetailRows(vgDetails, MultiEditTableDetailRows(), FRecords, FModel);
        else
            vgDetails->setRowCount(0);
    }
    refreshSideTab();
}

// Queries only for the tab in front; the others catch up through currentChanged when they are
// opened. The pictures are rebuilt only if there is an ID and RefreshImages() returns true,
// otherwise the list stays as it is.
void TfrmVorelCollectionMultiEditTable::refreshSideTab()
{
    const QVariant id = FRecords.Active() && !FRecords.IsEmpty() ? FRecords.Value(QStringLiteral("ID")) : QVariant();
    try {
        if (PC1->currentIndex() == 1) {
            const QString names = Editor.RefreshKeywords(id);
            labAssignedKeywords->setText(names);
            labAssignedKeywords->setToolTip(PlainHint(names));
        } else if (PC1->currentIndex() == 2 && !id.isNull() && Editor.RefreshImages(id)) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            cvImages->clear();
            const int image = Editor.tabImages.FieldIndex(QStringLiteral("IMAGE"));
            // Without an IMAGE field the loop does not run and the list stays empty. Each record
            // gets an item, even if its picture remains null.
            for (int at = 0; image >= 0 && at < Editor.tabImages.RecordCount(); ++at) {
                QImage picture;
                LoadPictureFromBlob(Editor.tabImages.ValueAt(at, image), picture);
                auto *item = new QListWidgetItem(cvImages);
                item->setIcon(QIcon(QPixmap::fromImage(picture)));
            }
            QApplication::restoreOverrideCursor();
        }
    } catch (const EError &error) {
        UserPrompt::current().showError(error.message());
    }
}

// Clicking the side picture opens it in its own window, and the event ends here. The record's
// number and import type are passed along only with the high quality setting on; otherwise an
// empty text and 0 are.
bool TfrmVorelCollectionMultiEditTable::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dbeImage && event->type() == QEvent::MouseButtonRelease && FRecords.Active() && !FRecords.IsEmpty()
        && !FRecords.IsNull(QStringLiteral("IMAGE"))) {
        const bool highQuality = Settings.AlwaysShowHighQualityImages;
        ShowPicture(FRecords.Value(QStringLiteral("IMAGE")), FRecords.Value(QStringLiteral("NAME_YEAR")).toString(), this,
                    highQuality ? FRecords.Value(QStringLiteral("UNIQUE_NUMBER")).toString() : QString(), false,
                    highQuality ? FRecords.Value(QStringLiteral("STAMP_IMPORT_TYPE")).toInt() : 0);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// QDialog also sends Escape and the window's close button here, so each of these ways out drops
// the changes, not just "Cancel and Close".
void TfrmVorelCollectionMultiEditTable::reject()
{
    // Nothing posted here may reach a later apply of the browser's query.
    MultiEditTableEditor::CancelChanges(FRecords);
    QDialog::reject();
}
