#pragma once

#include "collection/StatusListUpkeep.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

class BusyIndicator;
class TFDConnection;

// The keyword and status assignment of the browser: link rows of records
// written in one transaction of the main connection with bound values. New
// links get a braced GUID and SYNC 1; links that stay keep their row and
// GUID, so only removed ones reach the partners' delete log. Failures raise
// EError with everything rolled back.
class BulkLinkWrites {
public:
    enum Kind { Keywords, Statuses };
    BulkLinkWrites(TFDConnection &connection, Kind kind);

    // The record's links become exactly `chosen`: missing ones are added,
    // the others deleted. Returns whether anything changed.
    bool SetRecordLinks(qint64 recordId, const QList<qint64> &chosen);
    // Per record: with removeExisting all its links go first; each of `add`
    // is linked unless it is already, each of `remove` unlinked. Returns the
    // records whose links changed. `busy` advances by one per record.
    QList<qint64> ApplyToSelection(const QList<qint64> &recordIds, const QList<qint64> &add,
                                   const QList<qint64> &remove, bool removeExisting, BusyIndicator &busy);

    // For keywords, changed records get RECORD_LAST_COLNECT_DATA_EDIT (now)
    // and RECORD_LAST_EDIT (today) in the same transaction; SYNC stays.
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };

private:
    QString insertSql() const;
    void stampRecords(const QList<qint64> &recordIds);

    TFDConnection &FConnection;
    Kind FKind;
};

// A status as the status dialog offers it, with its decided tick.
struct StatusDecision {
    qint64 id = 0;
    int checked = -1;      // 1 set, 0 clear, else leave
    bool system = false;   // built-in: shown in STATUS_ID by SYS_INDEX
    QString sysIndex;
    int colorIndex = -1;   // a mark colour unless -1: shown in STATUS_CUSTOM
    QString name;
};

// The display lists of a loaded record row.
struct RecordStatusLists {
    StatusListPair system;   // STATUS_ID, STATUS_NAME
    StatusListPair custom;   // STATUS_CUSTOM, STATUS_CUSTOM_NAME
    bool operator==(const RecordStatusLists &) const = default;
};

// The lists after the decisions were applied to a record that showed
// `before` (empty first with removeExisting).
RecordStatusLists StatusListsAfter(const RecordStatusLists &before, const QList<StatusDecision> &decisions,
                                   bool removeExisting);

// The keywords linked to a record.
QList<qint64> LinkedKeywordIds(TFDConnection &connection, qint64 id);
