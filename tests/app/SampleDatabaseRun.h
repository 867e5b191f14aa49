#pragma once

// The data modules of a program run over a new sample database (the sample
// records the program offers at first start), with the shipped translation
// file, as the main window finds them.
#include "app/ProgramIdentity.h"
#include "database/DataModuleVorelList.h"
#include "database/DataModuleVorelTemp.h"
#include "database/DataModuleVorelon.h"
#include "database/KnownDatabases.h"
#include "database/VorelDataBaseManagment.h"
#include "framework/DataModuleTarnel.h"
#include "framework/TarnSettings.h"
#include "support/RecordingPrompt.h"
#include "support/TestPaths.h"

#include <QCoreApplication>

#include <memory>

struct SampleDatabaseRun {
    std::unique_ptr<TDMTarnel> Tarnel;
    std::unique_ptr<TDMVorelon> Vorelon;
    std::unique_ptr<TDMVorelList> List;
    std::unique_ptr<TDMVorelTemp> Temp;
    QString Path;

    // Settings as a first run leaves them; the user folder is the test's home.
    static void ResetSettings()
    {
        Settings = TSettings();
        SeedIdentityValues(Settings);
        SetUserFilePaths(Settings);
        Settings.IniDatabaseUserSettings = Settings.UserStuffPath + QStringLiteral("Database.ini");
    }

    // Empty when the database could not be made or opened; prompts then holds why.
    QString Open(QStringList &prompts)
    {
        Tarnel = std::make_unique<TDMTarnel>(QCoreApplication::applicationDirPath() + QStringLiteral("/vorelia.sil"));
        Vorelon = std::make_unique<TDMVorelon>();
        List = std::make_unique<TDMVorelList>(*Vorelon);
        Temp = std::make_unique<TDMVorelTemp>();
        ResetSettings();
        RecordingPrompt prompt;
        Path = TestPaths::freshFolder(QStringLiteral("sample")) + QStringLiteral("/Vorelia.fdb");
        if (!CreateDatabaseFile(Path, true, Vorelon->FDConnection2, &Vorelon->FDConnection1)) {
            prompts = prompt.shown;
            return {};
        }
        AddDatabaseToList(Path, true);
        if (!Vorelon->SetConnection(Path)) {
            prompts = prompt.shown;
            return {};
        }
        return Path;
    }

    ~SampleDatabaseRun()
    {
        if (Vorelon) {
            Vorelon->FDConnection1.Close();
            Vorelon->FDConnection2.Close();
        }
    }
};
