#include "collection/CollectionKeyset.h"

#include "collection/CollectionMainQuery.h"
#include "collection/SearchCandidates.h"
#include "database/KeptRecordSums.h"
#include "database/KeptSearchTexts.h"

#include <QStringList>

#include <algorithm>

namespace {

QList<CollectionSortTerm> Reversed(QList<CollectionSortTerm> terms)
{
    for (CollectionSortTerm &term : terms)
        term.descending = !term.descending;
    return terms;
}

const QString KeptSums = QStringLiteral("K.");
const QString KeptSearch = QStringLiteral("S.");

bool IsKeptSum(const QString &column)
{
    for (const KeptRecordSums::Sum &sum : KeptRecordSums::Sums())
        if (sum.column == column)
            return true;
    return false;
}

// A sort on per-record sums reads them kept, where an index can serve the
// order; equal sums then order by the kept row's record ID, which the same
// index holds.
QList<CollectionSortTerm> KeyedTerms(QList<CollectionSortTerm> terms)
{
    bool onSums = false;
    for (CollectionSortTerm &term : terms) {
        const qsizetype dot = term.expression.indexOf(QLatin1Char('.'));
        if (dot > 0 && !term.expression.startsWith(QLatin1String("COL.")) && IsKeptSum(term.expression.mid(dot + 1))) {
            term.expression = KeptSums + term.expression.mid(dot + 1);
            onSums = true;
        }
    }
    if (onSums)
        for (CollectionSortTerm &term : terms)
            if (term.expression == QLatin1String("COL.ID"))
                term.expression = KeptSums + QStringLiteral("COL_ID");
    return terms;
}

bool OnKeyedColumns(const QList<CollectionSortTerm> &terms)
{
    for (const CollectionSortTerm &term : terms)
        if (!term.expression.startsWith(QLatin1String("COL.")) && !term.expression.startsWith(KeptSums)
            && !term.expression.startsWith(KeptSearch))
            return false;
    return true;
}

bool OnKeptSumsAlone(const QList<CollectionSortTerm> &terms)
{
    for (const CollectionSortTerm &term : terms)
        if (!term.expression.startsWith(KeptSums))
            return false;
    return true;
}

// A search sorted by name or record ID alone walks the kept search texts in
// that order: the index of the kept name (or their key) serves it, and only
// the candidates met on the way have their records read.
bool OnKeptSearchColumns(const QList<CollectionSortTerm> &terms)
{
    for (const CollectionSortTerm &term : terms)
        if (term.expression != QLatin1String("COL.ID")
            && term.expression != QStringLiteral("COL.") + KeptSearchTexts::NameColumn())
            return false;
    return true;
}

QList<CollectionSortTerm> KeptSearchTerms(QList<CollectionSortTerm> terms)
{
    for (CollectionSortTerm &term : terms)
        term.expression = term.expression == QLatin1String("COL.ID")
                              ? KeptSearch + QStringLiteral("COL_ID")
                              : KeptSearch + term.expression.mid(4);
    return terms;
}

bool OnKeptSums(const QList<CollectionSortTerm> &terms)
{
    for (const CollectionSortTerm &term : terms)
        if (term.expression.startsWith(KeptSums))
            return true;
    return false;
}

}

QString RowsAfterKey(const QList<CollectionSortTerm> &terms, const QVariantList &key, QVariantList &params,
                     bool inclusive)
{
    // (t1 after k1) OR (t1 = k1 AND t2 after k2) OR ...
    QStringList alternatives;
    QStringList equalSoFar;
    QVariantList equalParams;
    for (int i = 0; i < terms.size() && i < key.size(); ++i) {
        const QString &t = terms.at(i).expression;
        const QVariant &k = key.at(i);
        // Text sorts under UNICODE_CI by its case-sensitive order, though "="
        // ignores case: the key compares the way the sort orders.
        const QString c = k.typeId() == QMetaType::QString ? t + QStringLiteral(" COLLATE UNICODE") : t;
        QString after;
        QVariantList afterParams;
        const bool orEqual = inclusive && i == std::min(terms.size(), key.size()) - 1;
        if (orEqual && k.isNull()) {
            after = terms.at(i).descending ? t + QStringLiteral(" IS NULL") : QStringLiteral("(1 = 1)");
        } else if (orEqual) {
            after = terms.at(i).descending
                        ? QStringLiteral("(") + c + QStringLiteral(" <= ? OR ") + t + QStringLiteral(" IS NULL)")
                        : c + QStringLiteral(" >= ?");
            afterParams << k;
        } else if (k.isNull()) {
            // NULL is the lowest value: ascending, everything else follows it.
            if (!terms.at(i).descending)
                after = t + QStringLiteral(" IS NOT NULL");
        } else if (terms.at(i).descending) {
            after = QStringLiteral("(") + c + QStringLiteral(" < ? OR ") + t + QStringLiteral(" IS NULL)");
            afterParams << k;
        } else {
            after = c + QStringLiteral(" > ?");
            afterParams << k;
        }
        if (!after.isEmpty()) {
            alternatives << QLatin1Char('(') + (equalSoFar + QStringList{after}).join(QStringLiteral(" AND "))
                                + QLatin1Char(')');
            params << equalParams << afterParams;
        }
        if (k.isNull()) {
            equalSoFar << t + QStringLiteral(" IS NULL");
        } else {
            equalSoFar << c + QStringLiteral(" = ?");
            equalParams << k;
        }
    }
    if (alternatives.isEmpty())
        return QStringLiteral("(1 = 0)");
    QString condition = QLatin1Char('(') + alternatives.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    // A bound on the first term lets an index on it start at the key, or
    // (descending, with the NULLs that sort last inside it) pass over the
    // rows before the key without reading them.
    if (!terms.isEmpty() && !key.isEmpty() && !key.first().isNull()) {
        const QString &t = terms.first().expression;
        const QString bound = terms.first().descending
                                  ? QStringLiteral("(") + t + QStringLiteral(" <= ? OR ") + t + QStringLiteral(" IS NULL)")
                                  : t + QStringLiteral(" >= ?");
        condition = QLatin1Char('(') + bound + QStringLiteral(" AND ") + condition + QLatin1Char(')');
        params.prepend(key.first());
    }
    return condition;
}

void CollectionKeyset::Prepare(const QString &where, const QList<CollectionSortTerm> &terms, bool dataChanged,
                               const QString &candidates)
{
    FOnKeptSearch = !candidates.isEmpty() && OnKeptSearchColumns(terms);
    const QList<CollectionSortTerm> keyed = FOnKeptSearch ? KeptSearchTerms(terms) : KeyedTerms(terms);
    const bool byKey = OnKeyedColumns(keyed);
    const QList<CollectionSortTerm> &used = byKey ? keyed : terms;
    if (dataChanged || where != FWhere || used != FTerms)
        FKeys.clear();
    FWhere = where;
    FCandidateCondition = candidates;
    FCandidates = {};
    FTerms = used;
    FByKey = byKey;
}

void CollectionKeyset::UseCandidates(const SearchCandidates &candidates)
{
    FCandidates = candidates;
}

QString CollectionKeyset::ListedCandidates() const
{
    return FCandidates.few ? FCandidates.condition : QString();
}

std::pair<QString, QString> CollectionKeyset::KeptSearchStatements(const QString &head, const QString &keyCondition,
                                                                  bool reversed) const
{
    // The records' own conditions decide, each candidate's record read by its key.
    const QString conditions = FWhere.trimmed().mid(QStringLiteral("WHERE").size());
    const QString candidates = FCandidates.condition.isEmpty() ? FCandidateCondition : FCandidates.condition;
    QString where = QStringLiteral(" WHERE ") + candidates
                    + QStringLiteral(" AND EXISTS (SELECT 1 FROM VRL_COLLECTION COL WHERE COL.ID = S.COL_ID AND (")
                    + conditions + QStringLiteral("))");
    if (!keyCondition.isEmpty())
        where += QStringLiteral(" AND ") + keyCondition;
    const QString id = QStringLiteral("S.COL_ID AS ID");
    QStringList columns{id};
    for (const CollectionSortTerm &term : FTerms)
        columns << term.expression;
    const QString rest = QStringLiteral(" FROM ") + KeptSearchTexts::TableName() + QStringLiteral(" S") + where
                         + OrderByClause(reversed ? Reversed(FTerms) : FTerms);
    return {head + columns.join(QStringLiteral(", ")) + rest, head + id + rest};
}

std::pair<QString, QString> CollectionKeyset::Statements(const QList<CollectionSortTerm> &terms, qint64 first, qint64 skip,
                                                        const QString &keyCondition, bool reversed) const
{
    const QString head = QStringLiteral("SELECT FIRST %1 SKIP %2 ").arg(first).arg(skip);
    if (FOnKeptSearch)
        return KeptSearchStatements(head, keyCondition, reversed);
    // Unfiltered, a sort on sums alone reads the narrow kept sums without the
    // records: joined, the engine would read every record before sorting.
    const bool keptAlone = FWhere.trimmed().isEmpty() && OnKeptSumsAlone(terms);
    const QString id = keptAlone ? QStringLiteral("K.COL_ID AS ID") : QStringLiteral("COL.ID");
    QStringList columns{id};
    for (const CollectionSortTerm &term : terms)
        columns << term.expression;
    QString where = FWhere;
    if (!keyCondition.isEmpty()) {
        const QString conditions = where.trimmed().mid(QStringLiteral("WHERE").size());
        where = where.trimmed().isEmpty()
                    ? QStringLiteral(" WHERE ") + keyCondition
                    : QStringLiteral(" WHERE (") + conditions + QStringLiteral(") AND ") + keyCondition;
    }
    const QString kept = KeptRecordSums::TableName() + QStringLiteral(" K");
    const QString from = keptAlone             ? QStringLiteral(" FROM ") + kept
                         : OnKeptSums(terms) ? CollectionFromClause(ListedCandidates()) + QStringLiteral("INNER JOIN ") + kept
                                                    + QStringLiteral(" ON (K.COL_ID = COL.ID)")
                                              : CollectionFromClause(ListedCandidates()).chopped(1);
    const QString rest = from + where
                         + OrderByUnder(FWhere, OrderByClause(reversed ? Reversed(terms) : terms));
    return {head + columns.join(QStringLiteral(", ")) + rest, head + id + rest};
}

CollectionKeyset::Read CollectionKeyset::Plan(const PagingWindow &window, qint64 recCount) const
{
    const qint64 count = window.to - window.from;
    if (!FByKey) {
        const QString sql = CollectionWindowStatement(window, FWhere, OrderByClause(FTerms), ListedCandidates());
        return {sql, sql, {}, false, window.from};
    }
    auto read = [this](qint64 first, qint64 skip, const QVariantList *key, bool reversed) {
        Read result{{}, {}, {}, reversed, skip};
        // Every record in ID order: the kept sums hold one narrow row per
        // record under the same key, so a skip passes over a few pages of
        // them instead of every record's own. Backward the records' own
        // descending index serves.
        const bool idAlone = FWhere.trimmed().isEmpty() && FTerms.size() == 1
                             && FTerms.first() == CollectionSortTerm{QStringLiteral("COL.ID"), false};
        const QList<CollectionSortTerm> terms =
            idAlone && !reversed && skip > 0 ? QList<CollectionSortTerm>{{KeptSums + QStringLiteral("COL_ID"), false}}
                                             : FTerms;
        const QString condition =
            key ? RowsAfterKey(reversed ? Reversed(terms) : terms, *key, result.params) : QString();
        std::tie(result.sql, result.idsSql) = Statements(terms, first, skip, condition, reversed);
        return result;
    };

    // Forward from the start, or after the nearest known key before the window.
    Read best = read(count, window.from, nullptr, false);
    auto before = FKeys.lowerBound(window.from);
    if (before != FKeys.begin()) {
        --before;
        // At equal cost a key wins: positions counted from the start or the
        // end shift when records come or go between pages, keys do not.
        const qint64 skip = window.from - before.key() - 1;
        if (skip <= best.skipped)
            best = read(count, skip, &before.value(), false);
    }
    // Backward: before the nearest known key after the window, or from the end.
    const qint64 end = std::min(window.to, recCount);
    if (end <= window.from)
        return best;
    const qint64 fromEnd = recCount - end;
    if (fromEnd < best.skipped)
        best = read(end - window.from, fromEnd, nullptr, true);
    auto after = FKeys.lowerBound(end);
    if (after != FKeys.end() && after.key() - end <= best.skipped)
        best = read(end - window.from, after.key() - end, &after.value(), true);
    return best;
}

CollectionKeyset::Read CollectionKeyset::From(const QVariantList &firstKey, qint64 count) const
{
    Read read{{}, {}, {}, false, 0};
    const QString condition = RowsAfterKey(FTerms, firstKey, read.params, true);
    std::tie(read.sql, read.idsSql) = Statements(FTerms, count, 0, condition, false);
    return read;
}

CollectionKeyset::Read CollectionKeyset::FromStart(qint64 count) const
{
    Read read{{}, {}, {}, false, 0};
    std::tie(read.sql, read.idsSql) = Statements(FTerms, count, 0, QString(), false);
    return read;
}

void CollectionKeyset::Remember(qint64 firstPosition, const QVariantList &firstKey, qint64 lastPosition,
                                const QVariantList &lastKey)
{
    if (!FByKey)
        return;
    FKeys.insert(firstPosition, firstKey);
    FKeys.insert(lastPosition, lastKey);
}
