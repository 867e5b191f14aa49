#include "app/ProgramIdentity.h"
#include "app/ProgramStart.h"
#include "app/SingleInstance.h"
#include "app/TerminationSignals.h"
#include "app/ui/EndOnRequest.h"
#include "app/ui/FormVorelMain.h"
#include "app/ui/MainWindowHooks.h"
#include "app/ui/StartMeasurement.h"
#include "app/ui/VoreliaApplication.h"
#include "app/ui/WindowRaise.h"
#include "database/DataModuleVorelList.h"
#include "database/DataModuleVorelTemp.h"
#include "database/DataModuleVorelon.h"
#include "database/DatabaseUpgradeHooks.h"
#include "database/FirebirdLock.h"
#include "database/LookupRefresh.h"
#include "database/ui/DatabaseDialogs.h"
#include "database/ui/FormVorelDlgStartSelectDatabase.h"
#include "framework/DataModuleTarnel.h"
#include "framework/TarnSettings.h"
#include "framework/ui/ApplicationLiveTexts.h"
#include "framework/ui/SkinStyle.h"
#include "framework/ui/WidgetBusyIndicator.h"
#include "framework/ui/TarnMessageBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QIcon>
#include <QScopeGuard>

#include <optional>

namespace {

// Asks for the interface language and a database when none is known yet;
// nothing when the user cancels.
std::optional<int> RunFirstRunDialog()
{
    TfrmVorelDlgStartSelectDatabase dialog;
    dialog.exec();
    if (!dialog.FbOK)
        return std::nullopt;
    return dialog.SelectedLanguage();
}

}

int main(int argc, char *argv[])
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    TVoreliaApplication app(argc, argv);
    // The start benchmark's switch; the program reads no other argument.
    const bool measureStart = QCoreApplication::arguments().contains(QStringLiteral("--measure-start"));
    QApplication::setApplicationName(QStringLiteral("Vorelia"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/vorelia.svg")));
    // Windows come and go before the main window shows; only its close ends the run.
    QApplication::setQuitOnLastWindowClosed(false);

    // One copy per user: a later start brings the running copy's window forward.
    TSingleInstance instance;
    if (!instance.Acquire())
        return 0;
    QObject::connect(&instance, &TSingleInstance::RaiseRequested,
                     [] { BringWindowForward(ProgramWindowToRaise()); });
    // A logout or kill ends the run as a window close does.
    TfrmVorelMain *mainWindow = nullptr;
    TTerminationSignals termination;
    QObject::connect(&termination, &TTerminationSignals::Requested, [&mainWindow] { EndOnRequest(mainWindow); });

    TMessageBoxPrompt messageBoxPrompt;
    UserPrompt::install(&messageBoxPrompt);
    TDMTarnel dmTarnel;
    InstallLiveTexts();
    SwitchOffNativeStyle();
    SeedIdentityValues(Settings);

    // The user folder (and Database.ini in it) exists before the first
    // connect, also on a machine without a documents folder yet.
    SetUserFilePaths(Settings);
    SetupFirebirdLock();
    InstallDatabaseDialogs();
    TDMVorelon dmVorelon;
    // Every connect brings an older file up to the current schema version.
    TWidgetBusyIndicator upgradeProgress;
    InstallDatabaseUpgrade(dmVorelon, &upgradeProgress);
    TDMVorelList dmVorelList(dmVorelon);
    InstallLookupRefresh(dmVorelList, dmVorelon);
    const bool connected = dmVorelon.SetConnection(QString());
    termination.Arm();
    if (termination.Received())
        return 0;
    if (AskForDatabaseAtStart(connected, dmVorelon.LastConnectOutcome())) {
        const std::optional<int> language = RunFirstRunDialog();
        termination.Arm();
        if (!language || termination.Received())
            return 0;
        Settings.ApplicationLanguage = *language;
    }

    TDMVorelTemp dmVorelTemp;

    int result = 0;
    {
        TfrmVorelMain frmVorelMain(WithStartupOffers(ProgramMainWindowHooks(dmVorelon, dmVorelList), dmVorelon));
        mainWindow = &frmVorelMain;
        const auto forget = qScopeGuard([&mainWindow] { mainWindow = nullptr; });
        frmVorelMain.show();
        if (measureStart)
            MeasureFirstPagePainted(frmVorelMain, sinceStart);
        // A request that came while the window was made has closed it already.
        if (!termination.Received()) {
            QApplication::setQuitOnLastWindowClosed(true);
            result = app.exec();
        }
        // The settings are on disk before another copy may start.
        frmVorelMain.FormDestroy();
    }
    instance.Release();
    return result;
}
