#pragma once

#include "database/DatabaseUpgradeContext.h"

class BusyIndicator;
class TDMVorelon;

// The upgrade's view of the data module: its connections, script runner and
// database information row, the seed file of the Resource folder and the
// user's folder. busy (not owned) may be null.
TDatabaseUpgradeContext DatabaseUpgradeContextOf(TDMVorelon &dataModule, BusyIndicator *busy);

// Plugs the upgrade into the data module's connect sequence, so that every
// connect brings the file to version 110 (or refuses it) and stamps it.
void InstallDatabaseUpgrade(TDMVorelon &dataModule, BusyIndicator *busy = nullptr);
