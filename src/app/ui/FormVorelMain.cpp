/*
 * Builds the main window and keeps its ribbon, navigation bar, module pages, database lists and
 * status bar in step. A module change goes through the navigation bar's active group to
 * NavBarActiveGroupChanged, which finds or creates the module's page and then sets up the ribbon
 * for it. A change of database file goes through OpenDatabaseAndFollow, which refreshes the shown
 * module and refills the three database lists. Work done outside the window is reached through
 * FHooks, whose members are tested before they are called. The widgets must all exist before the
 * startup sequence loads settings and places the window, because those steps read and change them.
 */
#include "FormVorelMain.h"

#include "app/MainWindowPlacement.h"
#include "app/ProgramIdentity.h"
#include "cloudsync/SyncPending.h"
#include "database/AsyncDatabaseTask.h"
#include "app/UserSettings.h"
#include "app/ui/CollectionModuleRibbon.h"
#include "app/ui/LookupDataRibbonGroup.h"
#include "app/ui/StatisticsRibbonGroups.h"
#include "app/ui/FormModulePlaceholder.h"
#include "app/ui/FormVorelDlgStartApplication.h"
#include "app/ui/MainBackstage.h"
#include "app/ui/MainShellActions.h"
#include "app/ShellLinks.h"
#include "app/ui/ModuleForm.h"
#include "app/ui/NavigationBar.h"
#include "framework/PlainHint.h"
#include "framework/ui/RibbonBar.h"
#include "app/ui/RibbonDatabaseBox.h"
#include "database/DataModuleVorelon.h"
#include "database/KnownDatabases.h"
#include "framework/DataModuleTarnel.h"
#include "framework/SkinHelpers.h"
#include "framework/TarnResourceString.h"
#include "framework/TarnSettings.h"
#include "framework/UserPrompt.h"
#include "framework/VapiCatalogCodes.h"
#include "framework/ui/TarnTDI.h"
#include "framework/ui/UserValueCombos.h"

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// Restores the cursor when a step ends, also by an exception.
struct WaitCursor {
    // Qt keeps override cursors on a stack, so nested waits work as long as each set is matched by
    // one restore; the destructor guarantees that pairing.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// Dynamic property on each page of pcForms that holds the page's navigation group number.
// OpenFormInTab writes it; FindTabOfModule and SetActiveGroup read it.
const char *const ModuleProperty = "VoreliaModule";
// Kept as one constant because SetActiveGroup takes the key away from acnExit and later has to
// give the same one back.
const QKeySequence ExitShortcut(Qt::CTRL | Qt::ALT | Qt::Key_E);

// The data module pointer may be null, so it is tested before the connection. Code that reads
// DMVorelon's database fields can rely on a true answer here.
bool databaseOpen()
{
    return DMVorelon && DMVorelon->FDConnection1.Connected();
}

// One rule for the button, the background check and the question on closing: synchronisation is
// active in the data module and the user has not turned its notifications off.
bool synchroNotificationsOn()
{
    return DMVorelon && DMVorelon->FSynchroActive && !Settings.SynchroDisableNotifications;
}

void fillDatabaseList(QComboBox *list, const QList<TKnownDatabase> &items)
{
    // Clearing, filling and choosing the entry would otherwise send index changes for states that
    // exist only halfway through the refill.
    const QSignalBlocker blocker(list);
    MarkUserValues(list);
    list->clear();
    // The path travels as item data. The handlers read it back through currentData(), so the
    // visible entry text is never used as a path.
    for (const TKnownDatabase &item : items)
        list->addItem(item.Entry, item.Path);
    // The open database comes first; with none open no entry is current, so
    // a file that failed to open is not named as if it were.
    list->setCurrentIndex(items.isEmpty() || !databaseOpen() ? -1 : 0);
}

// A menu button is worth pressing only when its menu has something to run.
bool hasEnabledAction(const QToolButton *button)
{
    // A button without a menu counts as having nothing to run.
    if (!button->menu())
        return false;
    // Separators are actions too and can be enabled, so a menu made of separators alone must not
    // count.
    for (const QAction *action : button->menu()->actions())
        if (action->isEnabled() && !action->isSeparator())
            return true;
    return false;
}

// Finds a module's command by its object name, at any depth below the form. A module that has not
// been opened yet, or has no such command, gives nullptr, so callers test the result.
QAction *offeredAction(QWidget *form, const char *name)
{
    return form ? form->findChild<QAction *>(QString::fromLatin1(name)) : nullptr;
}

void applyScrollbarMode(QComboBox *list, TScrollbarMode mode)
{
    // Touch scrolling drags the list itself; its scroll bar stays out of the way.
    list->view()->setVerticalScrollBarPolicy(mode == TScrollbarMode::Touch ? Qt::ScrollBarAlwaysOff
                                                                            : Qt::ScrollBarAsNeeded);
}

}

// The order of the steps matters. Ribbon, navigation bar and backstage take their icons and
// buttons from the actions, the backstage is placed in the client area, and Retranslate writes to
// widgets of all these steps. The startup sequence comes last because it fills the database lists,
// colours the status bar label and reads the navigation bar.
TfrmVorelMain::TfrmVorelMain(const THooks &hooks, QWidget *parent) : QMainWindow(parent), FHooks(hooks)
{
    setObjectName(QStringLiteral("frmVorelMain"));
    QFont font(QStringLiteral("Segoe UI"));
    font.setPointSize(8);
    setFont(font);
    if (DMVorelon)
        DMVorelon->frmVorelMain = this;
    setWindowTitle(ApplicationTitle());

    CreateActions();
    CreateRibbon();
    CreateClientArea();
    CreateBackstage();
    CreateStatusBar();
    Retranslate();

    // Single shot with 1 ms: the work in tmrOnShowTimer waits until control is back in the event
    // loop instead of running inside the show event.
    tmrOnShow.setInterval(1);
    tmrOnShow.setSingleShot(true);
    connect(&tmrOnShow, &QTimer::timeout, this, &TfrmVorelMain::tmrOnShowTimer);
    FSynchroCheck = new AsyncDatabaseTask(this);
    connect(FSynchroCheck, &AsyncDatabaseTask::Answered, this,
            [this](const QVariant &pending) { SetSynchroButton(pending.toBool()); });
    connect(FSynchroCheck, &AsyncDatabaseTask::Failed, this,
            [](const QString &message) { UserPrompt::current().showError(message); });

    ShowStartupSequence();
}

// FormDestroy runs first, while the navigation bar and the other child widgets still exist,
// because saving the settings reads them. The base class deletes the children only after this
// body.
TfrmVorelMain::~TfrmVorelMain()
{
    FormDestroy();
    // The data module's pointer is cleared only if it still names this window, so a window that
    // registered itself later keeps its entry.
    if (DMVorelon && DMVorelon->frmVorelMain == this)
        DMVorelon->frmVorelMain = nullptr;
    delete FfrmVorelCollectionAddSingle;
    delete FfrmVorelImportDataFromWeb;
}

// ---- the designed form -----------------------------------------------------

void TfrmVorelMain::CreateActions()
{
    // Exclusive, so the checked action names the active module; Retranslate asks the group for it.
    FModuleActions = new QActionGroup(this);
    FModuleActions->setExclusive(true);
    // Triggering a module action only changes the navigation bar's group. The page is opened by
    // NavBarActiveGroupChanged, so the ribbon menu and the bar share one path.
    const auto moduleAction = [this](const char *name, QStyle::StandardPixmap icon, int group) {
        auto *action = new QAction(style()->standardIcon(icon), QString(), this);
        action->setObjectName(QString::fromLatin1(name));
        action->setCheckable(true);
        FModuleActions->addAction(action);
        connect(action, &QAction::triggered, this, [this, group] { NavBar->SetActiveGroup(group); });
        return action;
    };
    acnModuleHome = moduleAction("acnModuleHome", QStyle::SP_DirHomeIcon, nbgHome);
    acnModuleCollection = moduleAction("acnModuleCollection", QStyle::SP_FileDialogDetailedView, nbgCollections);
    acnModuleStatistics = moduleAction("acnModuleStatistics", QStyle::SP_FileDialogInfoView, nbgStatistics);

    acnOpenDatabase = new QAction(style()->standardIcon(QStyle::SP_DialogOpenButton), QString(), this);
    acnOpenDatabase->setObjectName(QStringLiteral("acnOpenDatabase"));
    connect(acnOpenDatabase, &QAction::triggered, this, &TfrmVorelMain::acnOpenDatabaseExecute);

    acnDatabaseManage = new QAction(style()->standardIcon(QStyle::SP_DriveHDIcon), QString(), this);
    acnDatabaseManage->setObjectName(QStringLiteral("acnDatabaseManage"));
    // Without the hook there is nothing to run, so the command is greyed out everywhere it is
    // shown.
    acnDatabaseManage->setEnabled(bool(FHooks.ManageDatabase));
    connect(acnDatabaseManage, &QAction::triggered, this, &TfrmVorelMain::acnDatabaseManageExecute);
    CreateDatabaseBackupActions();
    acnHelpFile = new QAction(style()->standardIcon(QStyle::SP_DialogHelpButton), QString(), this);
    acnHelpFile->setObjectName(QStringLiteral("acnHelpFile"));
    acnHelpFile->setShortcut(QKeySequence(Qt::Key_F1));
    // Application-wide, so F1 also works while another, non-modal window of the program has the
    // focus.
    acnHelpFile->setShortcutContext(Qt::ApplicationShortcut);
    connect(acnHelpFile, &QAction::triggered, this, [] { OpenManual(); });
    addAction(acnHelpFile);

    acnOnlineSupport = new QAction(style()->standardIcon(QStyle::SP_MessageBoxQuestion), QString(), this);
    acnOnlineSupport->setObjectName(QStringLiteral("acnOnlineSupport"));
    connect(acnOnlineSupport, &QAction::triggered, this, [] { OpenWebServicePage(QStringLiteral("/Support/")); });

    acnHomepage = new QAction(style()->standardIcon(QStyle::SP_ComputerIcon), QString(), this);
    acnHomepage->setObjectName(QStringLiteral("acnHomepage"));
    connect(acnHomepage, &QAction::triggered, this, [] { OpenWebServicePage(QStringLiteral("/")); });

    acnExit = new QAction(style()->standardIcon(QStyle::SP_DialogCloseButton), QString(), this);
    acnExit->setObjectName(QStringLiteral("acnExit"));
    acnExit->setShortcut(ExitShortcut);
    connect(acnExit, &QAction::triggered, this, &QWidget::close);
    // Exit's ribbon button sits on the Home tab, which is hidden for the other modules. Adding the
    // action to the window keeps the shortcut alive without that button.
    addAction(acnExit);

    acnBackstageClose = new QAction(style()->standardIcon(QStyle::SP_ArrowBack), QString(), this);
    acnBackstageClose->setObjectName(QStringLiteral("acnBackstageClose"));
    acnBackstageClose->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(acnBackstageClose, &QAction::triggered, this, [this] { ShowBackstage(false); });
    // Ribbon and backstage both take actions from this object, so it has to exist before either is
    // built.
    FShellActions = new TMainShellActions(*this);
}

void TfrmVorelMain::CreateRibbon()
{
    Ribbon = new TRibbonBar(this);
    Ribbon->setObjectName(QStringLiteral("Ribbon"));
    setMenuWidget(Ribbon);
    // The application button is a toggle: pressed with the backstage open, it closes it.
    // FClientArea and BackstageView are created after the ribbon, which works because the lambda
    // reads them on the click and not now.
    connect(Ribbon, &TRibbonBar::ApplicationButtonClicked, this,
            [this] { ShowBackstage(FClientArea->currentWidget() != BackstageView); });
    connect(Ribbon, &TRibbonBar::TabClicked, this, [this] { ShowBackstage(false); });
    connect(Ribbon, &TRibbonBar::HelpButtonClicked, acnHelpFile, &QAction::trigger);
    Ribbon->AddQuickAccess(FShellActions->acnSettings);
    Ribbon->AddQuickAccess(acnDatabaseManage);

    rtModulHome = Ribbon->AddTab(QStringLiteral("rtModulHome"), QString());
    rtModulCollections = Ribbon->AddTab(QStringLiteral("rtModulCollections"), QString());
    rtModulStatistics = Ribbon->AddTab(QStringLiteral("rtModulStatistics"), QString());
    rtData = Ribbon->AddTab(QStringLiteral("rtData"), QString());

    const QList<QAction *> modules{acnModuleHome, acnModuleCollection, acnModuleStatistics};
    TRibbonTab *moduleTabs[3] = {rtModulHome, rtModulCollections, rtModulStatistics};
    // Each module tab gets its own group and button with the same menu, since the tab of another
    // module is hidden. All three buttons therefore have to be given the active module's text and
    // icon together.
    for (int i = 0; i < 3; ++i) {
        FModuleGroups[i] = moduleTabs[i]->AddGroup(QStringLiteral("tbModulColl"), QString());
        btnBarSubModule[i] = FModuleGroups[i]->AddMenuButton(QString(), modules);
        btnBarSubModule[i]->setObjectName(QStringLiteral("btnBarSubModule"));
    }

    tbHomeSupport = rtModulHome->AddGroup(QStringLiteral("tbHomeSupport"), QString());
    tbHomeSupport->AddLargeButton(acnHelpFile);
    tbHomeSupport->AddLargeButton(acnOnlineSupport);
    tbHomeAbout = rtModulHome->AddGroup(QStringLiteral("tbHomeAbout"), QString());
    tbHomeAbout->AddLargeButton(FShellActions->acnAbout);
    tbHomeAbout->AddLargeButton(acnHomepage);
    tsHomeExit = rtModulHome->AddGroup(QStringLiteral("tsHomeExit"), QString());
    tsHomeExit->AddLargeButton(acnExit);

    tbCollSynchronization = rtModulCollections->AddGroup(QStringLiteral("tbCollSynchronization"), QString());
    btnCollectionSynchro = tbCollSynchronization->AddMenuButton(QString(), {});
    btnCollectionSynchro->setObjectName(QStringLiteral("btnCollectionSynchro"));
    btnCollectionSynchro->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    btnCollectionSynchro->setPopupMode(QToolButton::MenuButtonPopup);
    btnCollectionSynchro->setEnabled(false); // until the browser offers its synchronisation

    tbLookupData = rtData->AddGroup(QStringLiteral("tbLookupData"), QString());
    // This action serves as the button's default action and carries its caption. It does nothing
    // when triggered; the click handler below does the work.
    auto *findAndReplace = new QAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QString(), this);
    btnFindAndReplace = tbLookupData->AddLargeButton(findAndReplace);
    btnFindAndReplace->setObjectName(QStringLiteral("btnFindAndReplace"));
    // The browser's action is looked up on each click, because the Collections form does not exist
    // until its module is first opened.
    connect(btnFindAndReplace, &QToolButton::clicked, this, [this] {
        if (QAction *action = offeredAction(FfrmVorelCollection, "acnFindAndReplace"))
            action->trigger();
    });
    AddLookupDataEditors(tbLookupData, *this);

    tbExport = rtData->AddGroup(QStringLiteral("tbExport"), QString());
    btnSubImportData = tbExport->AddMenuButton(QString(), {});
    btnSubImportData->setObjectName(QStringLiteral("btnSubImportData"));
    btnSubImportData->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    btnSubExportData = tbExport->AddMenuButton(QString(), {});
    btnSubExportData->setObjectName(QStringLiteral("btnSubExportData"));
    btnSubExportData->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));

    tbDatabase = rtData->AddGroup(QStringLiteral("tbDatabase"), QString());
    FRibbonDatabaseBox = new TRibbonDatabaseBox;
    cbDatabaseList = FRibbonDatabaseBox->DatabaseList();
    tbDatabase->AddWidget(FRibbonDatabaseBox);
    tbDatabase->AddLargeButton(acnOpenDatabase);
    tbDatabase->AddLargeButton(acnDatabaseManage);
    // The activated signal comes from a choice by the user and not from setCurrentIndex, so
    // refilling the list opens no database. It also comes when the user picks the entry that is
    // already current.
    connect(cbDatabaseList, &QComboBox::activated, this, [this] { cbDatabaseListChange(cbDatabaseList); });
}

void TfrmVorelMain::CreateClientArea()
{
    FClientArea = new QStackedWidget(this);
    setCentralWidget(FClientArea);

    auto *content = new QWidget(FClientArea);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    splNavBar = new QSplitter(Qt::Horizontal, content);
    splNavBar->setObjectName(QStringLiteral("splNavBar"));
    NavBar = new TNavigationBar(splNavBar);
    NavBar->setObjectName(QStringLiteral("NavBar"));
    // Added in the order of the group numbers: 0 Home, 1 Collections, 2 Statistics. The module
    // actions, the stored start module and the captions in OpenFormInTab count the same way.
    NavBar->AddGroup(QStringLiteral("nbgHome"), QString(), acnModuleHome->icon());
    NavBar->AddGroup(QStringLiteral("nbgCollections"), QString(), acnModuleCollection->icon());
    NavBar->AddGroup(QStringLiteral("nbgStatistics"), QString(), acnModuleStatistics->icon());
    connect(NavBar, &TNavigationBar::ActiveGroupChanged, this, &TfrmVorelMain::NavBarActiveGroupChanged);
    pcForms = new QStackedWidget(splNavBar);
    pcForms->setObjectName(QStringLiteral("pcForms"));
    splNavBar->addWidget(NavBar);
    splNavBar->addWidget(pcForms);
    // The bar may be narrowed, never closed by the splitter.
    splNavBar->setCollapsible(0, false);
    splNavBar->setCollapsible(1, false);
    splNavBar->setStretchFactor(1, 1);
    splNavBar->setSizes({220, 1000});
    connect(NavBar, &TNavigationBar::CollapsedChanged, this, [this](bool collapsed) {
        // The splitter keeps the bar's old width unless told otherwise.
        QList<int> sizes = splNavBar->sizes();
        const int total = sizes.value(0) + sizes.value(1);
        if (collapsed)
            FExpandedNavBarWidth = sizes.value(0);
        // With sizes 220 and 1000 the total is 1220. Collapsing to a maximum width of 40 stores
        // 220 and sets 40 and 1180; expanding again sets 220 and 1000. A bar that had been
        // narrowed to 180 comes back at 220, the smallest expanded width. The lower bound of 0
        // covers a splitter that has less room than the bar wants.
        const int bar = collapsed ? NavBar->maximumWidth() : qMax(FExpandedNavBarWidth, 220);
        splNavBar->setSizes({bar, qMax(total - bar, 0)});
    });
    layout->addWidget(splNavBar, 1);

    panVAPIProgress = new QWidget(content);
    panVAPIProgress->setObjectName(QStringLiteral("panVAPIProgress"));
    panVAPIProgress->hide();
    layout->addWidget(panVAPIProgress);
    // Has to be the first page: ShowBackstage returns to the normal content as widget(0).
    FClientArea->addWidget(content);
}

void TfrmVorelMain::CreateBackstage()
{
    BackstageView = new TMainBackstage({acnBackstageClose, acnOpenDatabase, acnDatabaseManage, acnDatabaseBackup,
                                        acnDatabaseRestore, acnHelpFile,
                                        acnOnlineSupport, acnHomepage, acnExit, FShellActions->acnSettings,
                                        FShellActions->acnContactUs},
                                       FClientArea);
    // The backstage's own list. Unlike the other two, the window does not react to a choice in it;
    // opening waits for the OpenChosenDatabase signal.
    cbEditDatabaseList = BackstageView->DatabaseList();
    connect(BackstageView, &TMainBackstage::OpenChosenDatabase, this, &TfrmVorelMain::btnEditOpenClick);
    FClientArea->addWidget(BackstageView);
}

void TfrmVorelMain::CreateStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBarMain"));
    for (int index = 0; index < 2; ++index) {
        // A reference to the array element, so the new label is stored in the member and
        // ShowRecordCounts can reach it.
        QLabel *&panel = FStatusPanels[index];
        panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("StatusBarMainPanel%1").arg(index));
        // Plain text keeps a "<" in a shown text from being read as markup.
        panel->setTextFormat(Qt::PlainText);
        panel->setFixedWidth(250);
        bar->addWidget(panel);
    }
    labCurrentDatabase = new QLabel(bar);
    labCurrentDatabase->setObjectName(QStringLiteral("labCurrentDatabase"));
    cbDatabaseListBottom = new QComboBox(bar);
    cbDatabaseListBottom->setObjectName(QStringLiteral("cbDatabaseListBottom"));
    cbDatabaseListBottom->setMinimumWidth(300);
    // Without this policy a long entry would widen the box and, with it, the smallest width of the
    // status bar.
    cbDatabaseListBottom->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    bar->addPermanentWidget(labCurrentDatabase);
    bar->addPermanentWidget(cbDatabaseListBottom);
    connect(cbDatabaseListBottom, &QComboBox::activated, this,
            [this] { cbDatabaseListChange(cbDatabaseListBottom); });
}

void TfrmVorelMain::ShowRecordCounts(const QString &showing, const QString &selected)
{
    FStatusPanels[0]->setText(showing);
    FStatusPanels[1]->setText(selected);
}

// The widgets are created with empty captions and get them here, both at construction and on each
// language change. A new caption belongs here as well, or it would stay in the old language.
void TfrmVorelMain::Retranslate()
{
    Ribbon->ApplicationButton->setText(tr("File"));
    Ribbon->HelpButton->setToolTip(tr("Help"));
    Ribbon->SetTabCaption(rtModulHome, tr("Home"));
    Ribbon->SetTabCaption(rtModulCollections, tr("Collection"));
    Ribbon->SetTabCaption(rtModulStatistics, tr("Statistics"));
    Ribbon->SetTabCaption(rtData, tr("Data"));
    for (TRibbonGroup *group : FModuleGroups)
        group->SetCaption(tr("Modules"));
    tbHomeSupport->SetCaption(tr("Support"));
    tbHomeAbout->SetCaption(tr("About"));
    tsHomeExit->SetCaption(tr("Exit"));
    tbCollSynchronization->SetCaption(tr("Cloud"));
    tbLookupData->SetCaption(tr("Lookup Data"));
    tbExport->SetCaption(tr("Import / Export"));
    tbDatabase->SetCaption(tr("Database"));

    acnModuleHome->setText(tr("Home"));
    acnModuleCollection->setText(tr("Collection"));
    acnModuleStatistics->setText(tr("Statistics"));
    acnOpenDatabase->setText(tr("Open Database..."));
    acnDatabaseManage->setText(tr("Manage Database"));
    acnHelpFile->setText(tr("Help"));
    acnOnlineSupport->setText(tr("Online Support"));
    acnHomepage->setText(tr("Homepage"));
    acnExit->setText(tr("Exit"));
    acnBackstageClose->setText(tr("Back"));
    // No module action is checked until the first module has been opened; NavBarActiveGroupChanged
    // then sets the buttons' text itself.
    if (QAction *active = FModuleActions->checkedAction()) {
        for (QToolButton *button : btnBarSubModule)
            button->setText(active->text());
    }
    btnCollectionSynchro->setText(tr("Synchro"));
    btnFindAndReplace->defaultAction()->setText(tr("Find And Replace"));
    btnSubImportData->setText(tr("Import Data"));
    btnSubExportData->setText(tr("Export Data"));

    NavBar->SetGroupCaption(nbgHome, tr("Home"));
    NavBar->SetGroupCaption(nbgCollections, tr("Collection"));
    NavBar->SetGroupCaption(nbgStatistics, tr("Statistics"));

    labCurrentDatabase->setText(tr("Current Database:"));
    setWindowTitle(ApplicationTitle());
}

// Setting the font in the constructor can already send change events here, before the widgets
// exist. Testing the type keeps Retranslate away from them.
void TfrmVorelMain::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QMainWindow::changeEvent(event);
}

// ---- creation, show, close -------------------------------------------------

void TfrmVorelMain::ShowStartupSequence()
{
    // Owned by this function, so the splash screen goes when the sequence ends, also by an
    // exception.
    auto splash = std::make_unique<TfrmVorelDlgStartApplication>();
    splash->ShowAndPaint();

    ::LoadApplicationSettings(Settings);
    // Must come before PlaceMainWindow and ApplySkin, which read the loaded values from Settings.
    MngUserSettings(gaLoad);

    splash->Repaint();
    splash->Repaint();
    if (FHooks.SetDataSetApplicationStart)
        FHooks.SetDataSetApplicationStart();
    // Nothing here returns to the event loop, so the splash screen is repainted by hand between
    // the longer steps.
    splash->Repaint();

    if (FHooks.CreateRecordEditor)
        FfrmVorelCollectionAddSingle = FHooks.CreateRecordEditor();
    if (FHooks.CreateSearchResults)
        FfrmVorelImportDataFromWeb = FHooks.CreateSearchResults();

    splash->Repaint();
    PlaceMainWindow();
    InitMainFlags();
    ApplySkin();
    ApplyScrollbarMode();
}

void TfrmVorelMain::PlaceMainWindow()
{
    NavBar->SetCollapsed(false);
    // Comes after the application start hook, because the lists and the backstage show the
    // database that is open at this moment.
    FillDatabaseLists();
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without any screen a size of 1280 x 800 is assumed. The size is that of the primary screen,
    // while the desktop rectangle spans all screens, so a position on a second monitor can be
    // judged too.
    const QSize screenSize = screen ? screen->size() : QSize(1280, 800);
    const QRect desktop = screen ? screen->virtualGeometry() : QRect(QPoint(0, 0), screenSize);
    const TMainWindowPlacement placement = ::PlaceMainWindow(Settings, screenSize, desktop);
    // Size and position are applied in the normal state and maximising comes last, so that leaving
    // the maximised state leads back to this size and place.
    setWindowState(Qt::WindowNoState);
    resize(placement.ClientSize);
    if (placement.Centred) {
        // When centring, the position only picks the screen; a point that lies on no screen falls
        // back to the primary one.
        const QScreen *target = QGuiApplication::screenAt(placement.Position);
        if (!target)
            target = screen;
        const QRect available = target ? target->availableGeometry() : QRect(QPoint(0, 0), screenSize);
        // With an available area of 1920 x 1040 at the origin, center() is (959, 519); a client
        // size of 1000 x 700 then puts the window at (459, 169). The frame is not part of the sum.
        move(available.center() - QPoint(placement.ClientSize.width() / 2, placement.ClientSize.height() / 2));
    } else {
        move(placement.Position);
    }
    if (placement.Maximized)
        setWindowState(Qt::WindowMaximized);
}

void TfrmVorelMain::InitMainFlags()
{
    FForceClose = false;
    FRibbonChange = true;
    FSynchroNeeded = false;
}

void TfrmVorelMain::ApplySkin()
{
    PreviewSkin(Settings.SkinName);
}

// Shows a skin without storing it: Settings.SkinName stays as it is, so ApplySkin can bring the
// saved skin back after a preview.
void TfrmVorelMain::PreviewSkin(const QString &skinName)
{
    if (!DMTarnel)
        return;
    DMTarnel->SkinController.SetSkinName(skinName);
    // The label gets its text colour by hand, white on a dark skin and black otherwise. The test
    // asks the controller which skin is in effect and does not use the name passed in.
    QPalette palette = labCurrentDatabase->palette();
    palette.setColor(QPalette::WindowText,
                     IsDarkSkin(DMTarnel->SkinController.SkinName()) ? Qt::white : Qt::black);
    labCurrentDatabase->setPalette(palette);
}

void TfrmVorelMain::ApplyScrollbarMode()
{
    const TScrollbarMode mode = GetScrollbarMode(-1);
    applyScrollbarMode(cbEditDatabaseList, mode);
    applyScrollbarMode(cbDatabaseListBottom, mode);
}

void TfrmVorelMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // A show event also comes when a hidden window is shown again; the start module is opened the
    // first time only.
    if (!FShown) {
        FShown = true;
        FormShow();
    }
}

void TfrmVorelMain::FormShow()
{
    // The stored number is forced into the range of groups: with three groups, 7 becomes 2 and -1
    // becomes 0. Signals are blocked so that the change does not open the module already; the call
    // below does that, also when the group did not change.
    if (!Settings.StartHomeModule) {
        const QSignalBlocker blocker(NavBar);
        NavBar->SetActiveGroup(qBound(0, Settings.StartModule, NavBar->GroupCount() - 1));
    }
    NavBarActiveGroupChanged();
    // The module just opened may need a larger window: that resize comes
    // now, before the window is on screen, and not as a later resize that a
    // window manager takes as the end of the maximised state.
    if (layout())
        layout()->activate();
    tmrOnShow.stop();
    tmrOnShow.start();
}

void TfrmVorelMain::tmrOnShowTimer()
{
    tmrOnShow.stop();
    if (FHooks.CheckIfUpdateAvailable)
        FHooks.CheckIfUpdateAvailable();
    SetAboutPanel();
    cbDatabaseList->setToolTip(PlainHint(cbDatabaseList->currentText().trimmed()));
    OfferStartingTips();
    RequestSynchroStatus();
}

void TfrmVorelMain::OfferStartingTips()
{
    if (!Settings.ShowStartingTips || !FHooks.ShowStartingTips)
        return;
    // The hook's answer decides whether tips are offered again. On true the setting is switched
    // off and saved at once, not first when the program ends.
    if (FHooks.ShowStartingTips(this)) {
        Settings.ShowStartingTips = false;
        MngUserSettings(gaSave);
    }
}

void TfrmVorelMain::closeEvent(QCloseEvent *event)
{
    // Asked before the grids are detached, so the early return has nothing to undo. Yes keeps the
    // window open and starts the synchronisation; No goes on to the closing question.
    // FSynchroNeeded is the last known answer, set by SetSynchroButton, so no database check
    // delays the close.
    if (!FCloseWithoutQuestions && FfrmVorelCollection && FSynchroNeeded && synchroNotificationsOn()) {
        if (UserPrompt::current().askYesNo(ResString(rsSomeDataNeedSynchronizedCloudStart))) {
            event->ignore();
            if (QAction *synchro = offeredAction(FfrmVorelCollection, "acnSynchro"))
                synchro->trigger();
            return;
        }
    }
    // The grids leave their data alone while the window goes; they come back
    // when the user decides to stay.
    ModuleForm::CallWithBool(FfrmVorelCollection, "MngGridEvents", false);
    ModuleForm::CallWithBool(FfrmVorelCollection, "AttachStatusViews", false);
    ModuleForm::CallWithBool(FfrmVorelStatistics, "AttachStatusViews", false);
    // The conditions are tested from left to right, so the user is asked only if no flag forces
    // the close and the confirmation setting is on. FForceClose skips this question alone, whereas
    // FCloseWithoutQuestions also skips the one about synchronisation.
    if (FCloseWithoutQuestions || FForceClose || !Settings.ConformationCloseApplication
        || UserPrompt::current().askYesNo(ResString(rsAreYouSureThatYouWantToClose) + QLatin1Char(' ')
                                          + ResString(rsProductName) + QLatin1Char(' ')
                                          + ResString(rsProductYear) + QLatin1Char('?'))) {
        event->accept();
        return;
    }
    // Undone in the reverse order of the detaching above, with the grid events back last, once the
    // status views are attached again.
    ModuleForm::CallWithBool(FfrmVorelStatistics, "AttachStatusViews", true);
    ModuleForm::CallWithBool(FfrmVorelCollection, "AttachStatusViews", true);
    ModuleForm::CallWithBool(FfrmVorelCollection, "MngGridEvents", true);
    event->ignore();
}

// For a close that must not wait for an answer. The flag stays set, so a later close asks nothing
// either.
void TfrmVorelMain::CloseOnRequest()
{
    FCloseWithoutQuestions = true;
    close();
}

// Guarded to run once, so an early call does not make the destructor save a second time. An EError
// while saving is shown to the user here, since it must not leave a destructor.
void TfrmVorelMain::FormDestroy()
{
    if (FDestroyed)
        return;
    FDestroyed = true;
    try {
        MngUserSettings(gaSave);
    } catch (const EError &e) {
        UserPrompt::current().showError(e.message());
    }
    if (FfrmVorelDlgDownload && FVAPISearchThread) {
        // The stop flag has to be set before the delete, which blocks until the thread has ended.
        FVAPISearchThread->setProperty("FForcedStop", true);
        delete FVAPISearchThread; // waits for the thread to end
        FVAPISearchThread = nullptr;
    }
}

// Loading and saving share one context: the window's present state for a save, and callbacks
// through which language and skin are applied. NavBar must already exist, also for a load.
void TfrmVorelMain::MngUserSettings(TUserSettingsAction action)
{
    UserSettingsContext context;
    if (DMVorelon)
        context.DatabasePath = DMVorelon->FDatabasePath;
    context.ActiveNavigationGroup = NavBar->ActiveGroup();
    context.WindowMaximized = isMaximized();
    // Saved as restored: the frame's position, the client area's size.
    context.WindowGeometry = QRect(pos(), size());
    context.SetLanguage = [](int language) {
        if (DMTarnel)
            DMTarnel->siLangDispatcher.setActiveLanguage(language);
    };
    context.ApplySkin = [this] { ApplySkin(); };
    ::MngUserSettings(action, context);
}

// ---- modules -----------------------------------------------------------------

void TfrmVorelMain::NavBarActiveGroupChanged()
{
    const int group = NavBar->ActiveGroup();
    // A negative number means that no group is active; there is no page to open then.
    if (group < 0)
        return;
    QWidget *form = OpenFormInTab(group);
    QAction *moduleAction = nullptr;
    switch (group) {
    case nbgHome:
        FfrmVorelHome = form;
        moduleAction = acnModuleHome;
        break;
    case nbgCollections:
        FfrmVorelCollection = form;
        ModuleForm::SetRibbon(form, Ribbon);
        AddCollectionModuleGroups(*this, rtModulCollections, form);
        moduleAction = acnModuleCollection;
        break;
    // Every group other than Home and Collections is handled as Statistics, so a fourth group
    // would need its own case here.
    default:
        FfrmVorelStatistics = form;
        AddStatisticsGroups(rtModulStatistics, form);
        moduleAction = acnModuleStatistics;
        break;
    }
    // Ribbon and navigation bar are handed over before FormActivate, so the form already has them
    // when it is activated.
    ModuleForm::SetNavBar(form, NavBar);
    ModuleForm::FormActivate(form, false);
    // setChecked does not send triggered, so this does not start another module change.
    moduleAction->setChecked(true);
    for (QToolButton *button : btnBarSubModule) {
        button->setText(moduleAction->text());
        button->setIcon(moduleAction->icon());
    }
    UpdateModuleCommands();
    pcFormsChange();
}

void TfrmVorelMain::UpdateModuleCommands()
{
    // Only with the Collections group active, and only what the browser
    // offers: a command not built yet stays disabled rather than do nothing.
    const bool collections = NavBar->ActiveGroup() == nbgCollections;
    // Null until the Collections module has been opened, and tested below for that reason.
    const QAction *findAndReplace = offeredAction(FfrmVorelCollection, "acnFindAndReplace");
    btnFindAndReplace->setEnabled(collections && findAndReplace && findAndReplace->isEnabled());
    btnSubImportData->setEnabled(collections && hasEnabledAction(btnSubImportData));
    btnSubExportData->setEnabled(collections && hasEnabledAction(btnSubExportData));
}

int TfrmVorelMain::FindTabOfModule(int group) const
{
    for (int page = 0; page < pcForms->count(); ++page) {
        const QVariant module = pcForms->widget(page)->property(ModuleProperty);
        // The validity test matters because an invalid QVariant converts to 0, which is the number
        // of Home. A page without a form is passed over as well, so a result other than -1 always
        // has one.
        if (module.isValid() && module.toInt() == group && GetTabForm(pcForms->widget(page)))
            return page;
    }
    return -1;
}

QWidget *TfrmVorelMain::GetTabForm(QWidget *sheet) const
{
    if (!sheet)
        return nullptr;
    // Relies on the form being the sheet's only direct child widget; the layout is no widget and
    // is not found. Another widget placed on the sheet could be taken for the form.
    const QList<QWidget *> children = sheet->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    return children.isEmpty() ? nullptr : children.first();
}

QWidget *TfrmVorelMain::OpenFormInTab(int group)
{
    WaitCursor wait;
    const int found = FindTabOfModule(group);
    // A module's form is created once and then reused, so it keeps its state while other modules
    // are shown.
    if (found >= 0) {
        pcForms->setCurrentIndex(found);
        return GetTabForm(pcForms->widget(found));
    }
    QWidget *form = FHooks.CreateModuleForm ? FHooks.CreateModuleForm(*this, group) : nullptr;
    // No hook, or a hook that returns null, leads to a placeholder page, so the callers below
    // always get a form. The captions are marked for translation in the placeholder's context, and
    // a group outside 0 to 2 takes the nearest caption.
    if (!form) {
        static const char *const captions[] = {QT_TRANSLATE_NOOP("TfrmModulePlaceholder", "Home"),
                                               QT_TRANSLATE_NOOP("TfrmModulePlaceholder", "Collection"),
                                               QT_TRANSLATE_NOOP("TfrmModulePlaceholder", "Statistics")};
        form = new TfrmModulePlaceholder(QString::fromLatin1(captions[qBound(0, group, 2)]));
    }
    auto *sheet = new QWidget(pcForms);
    sheet->setProperty(ModuleProperty, group);
    auto *layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    if (auto *child = qobject_cast<TTarnTDIChildForm *>(form))
        child->SetTabParent(sheet);
    // Hidden while it moves, so a form made as a window of its own does not appear on the desktop
    // first. The Qt::Widget flag turns it into a plain child, and its title passes to the sheet.
    form->hide();
    sheet->setWindowTitle(form->windowTitle());
    form->setWindowTitle(QString());
    form->setParent(sheet, Qt::Widget);
    layout->addWidget(form);
    pcForms->addWidget(sheet);
    form->show();
    pcForms->setCurrentWidget(sheet);
    return form;
}

void TfrmVorelMain::pcFormsChange()
{
    if (QWidget *form = GetTabForm(pcForms->currentWidget()))
        SetActiveGroup(form);
}

void TfrmVorelMain::SetActiveGroup(QWidget *form)
{
    if (!form)
        return;
    // FRibbonChange is off while OpenDatabaseAndFollow runs, so opening a database does not move
    // the user to another ribbon tab. Otherwise the three module tabs are hidden here and the
    // right one is shown at the end; the Data tab is left alone.
    if (FRibbonChange) {
        Ribbon->SetTabVisible(rtModulHome, false);
        Ribbon->SetTabVisible(rtModulCollections, false);
        Ribbon->SetTabVisible(rtModulStatistics, false);
    }
    // The group is read from the sheet, which must be the form's direct parent. A form without
    // that property is treated as Home.
    const QVariant module = form->parentWidget() ? form->parentWidget()->property(ModuleProperty) : QVariant();
    const int group = module.isValid() ? module.toInt() : nbgHome;
    TRibbonTab *tab = rtModulHome;
    if (group == nbgHome || group == nbgCollections || group == nbgStatistics) {
        // The old controls go before the new one comes. When the bar has already switched to this
        // group, the form's own control may be hidden here and is put back by the next call.
        HideActiveGroupControls(NavBar->ActiveGroup());
        ShowActiveGroupControl(group, ModuleForm::NavBarControl(form));
        NavBar->SetActiveGroup(group);
        if (group == nbgCollections) {
            ModuleForm::FormActivate(form, false);
            tab = rtModulCollections;
        } else if (group == nbgStatistics) {
            tab = rtModulStatistics;
        }
    } else {
        NavBar->SetActiveGroup(nbgHome);
    }
    if (FRibbonChange) {
        Ribbon->SetTabVisible(tab, true);
        Ribbon->SetActiveTab(tab);
    }
    // Ctrl+Alt+E is also the browser's "Edit Stamp": two owners of one key
    // run neither, so Exit gives it up while the Collections tab is shown.
    acnExit->setShortcut(group == nbgCollections ? QKeySequence() : ExitShortcut);
}

void TfrmVorelMain::HideActiveGroupControls(int group)
{
    QWidget *control = NavBar->GroupControl(group);
    if (!control)
        return;
    // Only direct children with a Tag other than 0 are hidden and taken out of the layout. They
    // stay children of the group control, so ShowActiveGroupControl can bring them back.
    for (QWidget *child : control->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->property("Tag").toInt() != 0) {
            child->hide();
            if (control->layout())
                control->layout()->removeWidget(child);
        }
    }
}

void TfrmVorelMain::ShowActiveGroupControl(int group, QWidget *control)
{
    QWidget *groupControl = NavBar->GroupControl(group);
    if (!groupControl || !control || !control->parentWidget())
        return;
    // Changing the parent hides a widget, which is one reason for the show() at the end.
    if (control->parentWidget() != groupControl)
        control->setParent(groupControl);
    // Puts the control back after HideActiveGroupControls has removed it, without adding it twice
    // if it is still in the layout.
    if (groupControl->layout()->indexOf(control) < 0)
        groupControl->layout()->addWidget(control);
    // The minimum height only grows: 100 becomes 160 for a control that needs 160, and stays 160
    // when one that needs 80 follows.
    if (groupControl->minimumHeight() < control->minimumHeight())
        groupControl->setMinimumHeight(control->minimumHeight());
    control->show();
}

// Passes true to ask for a forced refresh, whereas an ordinary module change passes false.
void TfrmVorelMain::RefreshActiveForm()
{
    if (QWidget *form = GetTabForm(pcForms->currentWidget()))
        ModuleForm::FormActivate(form, true);
}

// ---- databases -----------------------------------------------------------------

void TfrmVorelMain::FillDatabaseLists()
{
    // Read once for all three lists, so they show the same entries in the same order.
    const QList<TKnownDatabase> items = KnownDatabaseList();
    fillDatabaseList(cbDatabaseList, items);
    fillDatabaseList(cbDatabaseListBottom, items);
    fillDatabaseList(cbEditDatabaseList, items);
    if (databaseOpen()) {
        FRibbonDatabaseBox->ShowDatabaseID(DMVorelon->FDatabaseID);
        BackstageView->ShowOpenDatabase(DMVorelon->FDatabaseID, DMVorelon->FDatabaseName, DMVorelon->FDatabasePath);
    } else {
        FRibbonDatabaseBox->ShowDatabaseID(QString());
        BackstageView->ShowOpenDatabase(QString(), QString(), QString());
    }
}

void TfrmVorelMain::SwitchDatabase(const QString &path)
{
    // An empty path would make OpenDatabaseAndFollow ask the user for a file. A list without a
    // current entry gives such a path, so it ends here.
    if (path.trimmed().isEmpty())
        return;
    OpenDatabaseAndFollow(path.trimmed());
}

void TfrmVorelMain::acnOpenDatabaseExecute()
{
    if (!Downloading(true))
        OpenDatabaseAndFollow(QString());
}

// Opens a file (empty: the user picks one) and brings the window after it.
void TfrmVorelMain::OpenDatabaseAndFollow(const QString &path)
{
    // Also cancels a check still running, whose answer would be about the database being left.
    SetSynchroButton(false);
    FRibbonChange = false;
    // Scope guards run in reverse order: the lists are refilled first, then ribbon changes are
    // allowed again and the new status is requested. Both also run when opening fails, so the
    // lists go back from the user's choice to the database that is really open.
    const auto restore = qScopeGuard([this] {
        FRibbonChange = true;
        RequestSynchroStatus();
    });
    const auto refill = qScopeGuard([this] { FillDatabaseLists(); });
    if (!FHooks.OpenDatabase || !FHooks.OpenDatabase(path))
        return;
    // Compares the language stored in the database with the application's. On a difference the
    // lookup data is updated before DatabaseChanged refreshes the module, so that the refresh
    // comes after the update.
    const QString lookupLanguage =
        DMVorelon ? DMVorelon->tabDatabaseInfo.Value(QStringLiteral("COLNECT_LOOKUP_LANGUAGE")).toString() : QString();
    if (lookupLanguage != GetApiLanguageCode(Settings.ApplicationLanguage) && FHooks.UpdateLookupLanguage)
        FHooks.UpdateLookupLanguage();
    DatabaseChanged();
}

bool TfrmVorelMain::Downloading(bool showMessage)
{
    // isHidden() asks whether the panel itself was hidden. isVisible() would also be false while
    // the backstage covers the content page, and a running download would go unnoticed.
    const bool downloading = FfrmVorelDlgDownload || !panVAPIProgress->isHidden();
    if (downloading && showMessage)
        UserPrompt::current().showWarning(ResString(rsCannotManageDatabaseWhile));
    return downloading;
}

void TfrmVorelMain::cbDatabaseListChange(QComboBox *list)
{
    // The user's choice is already visible in the list, so a refusal has to set the list back: to
    // the entry named by the ribbon list's tool tip or, if none matches, to the first.
    if (Downloading(true)) {
        const QSignalBlocker blocker(list);
        const int accepted = list->findText(cbDatabaseList->toolTip());
        list->setCurrentIndex(accepted >= 0 ? accepted : 0);
        return;
    }
    SwitchDatabase(list->currentData().toString());
    // Read after the switch, when the lists have been refilled. The text is then that of the open
    // database, even if opening the chosen file failed.
    list->setToolTip(PlainHint(list->currentText().trimmed()));
}

void TfrmVorelMain::btnEditOpenClick()
{
    if (!Downloading(true))
        SwitchDatabase(cbEditDatabaseList->currentData().toString());
}

void TfrmVorelMain::acnDatabaseManageExecute()
{
    if (!FHooks.ManageDatabase || Downloading(true))
        return;
    const THooks::TDatabaseManageResult result = FHooks.ManageDatabase(*this);
    // The first matching case wins. A changed, restored or checked database gets the full refresh,
    // which includes the lists; after a mere backup only the Home page may need one.
    if (result.DatabaseChange || result.DatabaseRestore || result.DatabaseChecked)
        DatabaseChanged();
    else if (result.DatabaseBackup)
        DatabaseAfterBackup();
    else if (result.DatabaseListChange)
        FillDatabaseLists();
}

void TfrmVorelMain::DatabaseChanged()
{
    RefreshActiveForm();
    FillDatabaseLists();
}

void TfrmVorelMain::DatabaseAfterBackup()
{
    // The Home page shows the last backup, so it is the one that is refreshed.
    if (NavBar->ActiveGroup() == nbgHome)
        RefreshActiveForm();
}

// ---- synchronisation indicator ---------------------------------------------

bool TfrmVorelMain::GetSynchroStatus()
{
    // Answers at once on the open connection, with the same three checks as the background task in
    // RequestSynchroStatus. A new kind of pending change has to be added in both places.
    if (!synchroNotificationsOn() || !databaseOpen())
        return false;
    // A deletion waiting in the delete log is a pending change as well.
    if (HasPendingLookupChanges(DMVorelon->FDConnection1) || HasPendingDeletions(DMVorelon->FDConnection1))
        return true;
    return HasPendingRecordChanges(DMVorelon->FDConnection1, DMVorelon->FSynchroParExportAddImages);
}

void TfrmVorelMain::RequestSynchroStatus()
{
    if (!synchroNotificationsOn() || !databaseOpen()) {
        SetSynchroButton(false);
        return;
    }
    // Read now and captured by value, so the task works with the connection it is given and does
    // not reach into the data module. Its answer arrives through the Answered signal at
    // SetSynchroButton.
    const bool withImages = DMVorelon->FSynchroParExportAddImages;
    FSynchroCheck->Start(DMVorelon->FDConnection1.Database(), [withImages](TFDConnection &connection) {
        return QVariant(HasPendingLookupChanges(connection) || HasPendingDeletions(connection)
                        || HasPendingRecordChanges(connection, withImages));
    });
}

void TfrmVorelMain::SetSynchroButton(bool active)
{
    // An answer still on its way would be older than this one.
    FSynchroCheck->Cancel();
    // The setting is tested again because notifications may have been turned off since the check
    // was started.
    const bool on = active && synchroNotificationsOn();
    // Has to come before setChecked, which has no effect on a button that is not checkable.
    btnCollectionSynchro->setCheckable(on);
    btnCollectionSynchro->setChecked(on);
    // Remembered for closeEvent, which asks about synchronising before the window goes.
    FSynchroNeeded = on;
}

// ---- backstage, help and web pages ---------------------------------------------

void TfrmVorelMain::ShowBackstage(bool show)
{
    // Open, the backstage takes the place of the ribbon's groups as well.
    Ribbon->SetPagesVisible(!show);
    FClientArea->setCurrentWidget(show ? BackstageView : FClientArea->widget(0));
}

void TfrmVorelMain::SetAboutPanel()
{
    BackstageView->ShowAbout(ApplicationTitle(), Settings.AppVersionShow);
}
