#pragma once

#include "collection/CollectionFilterState.h"

#include <QString>
#include <QVector>

class TFDConnection;

// The rows of the "View by" list: the values of one dimension with their
// record counts, after the "all" and "undefined" rows.

constexpr int ViewBySortAll = -10;
constexpr int ViewBySortUndefined = -9;

struct ViewByRow {
    bool checked = false;
    int sort = 1;          // 1 a value, ViewBySortAll, ViewBySortUndefined
    QString id;
    qint64 count = 0;
    QString name;
    bool operator==(const ViewByRow &) const = default;
};

struct ViewByList {
    QVector<ViewByRow> rows;
    // False only when ticked values were carried and none of them exists.
    bool ticksFound = true;
};

// Reads the values of `dimension` under the ticked statuses, in the order
// of the query (the caller's list sorts them).
QVector<ViewByRow> ReadViewByValues(TFDConnection &connection, int dimension, const QList<qint64> &tickedStatuses);

// The list as shown: the special rows (ID and NAME texts given), then the
// values by name. With `carry` the ticks of `previous` are carried over to
// the values that still exist (and to "undefined"); otherwise only "all" is
// ticked.
ViewByList BuildViewByList(const QVector<ViewByRow> &values, const ViewByTicks *carry, const QString &allId,
                           const QString &allName, const QString &undefinedId, const QString &undefinedName);

// The ticks the WHERE builder reads.
ViewByTicks TicksOfViewByList(const QVector<ViewByRow> &rows, int dimension);

// Whether a change of dimension must reload the records: the list shown
// holds rows and its "all" row is missing or not ticked (values of the old
// dimension restrict the records). An empty list restricts nothing.
bool ViewByTicksRestrict(const QVector<ViewByRow> &rows);

// A row as the list shows it: the name with its count, " ... 5" under the
// interface language 11, "  (5)" under the others; special rows their name.
QString ViewByDisplayText(const ViewByRow &row, int language);

// The row's key for the tick rules: special rows by their SORT, so a value
// that reads "all" in some language stays a value.
QString ViewByRowKey(const ViewByRow &row);
QString ViewByAllKey();

// The list's part of the filter caption: "<dimension>: A, B", "undefined"
// for the undefined row; empty while "all" is ticked.
QString ViewByCaptionPart(const QVector<ViewByRow> &rows, const QString &dimensionCaption,
                          const QString &undefinedText);
