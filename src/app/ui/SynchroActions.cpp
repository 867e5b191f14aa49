/*
 * Creates the browser's cloud synchronisation actions and supplies the steps they run.
 * CreateSynchroActions knows only the callbacks in TSynchroActionSteps, so it works with any
 * subset of them, while ProgramSynchroSteps builds the real ones around modal dialogs. A trigger
 * first hides the download dialog and then runs its step; the main action goes on to reload the
 * data if the run asks for it, and to update the indicator. The steps keep references to the
 * window, browser and data modules, which must outlive the actions.
 */
#include "app/ui/SynchroActions.h"

#include "app/ProgramIdentity.h"
#include "framework/ui/BrowserActionText.h"
#include "app/ui/FormVorelMain.h"
#include "cloudsync/CloudEndpoints.h"
#include "cloudsync/CloudTokens.h"
#include "cloudsync/SyncRunSetup.h"
#include "cloudsync/ui/FormVorelSynchroDataWithCloud.h"
#include "cloudsync/ui/FormVorelSynchroDataWithCloudManage.h"
#include "cloudsync/ui/FormVorelSynchroDataWithCloudTroubleshoot.h"
#include "collection/ui/FormVorelCollection.h"
#include "database/DataModuleVorelList.h"
#include "database/DataModuleVorelTemp.h"
#include "database/DataModuleVorelon.h"
#include "framework/HttpTransport.h"
#include "framework/IniFile.h"
#include "framework/SecretStore.h"
#include "framework/TarnSettings.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMenu>
#include <QToolButton>

#include <memory>

namespace {

// The action is a child of browser, which frees it, and is also added to the widget's action list.
// Its visible text is left to BrowserActionText.
QAction *makeAction(QWidget *browser, const char *name, const char *text)
{
    auto *action = new QAction(browser);
    action->setObjectName(QLatin1String(name));
    browser->addAction(action);
    new BrowserActionText(action, browser, text);
    return action;
}

// "<executable name>SynchroManual.pdf" beside the executable.
QString manualFile()
{
    const QFileInfo program(QCoreApplication::applicationFilePath());
    // Only the last suffix is dropped from the program's name: /opt/demo/Tool.exe gives
    // /opt/demo/ToolSynchroManual.pdf.
    return program.absolutePath() + QLatin1Char('/') + program.completeBaseName()
           + QStringLiteral("SynchroManual.pdf");
}

} // namespace

void CreateSynchroActions(QWidget *browser, QToolButton *button, TSynchroActionSteps steps)
{
    // The handlers run long after this function has returned, so they share one heap copy of the
    // steps, freed when the last handler is gone.
    const auto shared = std::make_shared<TSynchroActionSteps>(std::move(steps));
    const auto guard = [shared] {
        if (shared->HideDownloadDialog)
            shared->HideDownloadDialog();
    };
    QAction *synchro = makeAction(browser, "acnSynchro", QT_TRANSLATE_NOOP("TfrmVorelCollection", "Synchro"));
    QObject::connect(synchro, &QAction::triggered, browser, [shared, guard, browser] {
        guard();
        // The result is false when the step is unset, so no reload follows. The indicator is
        // updated either way, and after the reload.
        const bool refresh = shared->Synchronize && shared->Synchronize(browser, false);
        if (refresh && shared->ReloadAfterRun)
            shared->ReloadAfterRun();
        if (shared->UpdateIndicator)
            shared->UpdateIndicator();
    });
    QAction *temp = makeAction(browser, "acnSynchroTemp", QT_TRANSLATE_NOOP("TfrmVorelCollection", "Synchronization"));
    // Forwards to the main action instead of repeating its steps, so the drop-down entry and the
    // button run the same sequence.
    QObject::connect(temp, &QAction::triggered, synchro, &QAction::trigger);
    QAction *settings = makeAction(browser, "acnSynchroSettings",
                                   QT_TRANSLATE_NOOP("TfrmVorelCollection", "Synchronization - Settings"));
    QObject::connect(settings, &QAction::triggered, browser, [shared, guard, browser] {
        guard();
        // The result is not needed: settings mode neither reloads the data nor updates the
        // indicator.
        if (shared->Synchronize)
            shared->Synchronize(browser, true);
    });
    QAction *manage =
        makeAction(browser, "acnSynchroManage", QT_TRANSLATE_NOOP("TfrmVorelCollection", "Manage Cloud Databases"));
    QObject::connect(manage, &QAction::triggered, browser, [shared, guard, browser] {
        guard();
        if (shared->Manage)
            shared->Manage(browser);
    });
    QAction *troubleshoot =
        makeAction(browser, "acnSynchroTroubleshoot", QT_TRANSLATE_NOOP("TfrmVorelCollection", "Troubleshooting"));
    QObject::connect(troubleshoot, &QAction::triggered, browser, [shared, guard, browser] {
        guard();
        if (shared->Troubleshoot)
            shared->Troubleshoot(browser);
    });
    // The button is optional; the actions above work without it.
    if (!button)
        return;
    // Not the button's default action: the indicator owns its pressed state.
    QObject::connect(button, &QToolButton::clicked, synchro, &QAction::trigger);
    // An existing menu is extended, so entries put there earlier are kept.
    QMenu *menu = button->menu() ? button->menu() : new QMenu(button);
    menu->addActions({temp, settings, manage, troubleshoot});
    button->setMenu(menu);
    // Splits the button: its main part emits clicked and runs the action, the arrow opens the
    // menu.
    button->setPopupMode(QToolButton::MenuButtonPopup);
    button->setEnabled(true);
}

TSynchroActionSteps ProgramSynchroSteps(TfrmVorelMain &window, TfrmVorelCollection &browser, TDMVorelon &vorelon,
                                        TDMVorelTemp &temp)
{
    // A pointer to the window is captured by value; capturing a local reference or helper by
    // reference would leave the stored lambdas with dangling references after the return.
    TfrmVorelMain *main = &window;
    const auto save = [main] { main->MngUserSettings(gaSave); };
    // Reads the ini file at each call, so a changed endpoint takes effect the next time a dialog
    // opens.
    const auto endpoints = [] { return ReadCloudEndpoints(IniFile(Settings.IniGeneralUserSettings)); };
    TSynchroActionSteps steps;
    steps.HideDownloadDialog = [main] {
        if (main->FfrmVorelDlgDownload && main->FfrmVorelDlgDownload->isVisible()) {
            main->FfrmVorelDlgDownload->hide();
            // Lets the hide take effect on screen before a modal dialog opens over the window.
            QCoreApplication::processEvents();
        }
    };
    steps.Synchronize = [&vorelon, &temp, save, endpoints](QWidget *parent, bool settingsMode) {
        // Tokens, services and dialog are locals that stay alive during exec and are destroyed in
        // reverse order, the dialog first, so what it uses outlasts it.
        SettingsCloudTokens tokens(Settings, ProgramSecretStore(), save);
        SyncDialogServices services{vorelon,
                                    temp.cdsSynchroDataImage,
                                    Settings,
                                    endpoints(),
                                    tokens,
                                    save,
                                    SyncWriterIdentityFrom(Settings, ApplicationTitle()),
                                    SyncExportMoment,
                                    [](const QString &url) { return HttpGetText(url); },
                                    manualFile()};
        TfrmVorelSynchroDataWithCloud dialog(services, settingsMode, parent);
        dialog.exec();
        // In settings mode the answer is false whatever the dialog reports; otherwise its
        // FbRefresh decides whether the caller reloads.
        return !settingsMode && dialog.FbRefresh;
    };
    steps.Manage = [&vorelon, save, endpoints](QWidget *parent) {
        SettingsCloudTokens tokens(Settings, ProgramSecretStore(), save);
        TfrmVorelSynchroDataWithCloudManage dialog(endpoints(), tokens, vorelon.FDatabaseID,
                                                   Settings.DropBoxSynchroRedirect, parent);
        dialog.exec();
    };
    steps.Troubleshoot = [save, endpoints](QWidget *parent) {
        SettingsCloudTokens tokens(Settings, ProgramSecretStore(), save);
        TfrmVorelSynchroDataWithCloudTroubleshoot dialog(endpoints(), tokens, Settings.DropBoxSynchroRedirectIP, parent);
        dialog.exec();
    };
    steps.ReloadAfterRun = [&browser] {
        // The lists are read before the browser, so that the browser's reload finds them up to
        // date. Without the global list module just the browser is reloaded.
        if (DMVorelList)
            DMVorelList->SetDataSetApplicationStart();
        browser.ReloadAfterSynchro();
    };
    // The status is asked for when the step runs, not when the steps are built, so it reflects the
    // finished run.
    steps.UpdateIndicator = [main] { main->SetSynchroButton(main->GetSynchroStatus()); };
    return steps;
}
