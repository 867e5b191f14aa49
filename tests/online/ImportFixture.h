/*
 * Gives each test its own Firebird database without creating one from nothing each time.
 * CreateTemplate() makes the database file once and must succeed before Open(), which copies it
 * into a new folder and builds the data modules and the records dataset on the copy. Records()
 * works only between a successful Open() and Close(). The settings written by CreateTemplate() are
 * global and stay in force for the whole program.
 */
#pragma once

#include "collection/BrowserDataSetRules.h"
#include "collection/CollectionMainDataSet.h"
#include "collection/CollectionWhere.h"
#include "collection/SqlParameterLookup.h"
#include "database/DataModuleVorelList.h"
#include "database/DataModuleVorelTemp.h"
#include "database/DataModuleVorelon.h"
#include "database/VorelDataBaseManagment.h"
#include "framework/TarnSettings.h"
#include "support/FirebirdTestDb.h"
#include "support/RecordingPrompt.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QFile>

#include <memory>

// A new database made once per test program; each test opens a copy with
// the browser's records dataset in bulk-insert mode and empty results.
class ImportFixture {
public:
    bool CreateTemplate()
    {
        const QString folder = TestPaths::freshFolder(QStringLiteral("user"));
        Settings.UserStuffPath = folder + QLatin1Char('/');
        Settings.IniGeneralUserSettings = folder + QStringLiteral("/General.ini");
        RecordingPrompt prompt;
        TFDConnection creating(QStringLiteral("creating"));
        FTemplate = QDir(TestPaths::freshFolder(QStringLiteral("template"))).filePath(QStringLiteral("template.fdb"));
        const bool made = CreateDatabaseFile(FTemplate, false, creating, nullptr);
        // Open() copies this file, so the connection that made it must let go of it first.
        creating.Close();
        return made;
    }

    // A fresh copy; extraSql runs on it (isql-fb) before it is opened.
    bool Open(const QString &extraSql = {})
    {
        // Lets a test open again without closing; objects of the last copy would otherwise still
        // hold its connection.
        Close();
        // The counter gives db1, db2 and so on, so no copy lands in the folder of an earlier one.
        FPath = QDir(TestPaths::freshFolder(QStringLiteral("db%1").arg(++FCopies))).filePath(QStringLiteral("Import.fdb"));
        if (!QFile::copy(FTemplate, FPath))
            return false;
        QFile::setPermissions(FPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // Runs while no connection of the fixture is open, so triggers and rows made here are in
        // place when the modules first read the database.
        if (!extraSql.isEmpty() && !FirebirdTestDb::runIsql(FPath, extraSql).ok())
            return false;
        Vorelon = std::make_unique<TDMVorelon>();
        if (!Vorelon->SetConnection(FPath))
            return false;
        Lists = std::make_unique<TDMVorelList>(*Vorelon);
        Temp = std::make_unique<TDMVorelTemp>();
        Main = std::make_unique<CollectionMainDataSet>(Vorelon->FDConnection1);
        CollectionFilterState state;
        ResetQuickFilter(state.panel, 1000);
        Main->SetDataSetMain(state, SqlParameterLookup(Vorelon->FDConnection1), 1000, true, -1);
        CachedDataSet &rows = Main->tabCollectionList();
        rows.OnNewRecord = [](CachedDataSet &row) {
            // One empty dataset serves every new row, as there is no row to take values over from.
            static const CachedDataSet none(QStringLiteral("none"));
            CollectionAfterInsert(row, none, true);
        };
        rows.BeforePost = [](CachedDataSet &row) { CollectionBeforePost(row, {}); };
        // The handler reaches Vorelon through this fixture, so the fixture must stay at its
        // address while Main exists.
        rows.OnReconcileError = [this](CachedDataSet &dataSet, const QString &message, TRowState kind) {
            return Vorelon->ReconcileErrorHandler(dataSet, message, kind);
        };
        return true;
    }

    CachedDataSet &Records() { return Main->tabCollectionList(); }

    // Closes everything, so that isql-fb can read the file.
    void Close()
    {
        // Reverse order of Open(): Main, Temp and Lists go before Vorelon, whose connection Main
        // and Lists were built on.
        Main.reset();
        Temp.reset();
        Lists.reset();
        Vorelon.reset();
    }

    QString FPath;
    std::unique_ptr<TDMVorelon> Vorelon;
    std::unique_ptr<TDMVorelList> Lists;
    std::unique_ptr<TDMVorelTemp> Temp;
    std::unique_ptr<CollectionMainDataSet> Main;

private:
    QString FTemplate;
    int FCopies = 0;
};
