#include "collection/CollectionMainDataSet.h"

#include "collection/CollectionMainQuery.h"
#include "collection/CollectionOrderBy.h"
#include "collection/CollectionPaging.h"
#include "collection/CollectionWhere.h"
#include "database/DataSetFunctions.h"
#include "database/FDConnection.h"

#include <QFileInfo>

CollectionMainDataSet::CollectionMainDataSet(TFDConnection &connection)
    : FConnection(connection), FDataSet(QStringLiteral("tabCollectionList"))
{
}

qint64 CollectionMainDataSet::CountRecords(const QString &where)
{
    // An unfiltered collection is never scanned for its size: triggers keep
    // the statistics row equal to the number of records.
    const QString sql = where.trimmed().isEmpty() ? CollectionStatisticsCountStatement()
                                                  : CollectionCountStatement(where);
    return FConnection.ExecSQLScalar(sql).toLongLong();
}

void CollectionMainDataSet::SetSortIndex()
{
    QStringList fields;
    for (const QString &entry : std::as_const(FSortFields)) {
        const QString name = entry.trimmed().toUpper();
        if (IsSortableMainColumn(name) && (name == QLatin1String("COU_ID") || FDataSet.HasField(name)))
            fields << name;
    }
    if (!fields.contains(QLatin1String("ID")))
        fields << QStringLiteral("ID");
    QStringList descending;
    for (const QString &entry : std::as_const(FSortDescFields))
        descending << entry.trimmed().toUpper();
    descending.removeIf([&](const QString &name) { return !fields.contains(name); });
    SetDataSetSortIndex(&FDataSet, fields, descending, true, false);
}

void CollectionMainDataSet::SetDataSetMain(CollectionFilterState &state, const ParameterLookup &lookup, int pageSize,
                                           bool recCountRefresh, qint64 recCount)
{
    if (!FConnection.Connected())
        return;

    struct Guard {
        CollectionMainDataSet &self;
        Guard(CollectionMainDataSet &s) : self(s)
        {
            self.FInProgress = true;
            self.FDataSet.DisableControls();
        }
        ~Guard()
        {
            self.FDataSet.EnableControls();
            self.FInProgress = false;
        }
    } guard(*this);

    FWhere = BuildCollectionWhere(state, lookup);
    FMainFilterActive = SetMainFilterActive(state.panel).active;
    if (recCountRefresh)
        FRecCount = CountRecords(FWhere);
    else if (recCount != -1)
        FRecCount = recCount;

    state.panel.window = CheckedPagingWindow(state.panel.window, FRecCount, pageSize);
    FRecCountView = RecordCountInWindow(state.panel.window, FRecCount);
    FOrderBy = BuildCollectionOrderBy(FSortFields, FSortDescFields);

    FDataSet.Close();
    FDataSet.SetConnection(&FConnection);
    FDataSet.SetUpdateTable(QStringLiteral("VRL_COLLECTION"));
    FDataSet.SetKeyField(QStringLiteral("ID"));
    FDataSet.SetGenerator(QStringLiteral("VRL_COLLECTION_ID_GEN"));
    FDataSet.SetSQL(CollectionWindowedStatement(state.panel.window, FWhere, FOrderBy));
    FDataSet.Open();
    SetSortIndex();
    FDatabaseName = QFileInfo(FConnection.Database()).fileName();
}
