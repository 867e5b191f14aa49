#pragma once

#include <QString>

// The comma-separated status lists of a loaded record row (STATUS_ID with
// STATUS_NAME, STATUS_CUSTOM with STATUS_CUSTOM_NAME) kept in step when a
// status is set or cleared. Items are compared trimmed and whole ("1" is not
// part of "11"); a list never holds an item twice.

struct StatusListPair {
    QString ids;
    QString names;
    bool operator==(const StatusListPair &) const = default;
};

bool StatusListContains(const QString &list, const QString &item);

// The list with the item appended, unless it is there already.
QString StatusListWith(const QString &list, const QString &item);
// The list without the item: "1,3" less "3" gives "1", "5" less "5" "".
QString StatusListWithout(const QString &list, const QString &item);

// The same for an ID list and its name list: a name goes and comes with
// the ID at the same place.
StatusListPair StatusListsWith(const StatusListPair &lists, const QString &item, const QString &name);
StatusListPair StatusListsWithout(const StatusListPair &lists, const QString &item);
