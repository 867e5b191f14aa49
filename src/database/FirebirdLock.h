#pragma once

#include <QString>

// Points the embedded engine's lock folder (FIREBIRD_LOCK) at a folder of the
// current user, so that a lock folder left by another user cannot block the
// program. Must run before the first Firebird call of the process. A value
// already in the environment is kept. Returns the folder in use.
QString SetupFirebirdLock();
