#pragma once

#include <functional>

class QToolButton;
class QWidget;
class TDMVorelon;
class TDMVorelTemp;
class TfrmVorelCollection;
class TfrmVorelMain;

// What the browser's synchronisation actions open and do afterwards; an
// unset step does nothing.
struct TSynchroActionSteps {
    // A visible catalogue download dialog steps aside first.
    std::function<void()> HideDownloadDialog;
    // "Synchronize Data with Cloud" over parent, in settings mode or not;
    // true when the run changed local data.
    std::function<bool(QWidget *parent, bool settingsMode)> Synchronize;
    std::function<void(QWidget *parent)> Manage;
    std::function<void(QWidget *parent)> Troubleshoot;
    // After a run that changed data: lookup lists and the browser read again.
    std::function<void()> ReloadAfterRun;
    // After every run: the pending-synchronisation indicator.
    std::function<void()> UpdateIndicator;
};

// The browser's actions acnSynchro ("Synchro"), acnSynchroTemp
// ("Synchronization"), acnSynchroSettings ("Synchronization - Settings"),
// acnSynchroManage ("Manage Cloud Databases") and acnSynchroTroubleshoot
// ("Troubleshooting") on browser, and the main window's synchronisation
// button: a click runs acnSynchro, its drop-down offers the others.
void CreateSynchroActions(QWidget *browser, QToolButton *button, TSynchroActionSteps steps);

// The steps of the program: the cloud dialogs on the run's data modules,
// settings and secret store, the browser's reload and the window's indicator.
TSynchroActionSteps ProgramSynchroSteps(TfrmVorelMain &window, TfrmVorelCollection &browser, TDMVorelon &vorelon,
                                        TDMVorelTemp &temp);
