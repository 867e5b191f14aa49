/*
 * Creates the window's settings, about and contact actions, runs what they open, and looks for a
 * newer program version. That check has two ways in: a dialog on demand, and a background thread
 * whose answer returns to the window's thread and may open the same dialog. The settings dialog
 * receives callbacks and page pointers, so that its changes reach the running window.
 */
#include "MainShellActions.h"

#include "app/ShellLinks.h"
#include "app/ui/FormVorelDlgAbout.h"
#include "app/ui/FormVorelMain.h"
#include "app/ui/FormVorelSettingsMain.h"
#include "app/ui/FormVorelUpdateCheck.h"
#include "app/UpdateCheck.h"
#include "database/DataModuleVorelList.h"
#include "database/DataModuleVorelTemp.h"
#include "database/DataModuleVorelon.h"
#include "framework/DataModuleTarnel.h"
#include "framework/HttpTransport.h"
#include "framework/ServerChecks.h"
#include "framework/ServerRetry.h"
#include "framework/TarnResourceString.h"
#include "framework/UserPrompt.h"

#include <QAction>
#include <QDesktopServices>
#include <QEvent>
#include <QStyle>
#include <QThread>

#include <memory>

TMainShellActions::TMainShellActions(TfrmVorelMain &window) : QObject(&window), FWindow(window)
{
    // Actions become children of the window, which makes them findable there by object name. Their
    // text stays empty until Retranslate() runs.
    const auto action = [&window](const char *name, QStyle::StandardPixmap icon) {
        auto *result = new QAction(window.style()->standardIcon(icon), QString(), &window);
        result->setObjectName(QString::fromLatin1(name));
        return result;
    };
    acnSettings = action("acnSettings", QStyle::SP_FileDialogDetailedView);
    acnAbout = action("acnAbout", QStyle::SP_MessageBoxInformation);
    acnContactUs = action("acnContactUs", QStyle::SP_DialogYesButton);
    connect(acnSettings, &QAction::triggered, this, &TMainShellActions::acnSettingsExecute);
    connect(acnAbout, &QAction::triggered, this, &TMainShellActions::acnAboutExecute);
    connect(acnContactUs, &QAction::triggered, this, [] { OpenDesktopUrl(ContactUsUrl()); });
    Retranslate();
    // This object is not a widget and gets no language event of its own, so it listens to the
    // window's.
    window.installEventFilter(this);
}

// The thread is a child and is deleted after this body; destroying a QThread that still runs
// aborts the program. For a finished thread wait() returns at once.
TMainShellActions::~TMainShellActions()
{
    // The check answers within its time-outs; the window waits for it.
    if (FPeriodicCheck)
        FPeriodicCheck->wait();
}

void TMainShellActions::CheckForUpdate()
{
    if (!WaitForInternetConnection())
        return;
    TfrmVorelUpdateCheck dialog(&FWindow);
    dialog.exec();
    if (dialog.FApplicationClose) {
        // Set before the trigger, so that the flag already holds while the exit action runs.
        FWindow.FForceClose = true;
        if (auto *exit = FWindow.findChild<QAction *>(QStringLiteral("acnExit")))
            exit->trigger();
    }
}

void TMainShellActions::CheckIfUpdateAvailable()
{
    // The pointer is not reset when the thread ends, so this object starts the check at most once.
    if (FPeriodicCheck)
        return;
    // Copied on the window's thread, so the worker does not read the shared Settings while they
    // may be changing.
    const TSettings settings = Settings;
    // Shared by the worker and the finished handler, so it lives until both have let go of it. The
    // worker writes it before finished is emitted and the handler reads it afterwards, which makes
    // a lock unnecessary.
    auto newer = std::make_shared<bool>(false);
    FPeriodicCheck = QThread::create([settings, newer] {
        const TUpdateCheckHooks hooks{[] { return IsInternetConnected(); },
                                      [](const QString &url) { return HttpGetText(url); }};
        try {
            *newer = ::CheckIfUpdateAvailable(hooks, QDate::currentDate(), settings);
        } catch (const EError &) {
            // General.ini could not be written: the check is tried again next start.
        }
    });
    FPeriodicCheck->setParent(this);
    // With this as the context object the handler is queued to the window's thread, where dialogs
    // may be shown.
    connect(FPeriodicCheck, &QThread::finished, this, [this, newer] {
        if (*newer && UserPrompt::current().askYesNo(ResString(rsNewerVersionVoreliaAvailableLike)))
            CheckForUpdate();
    });
    FPeriodicCheck->start();
}

bool TMainShellActions::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &FWindow && event->type() == QEvent::LanguageChange)
        Retranslate();
    return QObject::eventFilter(watched, event);
}

void TMainShellActions::Retranslate()
{
    acnSettings->setText(tr("Settings"));
    acnAbout->setText(tr("About"));
    acnContactUs->setText(tr("Contact Us"));
}

void TMainShellActions::acnSettingsExecute()
{
    TSettingsDialogHost host;
    host.MngUserSettings = [this](TUserSettingsAction action) { FWindow.MngUserSettings(action); };
    host.PreviewSkin = [this](const QString &skinName) { FWindow.PreviewSkin(skinName); };
    host.CheckForUpdate = [this] { CheckForUpdate(); };
    host.RefreshSynchroButton = [this] { FWindow.SetSynchroButton(FWindow.GetSynchroStatus()); };
    // Both modules are tested when the callback runs, so either may be absent.
    host.UpdateLookupLanguage = [] {
        if (DMVorelList)
            DMVorelList->UpdateLanguage();
        if (DMVorelTemp)
            DMVorelTemp->UpdateLanguage();
    };
    host.MainLanguageChanged = [this] { FWindow.SetAboutPanel(); };
    host.HasTranslationFile = [] { return DMTarnel && !DMTarnel->siLangDispatcher.fileName().isEmpty(); };
    host.Home = FWindow.FfrmVorelHome;
    host.Browser = FWindow.FfrmVorelCollection;
    host.Statistics = FWindow.FfrmVorelStatistics;
    host.RecordEditor = FWindow.FfrmVorelCollectionAddSingle;
    host.SearchResults = FWindow.FfrmVorelImportDataFromWeb;
    // The script object is handed over only for a connected database, and after it was bound to
    // that connection.
    if (DMVorelon && DMVorelon->FDConnection1.Connected()) {
        DMVorelon->FDScript1.SetConnection(&DMVorelon->FDConnection1);
        host.Script = &DMVorelon->FDScript1;
    }
    TfrmVorelSettings dialog(host);
    dialog.exec();
}

void TMainShellActions::acnAboutExecute()
{
    TfrmVorelDlgAbout dialog;
    dialog.exec();
}
