#pragma once

#include <QString>
#include <QStringList>

// Whether a name is a column of the main query that ORDER BY may take: a
// column of VRL_COLLECTION other than the picture, or one of the computed
// columns. Names from General.ini pass this before they reach SQL.
bool IsSortableMainColumn(const QString &name);

// The ORDER BY clause for the sort lists: " ORDER BY " and the terms in
// priority order, each followed by " DESC " when descending; names that are
// no sortable column are dropped. It always ends with COL.ID, so that pages
// of a non-unique sort neither repeat nor skip records.
QString BuildCollectionOrderBy(const QStringList &sortFields, const QStringList &sortDescFields);
