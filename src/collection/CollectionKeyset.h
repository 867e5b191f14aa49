#pragma once

#include "collection/CollectionFilterState.h"
#include "collection/CollectionOrderBy.h"
#include "collection/SearchCandidates.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

#include <utility>

// Reads the IDs of a paging window by key instead of skipping every record
// before it: the sort keys of the rows at page edges are remembered, and a
// window is read forward after the nearest key before it, or backward before
// the nearest key after it (or from the end of the result), whichever skips
// fewest rows. Only a sort on record columns and kept sums has keys that
// WHERE can test; other sorts skip from the start. Keys belong to one filter and sort.
class CollectionKeyset {
public:
    // The statement that reads a window's IDs, followed by the sort terms'
    // values; `reversed` rows come last to first. `idsSql` reads the same
    // IDs alone (same params), for the page's joins.
    struct Read {
        QString sql;
        QString idsSql;
        QVariantList params;
        bool reversed = false;
        qint64 skipped = 0;
    };

    // Forgets every key unless the filter and sort are the ones they were
    // taken under; always when `dataChanged`. `candidates`
    // (SearchCandidateCondition of the filter's search) narrow the records read.
    void Prepare(const QString &where, const QList<CollectionSortTerm> &terms, bool dataChanged,
                 const QString &candidates = {});
    // The candidates' condition as Prepare took it, and as the read looked
    // it up (ResolveSearchCandidates) before planning.
    const QString &CandidateCondition() const { return FCandidateCondition; }
    void UseCandidates(const SearchCandidates &candidates);
    const SearchCandidates &Candidates() const { return FCandidates; }

    // How to read the window of a result of recCount rows.
    Read Plan(const PagingWindow &window, qint64 recCount) const;

    // The keys of the first and last row read for a window (values of the
    // sort terms in order, as the statement returned them).
    void Remember(qint64 firstPosition, const QVariantList &firstKey, qint64 lastPosition, const QVariantList &lastKey);

    // The IDs of the `count` rows from the row of `firstKey` on, by key
    // without skipping: a page's rows once its window has been read.
    Read From(const QVariantList &firstKey, qint64 count) const;
    // The first `count` records in sort order, with no key to start from.
    Read FromStart(qint64 count) const;

    // Whether pages of this sort are read by key.
    bool ByKey() const { return FByKey; }

private:
    // The window's statement and its IDs-only form.
    std::pair<QString, QString> Statements(const QList<CollectionSortTerm> &terms, qint64 first, qint64 skip,
                                           const QString &keyCondition, bool reversed) const;
    std::pair<QString, QString> KeptSearchStatements(const QString &head, const QString &keyCondition,
                                                     bool reversed) const;
    // The candidates a read by the records' own columns is narrowed to: only
    // when listed, since a sort over many would carry their whole records.
    QString ListedCandidates() const;

    QString FWhere;
    QString FCandidateCondition;
    SearchCandidates FCandidates;
    bool FOnKeptSearch = false;   // sorted by name or ID: read through the kept search texts
    QList<CollectionSortTerm> FTerms;
    bool FByKey = false;
    QMap<qint64, QVariantList> FKeys;   // result position -> the row's key
};

// The condition that lets through the rows that come after `key` in the
// order of `terms` (NULL sorts first ascending, last descending), its values
// bound in `params`; `inclusive` lets the key's own row through as well.
QString RowsAfterKey(const QList<CollectionSortTerm> &terms, const QVariantList &key, QVariantList &params,
                     bool inclusive = false);
