#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Whether a name is a column of the main query that ORDER BY may take: a
// column of VRL_COLLECTION other than the picture, or one of the computed
// columns. Names from General.ini pass this before they reach SQL.
bool IsSortableMainColumn(const QString &name);

// The ORDER BY clause for the sort lists: " ORDER BY " and the terms in
// priority order, each followed by " DESC " when descending; names that are
// no sortable column are dropped. It always ends with COL.ID, so that pages
// of a non-unique sort neither repeat nor skip records; an added COL.ID runs
// in the direction of the term before it.
QString BuildCollectionOrderBy(const QStringList &sortFields, const QStringList &sortDescFields);

// One term of the ORDER BY clause: the SQL expression and its direction.
struct CollectionSortTerm {
    QString expression;   // "COL.NAME", "Q.SUM_VALUE_CATALOG", "NAME_YEAR"
    bool descending = false;
    bool operator==(const CollectionSortTerm &) const = default;
};

// The terms BuildCollectionOrderBy writes, COL.ID last when not sorted on.
QList<CollectionSortTerm> CollectionSortTerms(const QStringList &sortFields, const QStringList &sortDescFields);
QString OrderByClause(const QList<CollectionSortTerm> &terms);

// The ORDER BY clause for a statement under `where`: with a condition, an
// order that starts with COL.ID names it COL.ID + 0. An equality on a
// case-insensitive text column would otherwise let the engine read that
// column's (column, ID) index in its order, which runs by case before ID.
QString OrderByUnder(const QString &where, const QString &orderBy);
