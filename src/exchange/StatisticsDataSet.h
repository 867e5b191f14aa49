#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class TFDConnection;

// The label of the row whose value is missing or blank: two blanks and the
// upper-cased translatable "undefined" in brackets.
QString StatisticsUndefinedName();

// The statistics page's aggregate rows for one dimension, read whole into
// memory; relabelled or removed undefined rows stay local.
class TStatisticsDataSet {
public:
    explicit TStatisticsDataSet(TFDConnection &connection);

    // Reads the rows of a dimension under a filter clause, then relabels the
    // rows without a name (showUndefined) or removes them. A closed
    // connection changes nothing and returns false. A query error raises
    // EError and leaves no rows.
    bool SetDataSetStatistics(int dimension, const QString &where, bool showUndefined);

    const QStringList &Fields() const { return FFields; }
    int FieldIndex(const QString &field) const { return int(FFields.indexOf(field)); }
    int RowCount() const { return int(FRows.size()); }
    QVariant Value(int row, const QString &field) const;
    int Dimension() const { return FDimension; }
    // The database file of the last load (empty before the first).
    const QString &DatabaseName() const { return FDatabaseName; }

private:
    void PassUndefinedRows(bool showUndefined);

    TFDConnection &FConnection;
    QStringList FFields;
    QList<QVariantList> FRows;
    int FDimension = -1;
    QString FDatabaseName;
};
