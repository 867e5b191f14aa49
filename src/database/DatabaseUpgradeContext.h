#pragma once

#include <QString>

#include <functional>

class BusyIndicator;
class TFDConnection;
class TFDScript;

// What the schema upgrade works with: the data module's two connections on
// the open file, its script runner, the progress window and the places the
// upgrade reads from or tidies.
struct TDatabaseUpgradeContext {
    TFDConnection *Main = nullptr;    // ordinary work, data transfers
    TFDConnection *Second = nullptr;  // re-pointed at the open file for the step scripts
    TFDScript *Script = nullptr;      // pointed back at Main after every script
    BusyIndicator *Busy = nullptr;
    // The seed file whose language rows the step to version 105 loads.
    QString DataFile;
    // The user's own folder (ends in "/"), where an obsolete layout file is removed.
    QString UserFolder;
    // Re-read the database information row (and the identity taken from it).
    std::function<void()> DatabaseInfoChanged;
    // Reopen the statistics row.
    std::function<void()> StatisticsChanged;
};
