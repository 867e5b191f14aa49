#pragma once

#include "collection/CollectionFilterState.h"

#include <QList>
#include <QString>

// The statements of the browser's main query and its count. Exports and
// reports rely on the computed names and the aliases COL, Q, P and S.

// Everything between the window clause and the WHERE clause: all columns of
// VRL_COLLECTION, the computed columns and the joined per-record aggregates.
const QString &CollectionMainColumnsAndJoins();

// "SELECT FIRST n SKIP m" + columns and joins + where + " " + orderBy. The
// window must have been checked (CheckedPagingWindow).
QString CollectionMainStatement(const PagingWindow &window, const QString &where, const QString &orderBy);

// The select list and the joined per-record aggregates, on their own.
const QString &CollectionMainSelectList();
const QString &CollectionMainJoins();

// The IDs of the window's records in sort order. Without a sort term on the
// joined aggregates or computed columns it reads VRL_COLLECTION alone, so
// skipped records cost no joins and the sort carries only the keys.
QString CollectionWindowStatement(const PagingWindow &window, const QString &where, const QString &orderBy,
                                  const QString &candidates = {});

// The page as the browser opens it: the columns of the main query for the
// given records, in no particular order. The four status lists are empty
// here; the page fills them from LoadPageStatusLists.
QString CollectionPageStatement(const QList<qint64> &recordIds);

// The same columns for the records a window statement selects (its first
// column ID), in no particular order; the statement's parameters stay.
QString CollectionWindowPageStatement(const QString &windowIds);

// The count of matching records for a non-empty WHERE clause, among the
// search's candidates when it has them (a condition on the kept search texts).
QString CollectionCountStatement(const QString &where, const QString &candidates = {});

// The record count of an unfiltered collection, kept by triggers.
QString CollectionStatisticsCountStatement();
