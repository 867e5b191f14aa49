#pragma once

#include "collection/BulkEditField.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class BusyIndicator;
class CachedDataSet;
class TFDConnection;

// The form-style bulk edit: sets the ticked fields on the chosen records of
// the browser's main query and saves them in one transaction. Values are
// converted to the column's type first; one that does not convert is named
// and nothing is written. The query's own before-post rules (SYNC, last
// edit, capitalised names and their sort keys) run on every post.
class BulkRecordEdit {
public:
    BulkRecordEdit(TFDConnection &connection, CachedDataSet &records);

    struct Outcome {
        bool saved = false;
        QString error;           // shown to the user when not saved
        QStringList columns;     // the ticked columns, for the list refreshes
    };

    // ids: the records to change (those not in the query are skipped).
    // After a failure the query holds its rows as they were before.
    Outcome Apply(const QList<qint64> &ids, const BulkEditFields &fields, BusyIndicator &busy,
                  const QString &formName);

    // Whether changing the column counts as a change of catalogue data.
    static bool IsCatalogueColumn(const QString &column);

    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };

private:
    QString convertValues(const BulkEditFields &fields, QList<QVariant> &values) const;
    void editRow(const BulkEditFields &fields, const QList<QVariant> &values, bool catalogueData);

    TFDConnection &FConnection;
    CachedDataSet &FRecords;
    QVariant FCountryName;   // of the chosen country, read once per apply
};
