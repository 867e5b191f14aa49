#pragma once

#include "collection/FilterBuilderCriteria.h"

// The criteria as the strip under the grid shows them, in the interface
// language: `Name contains "O'B" and (Year of Issue is between 1990 and 2000 or
// Overprint is yes)`. Empty for no conditions.
QString FilterBuilderCaption(const FilterBuilderGroup &group, const QList<FilterBuilderField> &fields);

// An operator's translated name as the dialog lists it.
QString FilterBuilderOperatorName(FilterBuilderOperator op);
