/*
 * Runs a modal dialog that turns a chosen template file into pages and shows them. The path picked
 * in the list is parsed into FReport, PrepareAndShow runs the engine over that template and the
 * FDataSets tables, and the resulting pages go to FPages, which the preview widget, printing and
 * the exports share. The constructor builds actions before layout, because the layout puts them on
 * buttons. The first load waits for a timer started on show, so the filter and sort clauses must
 * be set before the dialog is shown. While pages are made, a progress callback keeps events
 * flowing and reads FCancel to stop.
 */
#include "exchange/ui/FormVorelMainReport.h"

#include "exchange/ReportEngine.h"
#include "exchange/ReportList.h"
#include "exchange/ui/FormVorelDlgMsgWithStopButton.h"
#include "exchange/ui/ReportPreviewWidget.h"
#include "exchange/ui/ReportTemplateEditor.h"
#include "framework/TarnSettings.h"
#include "framework/TarnTypes.h"
#include "framework/ui/ControlPasses.h"
#include "framework/ui/FormVorelDlgLoading.h"
#include "framework/ui/LiveTexts.h"
#include "framework/ui/UserValueCombos.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>

// BuildActions must run before BuildLayout, which places the actions on buttons and in menus, and
// the list's signal can be connected only after BuildLayout has created the list.
TfrmVorelMainReport::TfrmVorelMainReport(TFDConnection &connection, const TSettings &settings, QWidget *parent)
    : QDialog(parent), FConnection(connection), FSettings(settings), FDataSets(connection),
      tmrFormShow(new QTimer(this)), tmrPreview(new QTimer(this)), FTexts(new LiveTexts(this))
{
    setObjectName(QStringLiteral("frmVorelMainReport"));
    FTexts->Add([this] { setWindowTitle(tr("Print Preview")); });
    // The title is read when a message is shown, not now, so the box carries whatever title the
    // window has at that moment.
    ShowMessage = [this](const QString &message) { QMessageBox::warning(this, windowTitle(), message); };
    BuildActions();
    BuildLayout();
    // The load starts from the event loop a millisecond after showEvent has returned, not inside
    // the show itself.
    tmrFormShow->setSingleShot(true);
    tmrFormShow->setInterval(1);
    connect(tmrFormShow, &QTimer::timeout, this, &TfrmVorelMainReport::StartForm);
    // Quick changes of the list lead to one preview.
    tmrPreview->setSingleShot(true);
    // Starting a running timer restarts it, so three list changes less than 10 ms apart end in a
    // single Preview for the last one.
    tmrPreview->setInterval(10);
    connect(tmrPreview, &QTimer::timeout, this, &TfrmVorelMainReport::Preview);
    // The overload without arguments is picked on purpose: start(int) would take the new list
    // index as the interval in milliseconds.
    connect(lcbReportList, &QComboBox::currentIndexChanged, tmrPreview, qOverload<>(&QTimer::start));
}

TfrmVorelMainReport::~TfrmVorelMainReport() = default;

void TfrmVorelMainReport::BuildActions()
{
    // Creates an action owned by the form, with its name and caption. What it does when triggered
    // is connected separately, here or in BuildLayout.
    auto make = [this](const char *name, const char *caption) {
        auto *action = new QAction(this);
        action->setObjectName(QLatin1String(name));
        FTexts->Text(action, caption);
        return action;
    };
    // QT_TR_NOOP marks the literal for translation and passes it on untranslated, so the source
    // text is what reaches FTexts.
    acnPreview = make("acnPreview", QT_TR_NOOP("Preview"));
    acnCancelPreview = make("acnCancelPreview", QT_TR_NOOP("Cancel"));
    acnPrint = make("acnPrint", QT_TR_NOOP("Print"));
    acnPrintDialog = make("acnPrintDialog", QT_TR_NOOP("Print Dialog"));
    acnPageFirst = make("acnPageFirst", QT_TR_NOOP("First Page"));
    acnPagePrev = make("acnPagePrev", QT_TR_NOOP("Previous Page"));
    acnPageNext = make("acnPageNext", QT_TR_NOOP("Next Page"));
    acnPageLast = make("acnPageLast", QT_TR_NOOP("Last Page"));
    acnPageWidth = make("acnPageWidth", QT_TR_NOOP("Page Width"));
    acnWholePage = make("acnWholePage", QT_TR_NOOP("Whole Page"));
    acn100Percent = make("acn100Percent", QT_TR_NOOP("100 Percent"));
    acnZoomIn = make("acnZoomIn", QT_TR_NOOP("Zoom In"));
    acnZoomOut = make("acnZoomOut", QT_TR_NOOP("Zoom Out"));
    acnThumbnails = make("acnThumbnails", QT_TR_NOOP("Thumbnails"));
    // Checkable because the action also holds the state: toggling it shows or hides the
    // thumbnails, and Preview reads isChecked() to apply the same choice to a new report.
    acnThumbnails->setCheckable(true);
    acnEditPreview = make("acnEditPreview", QT_TR_NOOP("Edit Preview"));
    acnClose = make("acnClose", QT_TR_NOOP("Close Print Preview"));
    // The order must match ReportExportKinds(), since Export uses one index for both lists. For
    // example, index 6 is the CSV caption here and the CSV kind there.
    const char *exports[][2] = {{"acnExportPDF", QT_TR_NOOP("PDF file...")},
                                {"acnExportXLS", QT_TR_NOOP("Excel file (*.xlsx)...")},
                                {"acnExportRTF", QT_TR_NOOP("RTF (Word) file...")},
                                {"acnExportXML", QT_TR_NOOP("XML file...")},
                                {"acnExportHTML", QT_TR_NOOP("HTML file...")},
                                {"acnExportTXT", QT_TR_NOOP("Simple Text (TXT) file...")},
                                {"acnExportCSV", QT_TR_NOOP("CSV file...")},
                                {"acnExportDBF", QT_TR_NOOP("dBase (DBF) file...")},
                                {"acnExportODT", QT_TR_NOOP("Open Document Text (ODT) file...")},
                                {"acnExportODS", QT_TR_NOOP("Open Document Spreadsheet (ODS) file...")},
                                {"acnExportJPG", QT_TR_NOOP("JPEG image...")},
                                {"acnExportBMP", QT_TR_NOOP("BMP image...")},
                                {"acnExportGIF", QT_TR_NOOP("GIF file...")}};
    for (int i = 0; i < int(std::size(exports)); ++i) {
        QAction *action = make(exports[i][0], exports[i][1]);
        // The index is captured by value, because the loop variable is gone when the action fires.
        connect(action, &QAction::triggered, this, [this, i] { Export(i); });
        ExportActions << action;
    }
    // These captions pair by position with the factors in ZoomMenu: tag 2 is "150%" here and 1.5
    // there. Change both tables together.
    const char *zooms[] = {"500%", "200%", "150%", "100%", "75%", "50%", "25%"};
    for (int tag = 0; tag < 7; ++tag) {
        auto *action = new QAction(QLatin1String(zooms[tag]), this);
        // The seven zoom actions share one object name, so a lookup by name cannot tell them
        // apart; the tag in data() does.
        action->setObjectName(QStringLiteral("acnZoomMenu"));
        action->setData(tag);
        connect(action, &QAction::triggered, this, [this, tag] { ZoomMenu(tag); });
        ZoomMenuActions << action;
    }
    connect(acnPreview, &QAction::triggered, this, &TfrmVorelMainReport::Preview);
    // Only sets the flag. The preparation stops when its progress callback next runs and returns
    // false.
    connect(acnCancelPreview, &QAction::triggered, this, [this] { FCancel = true; });
    connect(acnPrint, &QAction::triggered, this, [this] { Print(false); });
    connect(acnPrintDialog, &QAction::triggered, this, [this] { Print(true); });
    connect(acnClose, &QAction::triggered, this, &QDialog::reject);
    connect(acnEditPreview, &QAction::triggered, this, &TfrmVorelMainReport::EditPreview);
}

void TfrmVorelMainReport::BuildLayout()
{
    // Made without a parent and first, because the connections below need it; the stacked widget
    // takes ownership when it is added further down.
    frxPreview = new TReportPreviewWidget;
    connect(acnPageFirst, &QAction::triggered, frxPreview, &TReportPreviewWidget::FirstPage);
    connect(acnPagePrev, &QAction::triggered, frxPreview, &TReportPreviewWidget::PriorPage);
    connect(acnPageNext, &QAction::triggered, frxPreview, &TReportPreviewWidget::NextPage);
    connect(acnPageLast, &QAction::triggered, frxPreview, &TReportPreviewWidget::LastPage);
    connect(acnPageWidth, &QAction::triggered, frxPreview,
            [this] { frxPreview->SetZoomMode(TReportPreviewWidget::ZoomMode::PageWidth); });
    connect(acnWholePage, &QAction::triggered, frxPreview,
            [this] { frxPreview->SetZoomMode(TReportPreviewWidget::ZoomMode::WholePage); });
    connect(acn100Percent, &QAction::triggered, frxPreview, [this] { frxPreview->SetZoom(1.0); });
    connect(acnZoomIn, &QAction::triggered, frxPreview, &TReportPreviewWidget::ZoomIn);
    connect(acnZoomOut, &QAction::triggered, frxPreview, &TReportPreviewWidget::ZoomOut);
    connect(acnThumbnails, &QAction::toggled, frxPreview, &TReportPreviewWidget::SetThumbnailsVisible);
    connect(frxPreview, &TReportPreviewWidget::PageChanged, this, &TfrmVorelMainReport::UpdateStatus);

    // Builds a titled ribbon box with the widgets in a row. The title is set by a callback that
    // translates the caption each time it runs, and the box has no parent until the ribbon joins
    // the form's layout.
    auto group = [this](const char *caption, const QList<QWidget *> &widgets) {
        auto *box = new QGroupBox;
        FTexts->Add([box, caption] { box->setTitle(tr(caption)); });
        auto *row = new QHBoxLayout(box);
        row->setContentsMargins(4, 2, 4, 2);
        for (QWidget *widget : widgets)
            row->addWidget(widget);
        return box;
    };
    auto button = [](QAction *action) {
        auto *tool = new QToolButton;
        tool->setDefaultAction(action);
        // Swaps the three-letter prefix of the action's name, so acnPrint gives btnPrint. An
        // action with a prefix of another length would get a wrong button name.
        tool->setObjectName(QStringLiteral("btn") + action->objectName().mid(3));
        return tool;
    };
    auto menuButton = [this](const char *caption, const char *name, const QList<QAction *> &actions) {
        auto *tool = new QToolButton;
        tool->setObjectName(QLatin1String(name));
        FTexts->Text(tool, caption);
        // The button has no action of its own, so a press opens the menu at once. The menu belongs
        // to the button, while the actions in it stay owned by the form.
        tool->setPopupMode(QToolButton::InstantPopup);
        auto *menu = new QMenu(tool);
        menu->addActions(actions);
        tool->setMenu(menu);
        return tool;
    };
    auto *ribbon = new QHBoxLayout;
    ribbon->addWidget(group(QT_TR_NOOP("Output"), {button(acnPrint), button(acnPrintDialog),
                                           menuButton(QT_TR_NOOP("Export"), "btnExport", ExportActions)}));
    ribbon->addWidget(group(QT_TR_NOOP("Zoom"), {button(acn100Percent), button(acnWholePage), button(acnPageWidth),
                                         button(acnZoomIn), button(acnZoomOut),
                                         menuButton(QT_TR_NOOP("Zoom"), "btnZoomMenu", ZoomMenuActions)}));
    ribbon->addWidget(group(QT_TR_NOOP("Navigation"), {button(acnPageFirst), button(acnPagePrev), button(acnPageNext),
                                               button(acnPageLast)}));
    ribbon->addWidget(group(QT_TR_NOOP("Preview"), {button(acnEditPreview), button(acnThumbnails), button(acnClose)}));
    ribbon->addStretch(1);

    lcbReportList = new QComboBox;
    MarkUserValues(lcbReportList);
    lcbReportList->setObjectName(QStringLiteral("lcbReportList"));
    lcbReportList->setMaxVisibleItems(25);
    lcbReportList->setMinimumWidth(300);
    auto *chooser = new QGroupBox;
    FTexts->Add([chooser] { chooser->setTitle(tr("Choose the report")); });
    chooser->setObjectName(QStringLiteral("grpChooseReport"));
    auto *chooserRow = new QHBoxLayout(chooser);
    chooserRow->addWidget(lcbReportList);
    auto *previewButton = new QPushButton;
    previewButton->setObjectName(QStringLiteral("btnPreview"));
    FTexts->Text(previewButton, QT_TR_NOOP("Preview"));
    // The button triggers the action instead of calling Preview, so both share the one connection
    // made in BuildActions.
    connect(previewButton, &QPushButton::clicked, acnPreview, &QAction::trigger);
    chooserRow->addWidget(previewButton);
    chooserRow->addStretch(1);

    auto *placeholder = new QLabel;
    FTexts->Text(placeholder, QT_TR_NOOP("Choose the report and click Preview"));
    placeholder->setObjectName(QStringLiteral("lblChooseReport"));
    placeholder->setAlignment(Qt::AlignCenter);
    // The first widget added is the one shown, so the hint stays visible until Preview switches to
    // the page view. Nothing here switches back.
    pnlPreview = new QStackedWidget;
    pnlPreview->setObjectName(QStringLiteral("pnlPreview"));
    pnlPreview->addWidget(placeholder);
    pnlPreview->addWidget(frxPreview);

    edtCurrentPage = new QLineEdit(QStringLiteral("0"));
    edtCurrentPage->setObjectName(QStringLiteral("edtCurrentPage"));
    edtPageCount = new QLineEdit(QStringLiteral("0"));
    edtPageCount->setObjectName(QStringLiteral("edtPageCount"));
    // Both boxes are display only: UpdateStatus fills them from the preview's PageChanged signal.
    for (QLineEdit *edit : {edtCurrentPage, edtPageCount}) {
        edit->setReadOnly(true);
        edit->setFixedWidth(60);
    }
    auto *status = new QHBoxLayout;
    status->addWidget(FTexts->New<QLabel>(nullptr, QT_TR_NOOP("Page:")));
    status->addWidget(edtCurrentPage);
    status->addWidget(FTexts->New<QLabel>(nullptr, QT_TR_NOOP("of")));
    status->addWidget(edtPageCount);
    status->addWidget(FTexts->New<QLabel>(nullptr, QT_TR_NOOP("Pages")));
    status->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(ribbon);
    layout->addWidget(chooser);
    // The stretch factor gives the preview all the spare height, so the ribbon, chooser and status
    // row keep their own heights when the form grows.
    layout->addWidget(pnlPreview, 1);
    layout->addLayout(status);
}

void TfrmVorelMainReport::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A form can be shown more than once, for instance after being hidden, but the event filter
    // and the first load must happen once. The native window behind windowHandle() does not exist
    // yet in the constructor, so the filter is installed here.
    if (!FStarted) {
        FStarted = true;
        // The window sees every mouse move over the form, whichever child is under it.
        if (windowHandle())
            windowHandle()->installEventFilter(this);
        tmrFormShow->start();
    }
}

bool TfrmVorelMainReport::eventFilter(QObject *watched, QEvent *event)
{
    // A mouse move over the form gives the preview the focus, so the wheel
    // scrolls its pages, unless the report list is dropped down.
    if (event->type() == QEvent::MouseMove && watched == windowHandle()) {
        // Looked up by object name, so the preview widget must keep a child called previewScroll;
        // without it mouse moves leave the focus alone.
        QWidget *scroll = frxPreview->findChild<QWidget *>(QStringLiteral("previewScroll"));
        QWidget *focused = QApplication::focusWidget();
        // Focus anywhere inside the preview counts, so moving the mouse does not pull it from one
        // of the preview's children to another.
        const bool previewFocused = focused && (focused == frxPreview || frxPreview->isAncestorOf(focused));
        if (scroll && !previewFocused && !lcbReportList->view()->isVisible() && scroll->isVisible()
            && scroll->isEnabled() && scroll->focusPolicy() != Qt::NoFocus)
            scroll->setFocus(Qt::MouseFocusReason);
    }
    // The move is passed on in every case, so setting the focus does not swallow it.
    return QDialog::eventFilter(watched, event);
}

// Wheel turns that the child under the mouse ignores travel up to the form. They are handed to the
// page area, so the wheel scrolls pages from over the ribbon too, but not while the hint is
// showing.
void TfrmVorelMainReport::wheelEvent(QWheelEvent *event)
{
    if (frxPreview->isVisible())
        QApplication::sendEvent(frxPreview->findChild<QWidget *>(QStringLiteral("previewScroll")), event);
}

// The order matters: Preview takes its path from the list and its records from the opened data
// sets. An EError in one step skips the later ones and is shown as a message, after which the
// controls are enabled and the loading window removed as usual.
void TfrmVorelMainReport::StartForm()
{
    // Has no parent, so nothing else would delete it; the delete at the end of this method is what
    // frees it.
    FfrmVorelDlgLoading = new TfrmVorelDlgLoading(nullptr);
    DisableFormControls(this, nullptr);
    FfrmVorelDlgLoading->ShowBusy();
    try {
        LoadReportList();
        OpenReportDataSets();
        Preview();
    } catch (const EError &error) {
        ShowMessage(error.message());
    }
    EnableFormControls(this, nullptr);
    delete FfrmVorelDlgLoading;
    FfrmVorelDlgLoading = nullptr;
}

// Refills the list and selects its first row. Callers that want a preview must ask for it
// themselves, because the list's signals are blocked here.
void TfrmVorelMainReport::LoadReportList()
{
    // Without the blocker, clearing and filling would emit index changes and start tmrPreview.
    const QSignalBlocker blocker(lcbReportList);
    lcbReportList->clear();
    // The leading :: calls the free function of the same name; without it the call would resolve
    // to this method. The file path is stored as item data, which CurrentFilePath and EditPreview
    // read back.
    for (const TReportListEntry &entry : ::LoadReportList(SystemReportsFolder(), FSettings.UserReporsPath))
        lcbReportList->addItem(entry.Name, entry.FilePath);
    // With no templates the index is -1, CurrentFilePath returns an empty string and Preview goes
    // on with an empty report.
    lcbReportList->setCurrentIndex(lcbReportList->count() > 0 ? 0 : -1);
}

// Opens the data sets on the clauses given to the form. Errors pass through to the caller, and
// StartForm turns an EError into a message.
void TfrmVorelMainReport::OpenReportDataSets()
{
    // Override cursors form a stack, so this one needs exactly one restore on each way out: one in
    // the catch block before rethrowing, one after success.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TReportCustomCaptions captions{FSettings.RenameCustom1, FSettings.RenameCustom2, FSettings.RenameCustom3,
                                         FSettings.RenameCatalog, FSettings.RenameCatalog2};
    try {
        // PrepareAndShow calls ReadFor with the template before each preparation, so the records a
        // template uses are asked for there.
        FDataSets.Open(FsMainFormFilter, FsMainOrderBy, FSettings.DisplayFormatShow, captions,
                       TReportDataSets::Reading::AsTemplatesNeed);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
}

QString TfrmVorelMainReport::CurrentFilePath() const
{
    // With no row selected the data is an invalid QVariant, which converts to an empty string.
    return lcbReportList->currentData().toString();
}

TReportPictureSource TfrmVorelMainReport::Pictures() const
{
    // The function captures the form and looks a picture up by id when it is called, so it must
    // not outlive the form.
    return [this](qint64 id) { return FDataSets.RecordPicture(id); };
}

// Loads the selected template from disk and shows it. The file is read afresh each time, which is
// how changes saved in the editor become visible.
void TfrmVorelMainReport::Preview()
{
    // Cleared before loading, so a missing or unreadable file cannot leave the previous template
    // or its path behind.
    FReport = TReportTemplate();
    FReportFile.clear();
    const QString path = CurrentFilePath();
    QFile file(path);
    // A missing template leaves the report empty, without a message.
    if (!path.isEmpty() && file.open(QIODevice::ReadOnly)) {
        QString error;
        // The path is recorded only after a successful parse. An empty FReportFile therefore means
        // that no template was loaded, and EditPreview and Export both test for that.
        if (ParseReportTemplate(file.readAll(), path, FReport, error))
            FReportFile = path;
        else
            ShowMessage(error);
    }
    pnlPreview->setCurrentWidget(frxPreview);
    PrepareAndShow();
    // Each new preview starts at page width, whatever zoom was used before, while the thumbnails
    // follow their toggle.
    frxPreview->SetZoomMode(TReportPreviewWidget::ZoomMode::PageWidth);
    frxPreview->SetThumbnailsVisible(acnThumbnails->isChecked());
}

// Makes the pages of FReport and hands them to the preview. Print and Export call it as well, so
// it must work on the template already in memory and not reload it.
void TfrmVorelMainReport::PrepareAndShow()
{
    // The engine asks for a table by alias while it runs, and FDataSets answers. The engine lives
    // only for this call; the pages stay in FPages.
    TReportEngine engine([this](const QString &alias) { return FDataSets.Table(alias); });
    engine.SetCurrencyFormat(FSettings.DisplayFormatShow);
    try {
        // If the records cannot be read, the user sees why and the work goes on with an empty
        // template, so the preview does not keep showing the previous report.
        FDataSets.ReadFor(FReport);
    } catch (const EError &error) {
        ShowMessage(error.message());
        FReport = TReportTemplate();
    }
    // Reset before each run; otherwise a Stop from an earlier run would end this one at its first
    // progress call.
    FCancel = false;
    ProgressStart();
    QString error;
    bool shown = false;
    const bool prepared = engine.Prepare(FReport, FPages, [this, &shown](int pagesDone) {
        // The first page shows as soon as it is made; the count and the thumbnails follow.
        if (!shown && FPages.Count() > 0) {
            FPages.SetTotalPages(pagesDone);
            // The preview gets a pointer to FPages, which the engine is still filling. The shown
            // flag keeps this to one early call, and the SetPages at the end brings in the
            // finished set.
            frxPreview->SetPages(&FPages, Pictures());
            shown = true;
        }
        // Lets the window repaint and the Stop click arrive. Without it the click would wait in
        // the queue until Prepare returned, and FCancel could not change in time.
        QApplication::processEvents();
        return !FCancel;
    }, error);
    // Taken down before the result is checked, so the Stop window is gone and the controls are
    // back when an error message appears.
    ProgressStop();
    if (!prepared) {
        ShowMessage(error);
        FReport = TReportTemplate();
        // Prepares an empty template so that pages from the failed run do not stay on show. No
        // progress function is passed, so this run cannot be cancelled.
        engine.Prepare(FReport, FPages, {}, error);
    }
    frxPreview->SetPages(&FPages, Pictures());
}

// Pairs with ProgressStop, which must follow on every path, or the form's controls stay disabled.
void TfrmVorelMainReport::ProgressStart()
{
    FfrmVorelDlgMsgWithStopButton = new TfrmVorelDlgMsgWithStopButton(this);
    // Stop goes through the same action as Cancel, so both end in FCancel.
    connect(FfrmVorelDlgMsgWithStopButton->btnStop, &QPushButton::clicked, acnCancelPreview, &QAction::trigger);
    DisableFormControls(this, nullptr);
    FfrmVorelDlgMsgWithStopButton->show();
    // Painted at once, because the next event processing comes only with the engine's first
    // progress call.
    FfrmVorelDlgMsgWithStopButton->repaint();
}

void TfrmVorelMainReport::ProgressStop()
{
    delete FfrmVorelDlgMsgWithStopButton;
    FfrmVorelDlgMsgWithStopButton = nullptr;
    EnableFormControls(this, nullptr);
}

void TfrmVorelMainReport::UpdateStatus(int current, int count)
{
    // The preview counts pages from 0 and the user from 1: page 0 of 12 shows as 1 of 12. An empty
    // report shows 0, not 1.
    edtCurrentPage->setText(QString::number(count == 0 ? 0 : current + 1));
    edtPageCount->setText(QString::number(count));
}

void TfrmVorelMainReport::ZoomMenu(int tag)
{
    static const double zooms[] = {5, 2, 1.5, 1, 0.75, 0.5, 0.25};
    // A tag outside the table leaves the zoom as it is; tag 4 gives 0.75.
    if (tag >= 0 && tag < 7)
        frxPreview->SetZoom(zooms[tag]);
}

// Opens the template editor and refreshes the preview by its outcome: a new report reloads the
// list and selects it, a changed one is read again, and otherwise nothing happens.
void TfrmVorelMainReport::EditPreview()
{
    FbNewReport = false;
    FbReportChanged = false;
    // If the selected template could not be loaded, FReportFile is empty and the editor opens the
    // path from the list instead.
    TReportTemplateEditor editor(FReportFile.isEmpty() ? CurrentFilePath() : FReportFile, FSettings.UserReporsPath, this);
    editor.exec();
    FbNewReport = editor.NewReport();
    FbReportChanged = editor.ReportChanged();
    if (FbNewReport) {
        // Reloading leaves row 0 selected without a signal. A new report at row 3 is then a change
        // and previews itself, while one at row 0 is no change, so the timer is started by hand.
        // If its path is not in the list, no preview follows.
        LoadReportList();
        const int row = lcbReportList->findData(editor.FilePath());
        // Selecting the new row previews it through the list's change.
        if (row >= 0 && row != lcbReportList->currentIndex())
            lcbReportList->setCurrentIndex(row);
        else if (row >= 0)
            tmrPreview->start();
    } else if (FbReportChanged) {
        Preview();
    }
}

void ShowReportForm(TFDConnection &connection, const TSettings &settings, QWidget *mainWindow, const QString &where,
                    const QString &orderBy)
{
    // The form lives on the stack and exec() blocks until it closes, so the connection and
    // settings it holds by reference outlast it.
    TfrmVorelMainReport form(connection, settings);
    // Must be set before exec(), since showing the form starts the timer that opens the data sets
    // with these clauses.
    form.FsMainFormFilter = where;
    form.FsMainOrderBy = orderBy;
    if (mainWindow) {
        const QRect frame = mainWindow->geometry();
        // A main window of 1200 by 800 gives 1165 by 765. One 420 wide would give 385, so the
        // lower limit of 400 applies.
        form.resize(qMax(400, frame.width() - 35), qMax(300, frame.height() - 35));
        // Must follow the resize, because rect() has to be the final size. With a 1200 by 800
        // window at (100, 100), the centre (699, 499) minus (582, 382) puts the form at (117,
        // 117).
        form.move(frame.center() - form.rect().center());
    }
    form.exec();
}
