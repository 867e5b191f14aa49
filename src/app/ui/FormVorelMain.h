#pragma once

#include "framework/TarnTypes.h"

#include <QMainWindow>
#include <QTimer>

#include <functional>

class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QSplitter;
class QStackedWidget;
class QToolButton;
class TMainBackstage;
class TNavigationBar;
class TRibbonBar;
class TRibbonDatabaseBox;
class TRibbonGroup;
class TRibbonTab;

// The main window: ribbon, navigation bar, the module forms in hidden-tab
// pages, the three lists of known databases and the pending-synchronisation
// indicator. Other forms reach it through its public fields and methods.
class TfrmVorelMain : public QMainWindow {
    Q_OBJECT
public:
    // Navigation groups, in the order of their indexes.
    enum { nbgHome = 0, nbgCollections = 1, nbgStatistics = 2 };

    // Calls into work of other parts of the program, set before the window
    // is made (ProgramMainWindowHooks); an unset hook does nothing.
    struct THooks {
        // Opens a database file and makes it the current one; true on success.
        std::function<bool(const QString &path)> OpenDatabase;
        // Opens the start-up lookup lists / translates them again after the
        // database's catalogue language turned out different.
        std::function<void()> SetDataSetApplicationStart;
        std::function<void()> UpdateLookupLanguage;
        // Creates the module form of a navigation group for the window; unset
        // or null, the group shows a placeholder.
        std::function<QWidget *(TfrmVorelMain &window, int group)> CreateModuleForm;
        // Creates the record editor and the search results form kept for the run.
        std::function<QWidget *()> CreateRecordEditor;
        std::function<QWidget *()> CreateSearchResults;
        // The deferred start-up work.
        std::function<void()> CheckIfUpdateAvailable;
        // Shows the starting tips; true when "don't show again" was ticked.
        std::function<bool(QWidget *parent)> ShowStartingTips;
        // The database management dialog, shown with the window's modal
        // flags set; reports what it changed.
        struct TDatabaseManageResult {
            bool DatabaseChange = false;
            bool DatabaseListChange = false;
            bool DatabaseRestore = false;
            bool DatabaseBackup = false;
            bool DatabaseChecked = false;
        };
        std::function<TDatabaseManageResult(TfrmVorelMain &window)> ManageDatabase;
        // The engine backup (formType 1) or restore (2) dialog of the open
        // database; true when it ended with a success. Not shown without a
        // connected database.
        std::function<bool(QWidget *parent, int formType)> BackupRestoreDatabase;
    };

    explicit TfrmVorelMain(const THooks &hooks = {}, QWidget *parent = nullptr);
    ~TfrmVorelMain() override;

    // Loads, saves or resets the user settings (General.ini) with the live
    // window's state.
    void MngUserSettings(TUserSettingsAction action);
    void ApplySkin();
    // Shows a skin without storing it (the settings dialog's preview).
    void PreviewSkin(const QString &skinName);
    void ApplyScrollbarMode();

    // Modules and tabs.
    void NavBarActiveGroupChanged();
    void pcFormsChange();
    void SetActiveGroup(QWidget *form);
    void HideActiveGroupControls(int group);
    void ShowActiveGroupControl(int group, QWidget *control);
    void RefreshActiveForm();
    // The module form of a group, opened in its own page on first use.
    QWidget *OpenFormInTab(int group);
    int FindTabOfModule(int group) const;
    QWidget *GetTabForm(QWidget *sheet) const;

    // Databases.
    void FillDatabaseLists();
    void SwitchDatabase(const QString &path);
    bool Downloading(bool showMessage);
    void DatabaseChanged();
    void DatabaseAfterBackup();

    // The pending-synchronisation indicator.
    bool GetSynchroStatus();
    void SetSynchroButton(bool active);
    // GetSynchroStatus on a connection of its own in the background; the
    // indicator follows when it answers.
    void RequestSynchroStatus();

    void SetAboutPanel();
    // Panels 0 and 1 of the status bar: the records shown and the selected ones.
    void ShowRecordCounts(const QString &showing, const QString &selected);

    // The last steps of the window's life: saves the settings and stops a
    // running catalogue download. Runs once, before the program gives up
    // its single-instance lock (the destructor runs it when nobody did).
    void FormDestroy();

    // Closes the window as its close button does, asking nothing: the end of
    // the session or a termination signal cannot wait for an answer.
    void CloseOnRequest();

    // Public fields read and set by other forms.
    QWidget *FfrmVorelHome = nullptr;
    QWidget *FfrmVorelCollection = nullptr;
    QWidget *FfrmVorelStatistics = nullptr;
    QWidget *FfrmVorelCollectionAddSingle = nullptr;
    QWidget *FfrmVorelImportDataFromWeb = nullptr;
    QWidget *FfrmVorelDlgDownload = nullptr;
    QObject *FVAPISearchThread = nullptr;
    bool FRibbonChange = true;
    bool FSynchroNeeded = false;
    bool FForceClose = false;
    // A modal list editor or browser dialog is open (the statistics page's
    // wheel waits for it); the database import also counts as management.
    bool FShowModalActive = false;
    bool FbDatabaseManage = false;
    // Requests of the Home page's links, kept until the Collections tab has
    // loaded its records and carries them out (the first set one wins).
    bool bCollectionAdvancedSearch = false;
    bool bCollectionAddSingel = false;
    bool bCollectionAddAutomatic = false;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void CreateActions();
    void CreateRibbon();
    void CreateBackstage();
    void CreateClientArea();
    void CreateStatusBar();
    void Retranslate();

    void ShowStartupSequence();
    void PlaceMainWindow();
    void InitMainFlags();
    void FormShow();
    void tmrOnShowTimer();
    class AsyncDatabaseTask *FSynchroCheck = nullptr;
    void OfferStartingTips();

    void ShowBackstage(bool show);
    void cbDatabaseListChange(QComboBox *list);
    void btnEditOpenClick();
    void acnOpenDatabaseExecute();
    void OpenDatabaseAndFollow(const QString &path);
    void acnDatabaseManageExecute();
    // "Backup" and "Restore" (DatabaseBackupActions.cpp).
    void CreateDatabaseBackupActions();
    void acnDatabaseBackupExecute();
    void acnDatabaseRestoreExecute();
    void UpdateModuleCommands();

    THooks FHooks;
    class TMainShellActions *FShellActions = nullptr;
    TRibbonBar *Ribbon;
    TRibbonTab *rtModulHome;
    TRibbonTab *rtModulCollections;
    TRibbonTab *rtModulStatistics;
    TRibbonTab *rtData;
    TNavigationBar *NavBar;
    QSplitter *splNavBar;
    QStackedWidget *pcForms;
    QStackedWidget *FClientArea;
    TMainBackstage *BackstageView;
    QComboBox *cbDatabaseList;
    QComboBox *cbDatabaseListBottom;
    QComboBox *cbEditDatabaseList;
    QLabel *labCurrentDatabase;
    TRibbonDatabaseBox *FRibbonDatabaseBox;
    // The module menu, one on each module tab.
    QToolButton *btnBarSubModule[3] = {};
    QToolButton *btnCollectionSynchro;
    QToolButton *btnFindAndReplace;
    QToolButton *btnSubImportData;
    QToolButton *btnSubExportData;
    QWidget *panVAPIProgress;
    QTimer tmrOnShow;

    QAction *acnModuleHome;
    QAction *acnModuleCollection;
    QAction *acnModuleStatistics;
    QAction *acnOpenDatabase;
    QAction *acnDatabaseManage;
    QAction *acnDatabaseBackup;
    QAction *acnDatabaseRestore;
    QAction *acnHelpFile;
    QAction *acnOnlineSupport;
    QAction *acnHomepage;
    QAction *acnExit;
    QAction *acnBackstageClose;
    QActionGroup *FModuleActions;
    TRibbonGroup *FModuleGroups[3] = {};
    TRibbonGroup *tbHomeSupport;
    TRibbonGroup *tbHomeAbout;
    TRibbonGroup *tsHomeExit;
    TRibbonGroup *tbCollSynchronization;
    TRibbonGroup *tbLookupData;
    TRibbonGroup *tbExport;
    TRibbonGroup *tbDatabase;
    QLabel *FStatusPanels[2] = {};
    int FExpandedNavBarWidth = 0;
    bool FShown = false;
    bool FCloseWithoutQuestions = false;
    bool FDestroyed = false;
};
