#pragma once

#include "collection/CollectionFilterState.h"

#include <QString>

// The statements of the browser's main query and its count. Exports and
// reports rely on the computed names and the aliases COL, Q, P and S.

// Everything between the window clause and the WHERE clause: all columns of
// VRL_COLLECTION, the computed columns and the joined per-record aggregates.
const QString &CollectionMainColumnsAndJoins();

// "SELECT FIRST n SKIP m" + columns and joins + where + " " + orderBy. The
// window must have been checked (CheckedPagingWindow).
QString CollectionMainStatement(const PagingWindow &window, const QString &where, const QString &orderBy);

// The count of matching records for a non-empty WHERE clause.
QString CollectionCountStatement(const QString &where);

// The record count of an unfiltered collection, kept by triggers.
QString CollectionStatisticsCountStatement();
