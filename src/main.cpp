#include "app/ProgramIdentity.h"
#include "app/ProgramStart.h"
#include "app/SingleInstance.h"
#include "app/ui/FormVorelMain.h"
#include "app/ui/WindowRaise.h"
#include "collection/ui/FormVorelCollection.h"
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
#include "framework/ui/SkinStyle.h"
#include "framework/ui/WidgetBusyIndicator.h"
#include "framework/ui/TarnMessageBox.h"

#include <QApplication>
#include <QIcon>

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
    QApplication app(argc, argv);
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

    TMessageBoxPrompt messageBoxPrompt;
    UserPrompt::install(&messageBoxPrompt);
    TDMTarnel dmTarnel;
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
    if (AskForDatabaseAtStart(connected, dmVorelon.LastConnectOutcome())) {
        const std::optional<int> language = RunFirstRunDialog();
        if (!language)
            return 0;
        Settings.ApplicationLanguage = *language;
    }

    if (connected)
        dmVorelList.SetDataSetApplicationStart();
    TDMVorelTemp dmVorelTemp;

    int result = 0;
    {
        TfrmVorelMain *mainWindow = nullptr;
        TfrmVorelMain::THooks hooks;
        hooks.OpenDatabase = [](const QString &path) {
            return OpenDatabaseWithDialogs(path, QApplication::activeWindow());
        };
        hooks.CreateModuleForm = [&](int group) -> QWidget * {
            if (group != TfrmVorelMain::nbgCollections)
                return nullptr; // Home and Statistics come later
            auto *collection = new TfrmVorelCollection(dmVorelon.FDConnection1);
            collection->SetSynchroButton = [&](bool active) { mainWindow->SetSynchroButton(active); };
            return collection;
        };
        TfrmVorelMain frmVorelMain(hooks);
        mainWindow = &frmVorelMain;
        frmVorelMain.show();
        QApplication::setQuitOnLastWindowClosed(true);
        result = app.exec();
        // The settings are on disk before another copy may start.
        frmVorelMain.FormDestroy();
    }
    instance.Release();
    return result;
}
