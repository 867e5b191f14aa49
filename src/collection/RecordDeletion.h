#pragma once

#include <QList>
#include <QString>

class CachedDataSet;
class TDMVorelon;

// "Delete Stamps": the browser's selected records go with all their detail
// rows in one transaction of the main connection.
class TRecordDeletion {
public:
    // list: the browser's page query, prepared by the data module (its
    // reconcile handler collects the apply errors); formName names the
    // browser in error texts.
    TRecordDeletion(TDMVorelon &dm, CachedDataSet &list, const QString &formName);

    // The IDs to delete: those of the selected rows (page rows, 0-based) in
    // selection order, or the current row's when none is selected.
    QList<qint64> IdsToDelete(const QList<int> &selectedRows) const;

    // The question for that many records, when ConformationDelete is on;
    // true when the deletion may go on.
    static bool ConfirmDeletion(int recordCount);

    // Deletes the records still on the page (others are skipped) and their
    // pictures, keyword and status links, holdings, purchases and sales.
    // Returns how many were deleted; on any failure everything is rolled
    // back, the error shown, the page left as it was, and 0 returned. The
    // current row stays current when it still exists.
    int DeleteRecords(const QList<qint64> &ids);

private:
    void DeleteInTransaction(const QList<qint64> &ids, int &deleted);

    TDMVorelon &FDm;
    CachedDataSet &FList;
    QString FFormName;
};
