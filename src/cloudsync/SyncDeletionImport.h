#pragma once

#include "cloudsync/SyncProgress.h"

#include <QStringList>

class TFDCommand;

// Applies the lines of a deletion file (the header first): for each line the
// row of that GUID leaves its table with what hangs on it, each statement
// at once. The GUID reaches SQL only as a bound value, the table only as one
// of the fixed names; built-in rows (a condition, a status) go like the
// user's own, as a collector may delete them. Lines of unknown tables or
// with fewer than 2 fields apply nothing. Returns the rows deleted.
int ImportDeletions(TFDCommand &command, const QStringList &lines, SyncProgress &progress);
