#pragma once

#include "database/DataModuleVorelon.h"

// Whether the start asks for a database (the first-run dialog) after the
// first connect: when no database is named or the named file is missing.
// A file that exists but cannot be opened has been reported already; the
// main window then starts without a database.
bool AskForDatabaseAtStart(bool connected, TConnectOutcome outcome);
