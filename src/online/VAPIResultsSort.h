#pragma once

#include <QString>
#include <QStringList>

class TSettings;
struct TVAPIResultsSettings;

// The sort key of a results column: its field name, with "_K" for the
// catalogue numbers when they sort as integers and "_SORT" for the name and
// series when those sort by their sort names; empty for a column that does
// not sort (ticks, pictures).
QString VAPIResultsSortKey(const QString &field, const TSettings &settings);

// A header click on a column with that key: alone it sorts by the column,
// turning an ascending key descending; with Shift it adds the column or
// turns its direction.
void VAPIResultsHeaderClick(TVAPIResultsSettings &sort, const QString &key, bool shift);
