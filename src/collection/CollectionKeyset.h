#pragma once

#include "collection/CollectionFilterState.h"
#include "collection/CollectionOrderBy.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

// Reads the IDs of a paging window by key instead of skipping every record
// before it: the sort keys of the rows at page edges are remembered, and a
// window is read forward after the nearest key before it, or backward before
// the nearest key after it (or from the end of the result), whichever skips
// fewest rows. Only a sort on record columns has keys that WHERE can test;
// other sorts skip from the start. Keys belong to one filter and sort.
class CollectionKeyset {
public:
    // The statement that reads a window's IDs, followed by the sort terms'
    // values; `reversed` rows come last to first.
    struct Read {
        QString sql;
        QVariantList params;
        bool reversed = false;
        qint64 skipped = 0;
    };

    // Forgets every key unless the filter and sort are the ones they were
    // taken under; always when `dataChanged`.
    void Prepare(const QString &where, const QList<CollectionSortTerm> &terms, bool dataChanged);

    // How to read the window of a result of recCount rows.
    Read Plan(const PagingWindow &window, qint64 recCount) const;

    // The keys of the first and last row read for a window (values of the
    // sort terms in order, as the statement returned them).
    void Remember(qint64 firstPosition, const QVariantList &firstKey, qint64 lastPosition, const QVariantList &lastKey);

    // Whether pages of this sort are read by key.
    bool ByKey() const { return FByKey; }

private:
    QString Statement(qint64 first, qint64 skip, const QString &keyCondition, bool reversed) const;

    QString FWhere;
    QList<CollectionSortTerm> FTerms;
    bool FByKey = false;
    QMap<qint64, QVariantList> FKeys;   // result position -> the row's key
};

// The condition that lets through the rows that come after `key` in the
// order of `terms` (NULL sorts first ascending, last descending), its values
// bound in `params`.
QString RowsAfterKey(const QList<CollectionSortTerm> &terms, const QVariantList &key, QVariantList &params);
