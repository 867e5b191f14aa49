/*
 * Builds the browser's page from a filter state: conditions and sort terms go into a request, the
 * page is read through the reader or directly, and the fetched rows then fill the data set.
 * Reading through the reader can let another build run in between, so results are stored only once
 * the read has returned a page. The record count travels beside the page and may arrive before,
 * with or after it, which FRecCountPending keeps track of.
 */
#include "collection/CollectionMainDataSet.h"

#include "collection/AsyncRecordCount.h"
#include "collection/CollectionOrderBy.h"
#include "collection/CollectionPageRead.h"
#include "collection/CollectionPageReader.h"
#include "collection/CollectionWhere.h"
#include "collection/SearchCandidates.h"
#include "collection/StatusTreeCount.h"
#include "database/DataSetFunctions.h"
#include "database/FDConnection.h"

#include <QFileInfo>

#include <optional>

CollectionMainDataSet::CollectionMainDataSet(TFDConnection &connection, AsyncRecordCount *counter,
                                             CollectionPageReader *reader)
    : FConnection(connection), FCounter(counter), FReader(reader), FDataSet(QStringLiteral("tabCollectionList"))
{
}

// Clearing the flag also tells a build still waiting for its page that the real count has come in.
void CollectionMainDataSet::TakeCount(qint64 count)
{
    FRecCount = count;
    FRecCountPending = false;
}

// Matches the separately read status lists to the rows by ID. A row without an entry keeps the
// values it was fetched with.
void CollectionMainDataSet::FillStatusLists(const CollectionPageRead &read)
{
    const QHash<qint64, RecordStatusLists> &lists = read.statuses;
    const int key = FDataSet.FieldIndex(QStringLiteral("ID"));
    const int columns[] = {FDataSet.FieldIndex(QStringLiteral("STATUS_ID")),
                           FDataSet.FieldIndex(QStringLiteral("STATUS_NAME")),
                           FDataSet.FieldIndex(QStringLiteral("STATUS_CUSTOM")),
                           FDataSet.FieldIndex(QStringLiteral("STATUS_CUSTOM_NAME"))};
    // An empty list is stored as NULL, not as an empty text.
    auto value = [](const QString &list) { return list.isEmpty() ? QVariant() : QVariant(list); };
    for (int row = 0; row < FDataSet.RecordCount(); ++row) {
        const auto found = lists.constFind(FDataSet.ValueAt(row, key).toLongLong());
        if (found == lists.constEnd())
            continue;
        FDataSet.SetFetchedValue(row, columns[0], value(found->systemIndexes));
        FDataSet.SetFetchedValue(row, columns[1], value(found->systemNames));
        FDataSet.SetFetchedValue(row, columns[2], value(found->colourIndexes));
        FDataSet.SetFetchedValue(row, columns[3], value(found->colourNames));
    }
}

// Repeats the database's order as a local index over the loaded rows. Sort fields that are not
// sortable or have no column here are left out, COU_ID excepted from the column test.
void CollectionMainDataSet::SetSortIndex()
{
    QStringList fields;
    for (const QString &entry : std::as_const(FSortFields)) {
        const QString name = entry.trimmed().toUpper();
        if (IsSortableMainColumn(name) && (name == QLatin1String("COU_ID") || FDataSet.HasField(name)))
            fields << name;
    }
    QStringList descending;
    for (const QString &entry : std::as_const(FSortDescFields))
        descending << entry.trimmed().toUpper();
    if (!fields.contains(QLatin1String("ID"))) {
        // Ties in the order the database gave them.
        const QList<CollectionSortTerm> terms = CollectionSortTerms(FSortFields, FSortDescFields);
        if (terms.last().descending)
            descending << QStringLiteral("ID");
        fields << QStringLiteral("ID");
    }
    // A descending mark may belong to a field left out above; only names that are index keys may
    // stay.
    descending.removeIf([&](const QString &name) { return !fields.contains(name); });
    SetDataSetSortIndex(&FDataSet, fields, descending, true, false);
}

void CollectionMainDataSet::SetDataSetMain(CollectionFilterState &state, const ParameterLookup &lookup, int pageSize,
                                           bool recCountRefresh, qint64 recCount)
{
    if (!FConnection.Connected())
        return;

    // Restores the state on every way out, also when the read raises. A nested build puts back the
    // true it found, so the outer build still counts as in progress.
    struct Guard {
        CollectionMainDataSet &self;
        const bool wasInProgress;   // a build that waits for its page runs events, and so other builds
        Guard(CollectionMainDataSet &s) : self(s), wasInProgress(s.FInProgress)
        {
            self.FInProgress = true;
            self.FDataSet.DisableControls();
        }
        ~Guard()
        {
            self.FDataSet.EnableControls();
            self.FInProgress = wasInProgress;
        }
    } guard(*this);

    FWhere = BuildCollectionWhere(state, lookup);
    FCandidates = FNarrowSearch ? SearchCandidateCondition(state.panel.search) : QString();
    FMainFilterActive = SetMainFilterActive(state.panel).active;
    // A search or a status tick makes the count visit every record: the page comes first.
    const bool countLater = recCountRefresh && FCounter
                            && (SearchRestricts(state.panel.search) || !StatusTreeCondition(state.statusTree).isEmpty());
    // A running count belongs to the old filter or is replaced by the given number. A plain page
    // move, with no refresh and recCount -1, lets it run on.
    if (FCounter && (recCountRefresh || recCount != -1))
        FCounter->Cancel();
    CollectionPageRequest request;
    request.where = FWhere;
    request.window = state.panel.window;
    request.pageSize = pageSize;
    if (countLater) {
        request.countPending = true;
    } else if (recCountRefresh) {
        request.countFirst = true;
    } else if (recCount != -1) {
        request.recCount = recCount;
    } else {
        // The same filter keeps its count, together with whether that count is still a lower
        // bound.
        request.countPending = FRecCountPending;
        request.recCount = FRecCount;
    }
    const QList<CollectionSortTerm> terms = CollectionSortTerms(FSortFields, FSortDescFields);
    FOrderBy = OrderByClause(terms);
    // Must come before the keyset is put into the request. A recount passes as changed data, so
    // remembered keys are dropped even under the same filter and sort.
    FKeyset.Prepare(FWhere, terms, recCountRefresh, FCandidates);
    request.keyset = FKeyset;

    std::optional<CollectionPageRead> read;
    if (FReader && !FConnection.InTransaction())
        read = FReader->Read(FConnection.Database(), request);
    else
        read = ReadCollectionPage(FConnection, request);
    // Leaving before anything of this read is stored keeps the newer build's keys, count and rows.
    if (!read)
        return;   // a newer build has shown its page

    FKeyset = read->keyset;
    FWindowRead = read->windowRead;
    FPageRead = read->pageRead;
    state.panel.window = read->window;
    // Example: a page move starts with the count pending, and TakeCount delivers 5000 during the
    // wait. The flag is then false, so 5000 stays and the read's own number is ignored. With
    // countLater a false flag may date from the previous filter, so it proves nothing.
    FRecCountView = read->recCountView;
    // A count that arrived while the page was read is the real one.
    const bool counted = request.countPending && !countLater && !FRecCountPending;
    if (read->counted) {
        FRecCount = read->recCount;
        FRecCountPending = false;
    } else if (!counted) {
        FRecCount = read->recCount;
        FRecCountPending = request.countPending;
    }

    FDataSet.Close();
    FDataSet.SetConnection(&FConnection);
    FDataSet.SetUpdateTable(QStringLiteral("VRL_COLLECTION"));
    FDataSet.SetKeyField(QStringLiteral("ID"));
    FDataSet.SetGenerator(QStringLiteral("VRL_COLLECTION_ID_GEN"));
    FDataSet.SetSQL(read->pageSql);
    FDataSet.SetParams(read->pageParams);
    // The rows are already read, so the status lists and the sort index can follow at once; both
    // need the rows in place.
    FDataSet.OpenFetched(read->rows);
    FillStatusLists(*read);
    SetSortIndex();
    // The counter starts only after the page is filled, and not when the read has already settled
    // the count.
    if (countLater && FRecCountPending) {
        CollectionFilterState others = state;
        // Rebuilding the conditions with the whole status tree shows whether the status ticks are
        // the only restriction. If nothing else remains, the status tree's own count statement is
        // used; otherwise the full conditions are counted, narrowed by the search candidates.
        others.statusTree = {StatusTreeAll};
        const QString statusCount = StatusTreeCountStatement(state.statusTree);
        if (!statusCount.isEmpty() && BuildCollectionWhere(others, lookup).trimmed().isEmpty())
            FCounter->StartStatement(FConnection.Database(), statusCount);
        else
            FCounter->Start(FConnection.Database(), FWhere, FKeyset.Candidates().condition);
    }
    FDatabaseName = QFileInfo(FConnection.Database()).fileName();
}
