#pragma once

#include "cloudsync/SyncProgress.h"

#include <QStringList>

class TFDCommand;

// Applies the lines of a deletion file (the header first): for each line the
// row of that GUID leaves its table with what hangs on it, each statement
// at once. The GUID reaches SQL only as a bound value, the table only as one
// of the fixed names; a built-in row (SYS = 1) is never deleted. Lines of
// unknown tables or with fewer than 2 fields apply nothing.
void ImportDeletions(TFDCommand &command, const QStringList &lines, SyncProgress &progress);
