#pragma once

#include "collection/FilterBuilderCriteria.h"

// The criteria as one SQL condition over VRL_COLLECTION COL, joined into the
// browser's WHERE clause. Only listed field expressions appear; text values
// are quoted literals (LIKE patterns with the value's own %, _ and the
// backslash escaped), numbers and dates are written from their checked values.
// Empty for no conditions and for criteria with a problem
// (FilterBuilderProblem), so that nothing unchecked reaches the database.
QString FilterBuilderSql(const FilterBuilderGroup &group, const QList<FilterBuilderField> &fields);
