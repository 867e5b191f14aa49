/*
 * Ties the upgrade to the data module: the context points at the module's own connections and
 * script runner, and its callbacks refresh the module after a change. Each hook builds a new
 * context and a new TDatabaseUpgrade per call, so no upgrade state passes from one connect to the
 * next. The lambdas refer to the data module, which must outlive them.
 */
#include "DatabaseUpgradeHooks.h"

#include "database/DataModuleVorelon.h"
#include "database/DatabaseUpgrade.h"
#include "database/SeedData.h"
#include "framework/TarnSettings.h"

TDatabaseUpgradeContext DatabaseUpgradeContextOf(TDMVorelon &dataModule, BusyIndicator *busy)
{
    TDatabaseUpgradeContext context;
    context.Main = &dataModule.FDConnection1;
    context.Second = &dataModule.FDConnection2;
    context.Script = &dataModule.FDScript1;
    context.Busy = busy;
    context.DataFile = DatabaseInfoFilePath();
    context.UserFolder = Settings.UserStuffPath;
    context.DatabaseInfoChanged = [&dataModule] {
        // Comes first, because the identity below is read from the refreshed row.
        dataModule.SetDataSetDatabaseInfo();
        const CachedDataSet &info = dataModule.tabDatabaseInfo;
        // The identity is there from version 106 on; a step that writes it
        // is seen at once, without another connect.
        if (info.Active() && !info.IsEmpty() && info.HasField(QStringLiteral("DATABASE_GUID")))
            dataModule.FDatabaseID = info.Value(QStringLiteral("DATABASE_GUID")).toString().trimmed();
    };
    context.StatisticsChanged = [&dataModule] { dataModule.SetDataSetStatistics(); };
    return context;
}

void InstallDatabaseUpgrade(TDMVorelon &dataModule, BusyIndicator *busy)
{
    // busy is captured as a plain pointer and must stay valid for as long as the hooks can be
    // called.
    dataModule.UpgradeDatabase = [&dataModule, busy] {
        TDatabaseUpgrade(DatabaseUpgradeContextOf(dataModule, busy)).UpgradeDatabase();
    };
    dataModule.StampDatabaseLastRun = [&dataModule, busy] {
        TDatabaseUpgrade(DatabaseUpgradeContextOf(dataModule, busy)).StampDatabaseLastRun();
    };
}
