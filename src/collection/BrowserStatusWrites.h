#pragma once

#include "collection/CustomStatusList.h"
#include "collection/StatusListUpkeep.h"

#include <QList>
#include <QString>

#include <functional>

class TFDConnection;

// The browser's direct writes of status links: a click on a mark toggles
// one status of one record, a tick in the status pane sets or clears one
// status on many records. Links are read on the main connection and
// written on the second one, in a transaction of their own with bound
// values, after which the second connection is closed and opened again.
// New links get a braced GUID and SYNC 1; the record row itself is never
// written. Failures raise EError with everything rolled back.
class BrowserStatusWrites {
public:
    BrowserStatusWrites(TFDConnection &reader, TFDConnection &writer);

    struct Toggle {
        bool done = false;     // a link was written or removed
        StatusListPair lists;  // the record's new STATUS_ID / STATUS_NAME or STATUS_CUSTOM / STATUS_CUSTOM_NAME
    };

    // The built-in status of SYS_INDEX "1" to "4".
    Toggle ToggleSystemStatus(qint64 recordId, const QString &sysIndex);
    Toggle ToggleCustomStatus(qint64 recordId, const CustomStatus &status);

    // Links the status to every record lacking it (checked 1) or unlinks it
    // from all of them in one statement (checked 0); any other value writes
    // nothing. `keepAlive` runs after the lookup and every 30 records.
    // Returns the links written or removed.
    int ApplyStatusTick(const QList<qint64> &recordIds, qint64 statusId, int checked,
                        const std::function<void()> &keepAlive = {});

private:
    void write(const std::function<void()> &statements);

    TFDConnection &FReader;
    TFDConnection &FWriter;
};
