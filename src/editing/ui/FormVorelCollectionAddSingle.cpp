/*
 * Puts a RecordEditor behind a ribbon, tabbed pages and modal sub-dialogs. ShowRecordEditor hands
 * over the row and runs the dialog; the first show event then has the editor open its detail sets,
 * and the editor reports back through function hooks set in the constructor, which repaint the
 * pages. Ribbon actions first move the focus so that typed text reaches the row, then call the
 * editor. Closing by Esc, the window frame, Delete or Cancel and Close runs through closeEvent,
 * where the editor may refuse, while Save and Close accepts directly. The instance is used for
 * many showings, so per-showing state is reset at each hand-over.
 */
#include "editing/ui/FormVorelCollectionAddSingle.h"

#include "database/DataModuleVorelon.h"
#include "database/DataSetTableModel.h"
#include "editing/SaneScannerSource.h"
#include "framework/GridLayoutStore.h"
#include "editing/ui/FieldBinder.h"
#include "editing/ui/FormVorelCollectionAddQuantity.h"
#include "editing/ui/FormVorelCollectionAddTrade.h"
#include "editing/ui/FormVorelAddPictureFromDevice.h"
#include "editing/ui/RecordImagesPage.h"
#include "editing/ui/RecordListPages.h"
#include "editing/ui/RecordListEditorButtons.h"
#include "editing/ui/RecordPanels.h"
#include "collection/ui/PictureWindow.h"
#include "framework/TarnSettings.h"
#include "framework/TarnTypes.h"
#include "framework/ui/DialogRibbon.h"
#include "framework/ui/LiveTexts.h"
#include "framework/UserPrompt.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

TfrmVorelCollectionAddSingle::TfrmVorelCollectionAddSingle(TDMVorelon &vorelon, TDMVorelList &lists, QWidget *parent)
    : QDialog(parent), Editor(vorelon, lists), FVorelon(vorelon), FLists(lists),
      FBinder(new FieldBinder([this] { return Editor.dsCollectionList; }, this))
{
    setObjectName(QStringLiteral("frmVorelCollectionAddSingle"));
    // Has to exist before createActions, which registers the ribbon's captions with it.
    FTexts = new LiveTexts(this);
    FTexts->Add([this] { setWindowTitle(tr("Stamp Properties")); });
    auto *layout = new QVBoxLayout(this);
    createActions(layout);

    FTop = new RecordTopPanel(*FBinder, lists, this);
    auto *top = new QHBoxLayout;
    top->addWidget(FTop, 1);
    dbeImage = new RecordPictureControl(this);
    dbeImage->setObjectName(QStringLiteral("dbeImage"));
    dbeImage->setFixedSize(160, 120);
    top->addWidget(dbeImage);
    layout->addLayout(top);
    PC1 = new QTabWidget(this);
    PC1->setObjectName(QStringLiteral("PC1"));
    FAdditional = new RecordAdditionalPage(*FBinder, lists, PC1);
    FKeywordsStatus = new RecordKeywordsStatusPage(Editor, PC1);
    FQuantities = new RecordQuantitiesPage(Editor, lists, PC1);
    FTrades = new RecordTradesPage(Editor, vorelon, lists, PC1);
    FImages = new RecordImagesPage(Editor, PC1);
    // QT_TR_NOOP only marks the captions for translation. The closure below passes them through
    // tr() each time it runs, so the tabs can follow a change of language; until then they are
    // added without text.
    const std::pair<QWidget *, const char *> pages[]{{FAdditional, QT_TR_NOOP("Additional")},
                                                     {new RecordNotesPage(*FBinder, PC1), QT_TR_NOOP("Notes / Links")},
                                                     {FKeywordsStatus, QT_TR_NOOP("Keywords / Status")},
                                                     {FQuantities, QT_TR_NOOP("Quantities")},
                                                     {FTrades, QT_TR_NOOP("Purchases / Sales")},
                                                     {FImages, QT_TR_NOOP("Images")}};
    for (const auto &[page, caption] : pages)
        PC1->addTab(page, QString());
    // The closure keeps its own copy of the array, as the local one ends with the constructor.
    // Tabs are looked up by their page, so a caption stays with its page whatever the tab order.
    FTexts->Add([this, pages] {
        for (const auto &[page, caption] : pages)
            PC1->setTabText(PC1->indexOf(page), tr(caption));
    });
    layout->addWidget(PC1, 1);
    ConnectRecordListEditors(this, vorelon, lists);

    dbeTempEdit = new QLineEdit(this);
    dbeTempEdit->setObjectName(QStringLiteral("dbeTempEdit"));
    // This edit exists to take the focus away from the others, which makes them finish their
    // entry. It is one pixel in size and not hidden, because a hidden widget cannot receive the
    // focus.
    dbeTempEdit->setFixedSize(1, 1);
    auto *status = new QHBoxLayout;
    FRecordAdded = new QLabel(this);
    FRecordAdded->setObjectName(QStringLiteral("labRecordAdded"));
    FRecordLastEdit = new QLabel(this);
    FRecordLastEdit->setObjectName(QStringLiteral("labRecordLastEdit"));
    status->addWidget(FRecordAdded);
    status->addWidget(FRecordLastEdit);
    status->addStretch();
    status->addWidget(dbeTempEdit);
    layout->addLayout(status);
    // Registered after both labels are created, since ShowRecordDates writes to them.
    FTexts->Add([this] { ShowRecordDates(); });

    tmrCalculateSum.setSingleShot(true);
    connect(&tmrCalculateSum, &QTimer::timeout, FTrades, &RecordTradesPage::ShowTotals);
    // Restarting a single-shot timer puts off its timeout, so a burst of changes leads to one
    // recalculation. Changes at 0, 4 and 8 ms give a single ShowTotals at about 18 ms.
    Editor.TotalsChanged = [this] { tmrCalculateSum.start(10); };
    Editor.DetailSetsOpened = [this] { showRecord(); };
    Editor.CountryText = [this] { return FTop->CountryText(); };
    Editor.Pictures.PrimaryChanged = [this] { ShowPrimaryPicture(); };
    connect(dbeImage, &RecordPictureControl::Clicked, this,
            [this] { showEnlarged(Editor.Pictures.PrimaryShowArguments()); });
    connect(FImages, &RecordImagesPage::ShowAdditionalRequested, this, [this] {
        // The arguments are optional: without them nothing is opened.
        if (const auto shown = Editor.Pictures.AdditionalShowArguments())
            showEnlarged(*shown);
    });
    // Ticks that follow the quantities show at once.
    Editor.Holdings.AfterRowPost = [this] {
        Editor.SetStatusesFromQuantities();
        // SetStatusesFromQuantities is called whatever the setting; only the repaint of the status
        // page depends on the flag.
        if (Editor.QuantitesChangeStatuses)
            FKeywordsStatus->Refresh();
    };
    connect(FQuantities, &RecordQuantitiesPage::AddRequested, this, [this] { editHolding(true); });
    connect(FQuantities, &RecordQuantitiesPage::EditRequested, this, [this] { editHolding(false); });
    connect(FTrades, &RecordTradesPage::AddRequested, this, [this](bool purchase) { editTrade(purchase, true); });
    connect(FTrades, &RecordTradesPage::EditRequested, this, [this](bool purchase) { editTrade(purchase, false); });
    // The pages send the grid number with the signal. Action 2 uses it to put back the factory
    // layout of that one grid.
    const auto restoreDefaults = [this](int grid) { ManageDetailGridLayouts(2, grid); };
    connect(FQuantities, &RecordQuantitiesPage::RestoreDefaultsRequested, this, restoreDefaults);
    connect(FTrades, &RecordTradesPage::RestoreDefaultsRequested, this, restoreDefaults);
    resize(900, 720);
}

// The grids' models read the editor's lists, which are gone before the
// dialog hides its widgets.
TfrmVorelCollectionAddSingle::~TfrmVorelCollectionAddSingle()
{
    hide();
}

// Builds the ribbon and its actions. The helper lambdas hold the local ribbon by reference and are
// used only in this method, whereas the closures that outlive it capture `this` or plain pointers.
void TfrmVorelCollectionAddSingle::createActions(QBoxLayout *layout)
{
    DialogRibbon ribbon(this, QString());
    // Bar and Tab are copied out of the ribbon object, which is gone by the time a change of
    // language runs this closure again.
    FTexts->Add([bar = ribbon.Bar, tab = ribbon.Tab] { bar->SetTabCaption(tab, tr("Edit")); });
    const auto action = [this, &ribbon](const char *name, const char *caption, auto run) {
        QAction *created = ribbon.Action(name, QString(), run);
        FTexts->Text(created, caption);
        return created;
    };
    const auto group = [this, &ribbon](const char *name, const char *caption, const QList<QAction *> &actions) {
        TRibbonGroup *created = ribbon.Group(name, QString(), actions);
        FTexts->Add([created, caption] { created->SetCaption(tr(caption)); });
    };
    QAction *saveClose = action("acnSaveClose", QT_TR_NOOP("Save and Close"), [this] {
        commitFocusedEdit();
        if (Editor.SaveAndClose()) {
            // The layouts are stored here because accept() does not pass through closeEvent, which
            // stores them on the other ways out. A refused save leaves the dialog open and stores
            // nothing.
            ManageDetailGridLayouts(0);
            accept();
        }
    });
    QAction *saveNew = action("acnSaveNew", QT_TR_NOOP("Save and New"), [this] {
        // The focus is not given back to the old editor, as commitFocusedEdit would do, because
        // the name box takes it for the new record.
        dbeTempEdit->setFocus();
        Editor.SaveAndNew();
        FTop->findChild<QLineEdit *>(QStringLiteral("dbeName"))->setFocus();
    });
    QAction *saveNewClone = action("acnSaveNewClone", QT_TR_NOOP("Save and New (Clone)"), [this] {
        commitFocusedEdit();
        Editor.SaveAndNewClone();
    });
    QAction *remove = action("acnDelete", QT_TR_NOOP("Delete"), [this] {
        dbeTempEdit->setFocus();
        if (Editor.DeleteRecord())
            close();
    });
    QAction *cancelClose = action("acnCancelClose", QT_TR_NOOP("Cancel and Close"), [this] {
        // Set before close(), because closeEvent turns FCancel into the Rejected result.
        Editor.FCancel = true;
        Editor.FOK = false;
        close();
    });
    group("rgAction", QT_TR_NOOP("Action"), {saveClose, saveNew, saveNewClone, remove, cancelClose});
    QAction *addPicture = action("acnAddPictureFile", QT_TR_NOOP("Add Image from File"), [this] {
        const QString file = FImages->PictureFileChooser(this);
        // An empty path means that no file was chosen. The page is repainted only if the editor
        // took the picture.
        if (!file.isEmpty() && Editor.Pictures.AddPrimaryFromFile(file))
            FImages->Refresh();
    });
    QAction *removePicture = action("acnRemovePicture", QT_TR_NOOP("Remove Image"), [this] {
        Editor.Pictures.RemovePrimary();
        FImages->Refresh();
    });
    QAction *scanPicture = action("acnAddPictureDevice", QT_TR_NOOP("Add Image from Device"), [this] {
        // Declared before the dialog, which keeps a reference to it: locals are destroyed in
        // reverse order, so the scanner source outlives the dialog. The picture buffer is
        // FVorelon's, also passed by reference, so its content carries over to the next opening.
        SaneScannerSource scanner;
        TfrmVorelAddPictureFromDevice scan(scanner, FVorelon.msPicFromDevice, this);
        if (scan.exec() == QDialog::Accepted && Editor.Pictures.SetPrimary(scan.OutputJpeg()))
            FImages->Refresh();
    });
    group("rgImages", QT_TR_NOOP("Images"), {addPicture, removePicture, scanPicture});
    QList<QAction *> quick{action("acnSave", QT_TR_NOOP("Save"), [this] {
                               commitFocusedEdit();
                               Editor.Save();
                           }),
                           action("acnCancel", QT_TR_NOOP("Cancel"), [this] { Editor.CancelEdits(); })};
    QList<QAction *> moves;
    // The init-capture `move = move` gives each action its own copy of the direction; the loop's
    // binding is gone when the action is triggered.
    for (const auto &[name, caption, move] :
         {std::tuple{"acnFirst", QT_TR_NOOP("First"), RecordEditor::Move::First},
          std::tuple{"acnPrevious", QT_TR_NOOP("Previous"), RecordEditor::Move::Prior},
          std::tuple{"acnNext", QT_TR_NOOP("Next"), RecordEditor::Move::Next},
          std::tuple{"acnLast", QT_TR_NOOP("Last"), RecordEditor::Move::Last}})
        moves << action(name, caption, [this, move = move] {
            // Text still in an editor belongs to the current row, so it has to be written before
            // Navigate changes which row that is.
            commitFocusedEdit();
            Editor.Navigate(move);
        });
    const auto addQuick = [&ribbon](const QList<QAction *> &actions) {
        for (QAction *each : actions) {
            QToolButton *button = ribbon.Bar->AddQuickAccess(each);
            // Replaces the three-letter prefix of the action's name: acnSave gives btnSave.
            button->setObjectName(QStringLiteral("btn") + each->objectName().mid(3));
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        }
    };
    addQuick(quick);
    ribbon.Bar->AddQuickAccessSeparator();
    addQuick(moves);
    layout->addWidget(ribbon.Bar);
}

// Runs one complete showing: reset, hand-over, modal loop, read-back. exec() returns only after
// the dialog has closed, so the flags returned at the end describe the finished session.
RecordEditorReadBack TfrmVorelCollectionAddSingle::ShowRecordEditor(const RecordEditorHandOver &handOver)
{
    // Comes before the hand-over fields are filled, so that whatever it resets cannot overwrite
    // them.
    SetValuesDefault();
    Editor.dsCollectionList = handOver.records;
    Editor.FiViewBy = handOver.viewBy;
    Editor.FClone = handOver.clone;
    Editor.FSourceID = handOver.sourceId;
    Editor.AfterRecordApplied = handOver.afterApply;
    // Translates the editor's enum into the dataset name the caller expects; whatever is neither
    // Holdings nor Purchases goes to tabSales. The caller's function is copied into the closure
    // and may be empty, hence the check.
    Editor.CalculateDataSetMainSums = [calculate = handOver.calculateMainSums](RecordSums sums) {
        if (calculate)
            calculate(sums == RecordSums::Holdings    ? QStringLiteral("tabQuantites")
                      : sums == RecordSums::Purchases ? QStringLiteral("tabPurchases")
                                                      : QStringLiteral("tabSales"));
    };
    SetQuantitesChangeStatuses(handOver.quantitiesChangeStatuses);
    exec();
    // The dialog lives on after this call, so the caller's callbacks are dropped here and cannot
    // be run once its hand-over is over.
    Editor.AfterRecordApplied = nullptr;
    Editor.CalculateDataSetMainSums = nullptr;
    return {Editor.FChanged, Editor.FFinalStatusChanged, Editor.FFinalImagesChanged, QuantitesChangeStatuses()};
}

void TfrmVorelCollectionAddSingle::SetQuantitesChangeStatuses(bool ticked)
{
    // With signals blocked setChecked does not reach the box's handlers, so the editor's flag is
    // set by hand below. Without that line the box and the editor could disagree.
    const QSignalBlocker detached(FQuantities->chkQuantitesChangeStatuses);
    FQuantities->chkQuantitesChangeStatuses->setChecked(ticked);
    Editor.QuantitesChangeStatuses = ticked;
}

bool TfrmVorelCollectionAddSingle::QuantitesChangeStatuses() const
{
    return FQuantities->chkQuantitesChangeStatuses->isChecked();
}

void TfrmVorelCollectionAddSingle::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Opening the record again then would disturb the edit in progress.
    if (event->spontaneous())
        return;
    Editor.StartShowing();
    PC1->setCurrentIndex(0);
    FAdditional->LockColnectNumber();
    FAdditional->SetCustomFieldCaptions();
    FQuantities->ApplyValueFormats();
    FTrades->ApplyValueFormats();
    // If opening the sets fails, the copy for a clone is skipped, the message is shown and the
    // dialog stays open.
    try {
        Editor.OpenRecordDetailSets();
        if (Editor.FClone)
            Editor.CopyFromSourceRecord(Editor.FSourceID);
    } catch (const EError &error) {
        UserPrompt::current().showError(error.message());
    }
    // After the lists open: their reset puts the grids' columns back.
    ManageDetailGridLayouts(1);
    FTop->findChild<QLineEdit *>(QStringLiteral("dbeName"))->setFocus();
}

// Repaints what depends on the current record. It runs as the editor's DetailSetsOpened hook, so
// the pages read sets that are already open.
void TfrmVorelCollectionAddSingle::showRecord()
{
    FBinder->Refresh();
    FKeywordsStatus->Refresh();
    FTrades->ShowTotals();
    FImages->Refresh();
    ShowPrimaryPicture();
    ShowRecordDates();
}

void TfrmVorelCollectionAddSingle::ShowPrimaryPicture()
{
    const CachedDataSet *record = Editor.dsCollectionList;
    // Without an open, non-empty record a null QVariant is passed, so the picture of the previous
    // record is not kept.
    dbeImage->SetPicture(record && record->Active() && !record->IsEmpty() ? record->Value(QStringLiteral("IMAGE"))
                                                                          : QVariant());
}

void TfrmVorelCollectionAddSingle::showEnlarged(const PictureShowArguments &shown)
{
    ShowPicture(shown.picture, shown.caption, this, shown.uniqueNumber, shown.additional, shown.importType);
}

// Also registered with the live texts, so it can run before any record is handed over; the checks
// on the dataset cover that case.
void TfrmVorelCollectionAddSingle::ShowRecordDates()
{
    const CachedDataSet *record = Editor.dsCollectionList;
    const auto date = [record](const char *field) {
        // A null or unreadable date makes an invalid QDate, whose text is empty. The labels below
        // are then cleared and do not show a prefix with nothing after it.
        return record && record->Active() && !record->IsEmpty() ? record->Value(QLatin1String(field)).toDate().toString(Qt::ISODate)
                                                                : QString();
    };
    const QString added = date("RECORD_ADDED");
    const QString edited = date("RECORD_LAST_EDIT");
    FRecordAdded->setText(added.trimmed().isEmpty() ? QString() : tr("Record Added") + QStringLiteral(": ") + added);
    FRecordLastEdit->setText(edited.trimmed().isEmpty() ? QString() : tr("Record Last Edited") + QStringLiteral(": ") + edited);
}

// Makes the focused editor finish its entry by moving the focus away and then back, so the user
// can go on typing where they were.
void TfrmVorelCollectionAddSingle::commitFocusedEdit()
{
    QWidget *focused = focusWidget();
    dbeTempEdit->setFocus();
    // The focus stays on the hidden helper's one pixel if it was there already, if it came from a
    // table or other item view, or if the old widget is disabled after the commit and so could not
    // take it.
    if (focused && focused != dbeTempEdit && !qobject_cast<QAbstractItemView *>(focused) && focused->isEnabled())
        focused->setFocus();
}

void TfrmVorelCollectionAddSingle::closeEvent(QCloseEvent *event)
{
    // Pending text has to be in the row before CloseRequested decides about the record.
    dbeTempEdit->setFocus();
    ManageDetailGridLayouts(0);
    // The editor has the last word. If it refuses, the event is ignored and the dialog stays open,
    // with the layouts already stored. The base class handler is not called, because it would call
    // reject(), which here leads back to close().
    if (Editor.CloseRequested()) {
        setResult(Editor.FCancel ? QDialog::Rejected : QDialog::Accepted);
        event->accept();
    } else {
        event->ignore();
    }
}

// QDialog calls this for Esc. Going through close() gives Esc the same commit, layout storing and
// question to the editor as the window's close button.
void TfrmVorelCollectionAddSingle::reject()
{
    close();
}

void TfrmVorelCollectionAddSingle::ManageDetailGridLayouts(int AAction, int AGrid)
{
    // The order is part of the interface: AGrid is the position in this list plus one.
    const QList<QTableView *> views{FQuantities->tvQuantites, FTrades->tvPurchased, FTrades->tvSales};
    // Keyed by field, so that a layout outlives a switch of the language.
    const auto columns = [](const QTableView *view) {
        QStringList names;
        const auto *model = qobject_cast<const DataSetTableModel *>(view->model());
        // Stops at the smaller of the model's column count and the dataset's field count. A view
        // without a DataSetTableModel gives an empty list.
        for (int column = 0; model && column < model->columnCount() && column < model->DataSet()->FieldCount(); ++column)
            names << model->DataSet()->FieldDef(column).Name;
        return names;
    };
    // The browser keeps grids of the same names in the same files: the
    // editor's go under its own name.
    const auto name = [this](const QTableView *view) { return objectName() + QLatin1Char('.') + view->objectName(); };
    // Leaves the header as it is when the store has no layout to give back.
    const auto restore = [&](QTableView *view, const QString &file) {
        if (const auto state = GridLayoutStore::Restore(file, name(view), columns(view)))
            view->horizontalHeader()->restoreState(*state);
    };
    if (AAction == 0) {
        for (QTableView *view : views)
            GridLayoutStore::Store(Settings.IniGridUserSettings, name(view), columns(view),
                                   view->horizontalHeader()->saveState());
    } else if (AAction == 1) {
        // The factory layouts are taken from the untouched grids, so this must come before the
        // user's layouts are restored below. The flag keeps later showings, whose grids already
        // carry the user's columns, from overwriting them.
        if (FGridFirstRun) {
            for (QTableView *view : views)
                GridLayoutStore::Store(Settings.IniGridUserSettingsDefault, name(view), columns(view),
                                       view->horizontalHeader()->saveState());
            FGridFirstRun = false;
        }
        for (QTableView *view : views)
            restore(view, Settings.IniGridUserSettings);
    } else if (AAction == 2 && AGrid >= 1 && AGrid <= views.size()) {
        // Grid 3 takes index 2, tvSales. Numbers outside 1 to 3, including the default 0, do
        // nothing.
        restore(views.at(AGrid - 1), Settings.IniGridUserSettingsDefault);
    }
}

// Adds a holding or changes the current one. The row is put into insert or edit state first, the
// dialog writes into it, and then it is posted here or cancelled.
void TfrmVorelCollectionAddSingle::editHolding(bool add)
{
    CachedDataSet &list = Editor.cdsQuantitesShow();
    list.CheckBrowseMode();
    if (!add && list.IsEmpty())
        return;
    // Counted before the insert, so that the new row does not count itself. With two holdings
    // present the new one gets POS 3.
    const int rows = list.RecordCount();
    if (add)
        Editor.Holdings.InsertRow();
    else
        list.Edit();
    TfrmVorelCollectionAddQuantity dialog(FLists, this);
    dialog.SetDataSet(&list);
    if (dialog.exec() != QDialog::Accepted) {
        // Drops the inserted row, or the changes to an existing one.
        list.Cancel();
        return;
    }
    try {
        // The dialog binds only the keys of the two conditions, so their display texts are stored
        // here, while the row is still in edit state.
        list.SetValue(QStringLiteral("CONDITION"), dialog.ConditionText());
        list.SetValue(QStringLiteral("GUM_CONDITION"), dialog.GumConditionText());
        if (add)
            list.SetValue(QStringLiteral("POS"), rows + 1);
        list.Post();
    } catch (const EError &error) {
        UserPrompt::current().showError(TDMVorelon::PostErrorText(objectName(), list.Name(), error.message()));
        // After a failed post the row would stay in edit state; cancelling ends that, and the
        // entries are lost once the message has been shown.
        list.Cancel();
    }
}

// Does for purchases and sales what editHolding does for holdings. The flag picks both the dataset
// and the dialog class, and the two must match, since the dialog's column names start with
// PURCHASE or SALE.
void TfrmVorelCollectionAddSingle::editTrade(bool purchase, bool add)
{
    CachedDataSet &trade = purchase ? Editor.tabPurchases : Editor.tabSales;
    trade.CheckBrowseMode();
    if (!add && trade.IsEmpty())
        return;
    if (add)
        trade.Append();
    else
        trade.Edit();
    std::unique_ptr<TradeDialog> dialog;
    if (purchase)
        dialog = std::make_unique<TfrmVorelCollectionAddPurchase>(FVorelon, FLists, this);
    else
        dialog = std::make_unique<TfrmVorelCollectionAddSale>(FVorelon, FLists, this);
    dialog->SetDataSet(&trade);
    if (dialog->exec() != QDialog::Accepted) {
        trade.Cancel();
        return;
    }
    try {
        trade.Post();
    } catch (const EError &error) {
        UserPrompt::current().showError(TDMVorelon::PostErrorText(objectName(), trade.Name(), error.message()));
        trade.Cancel();
        // Goes one step further than editHolding: Cancel ends the edit of the row, and
        // CancelUpdates then discards the changes the dataset still holds as not applied.
        trade.CancelUpdates();
    }
}
