#pragma once

#include "database/CachedDataSet.h"

#include <QList>
#include <QString>
#include <QVariant>

class TFDConnection;

// The current record's rows behind the browser's detail panes. Each loader
// takes the record's ID (0 for none: the set is closed) and reopens its set
// only when it shows another record, except the keywords, which are read
// anew every time.
class RecordDetailSets {
public:
    explicit RecordDetailSets(TFDConnection &connection);

    CachedDataSet tabImages{QStringLiteral("tabImages")};
    CachedDataSet tabImagesAdditional{QStringLiteral("tabImagesAdditional")};
    CachedDataSet tabKeywords{QStringLiteral("tabKeywords")};
    CachedDataSet tabPurchases{QStringLiteral("tabPurchases")};
    CachedDataSet tabSales{QStringLiteral("tabSales")};
    CachedDataSet tabSeries{QStringLiteral("tabSeries")};

    void SetDataSetImages(qint64 recordId);
    void OpenImageFlagsOfRecord(qint64 recordId);
    // The keyword names joined by ", " in name order.
    QString OpenKeywordsOfRecord(qint64 recordId);
    // With force the rows are read again for the same record (after a save).
    void OpenPurchasesOfRecord(qint64 recordId, bool force = false);
    void OpenSalesOfRecord(qint64 recordId, bool force = false);
    // The records of the same country and series by denomination; without
    // either, the record alone.
    // Read again unless the list shows this record in this series under the
    // name and year it has now.
    void OpenLinkedSeries(qint64 recordId, const QVariant &countryId, const QVariant &series, const QString &nameYear);
    // The IDs of the statuses linked to the record.
    QList<qint64> StatusesOfRecord(qint64 recordId);

    // Whether the record has pictures beyond its main one.
    bool HasAdditionalImages() const { return tabImagesAdditional.Active() && !tabImagesAdditional.IsEmpty(); }
    // Closes every set (no current record).
    void CloseAll();

private:
    bool showsRecord(const CachedDataSet &set, qint64 recordId) const;
    bool listsRecordAs(qint64 recordId, const QVariant &countryId, const QVariant &series,
                       const QString &nameYear) const;
    void open(CachedDataSet &set, const QString &table, const QString &generator, const QString &sql,
              const QVariantList &params);

    TFDConnection &FConnection;
};

// The heading over the picture: empty without a name, else the name with
// " (year)" when there is a year (not empty, not 0).
QString DetailHeading(const QVariant &name, const QVariant &year);

// The totals under the purchase and sale grids: each sum, the balance
// (sales less purchases) and the average per piece (quantity total taken
// as 1 when it is 0, and 0 unless the sum is positive).
struct TradePaneTotals {
    double purchaseSum = 0;
    double saleSum = 0;
    double balance = 0;
    double purchaseAverage = 0;
    double saleAverage = 0;
};
TradePaneTotals ComputeTradePaneTotals(const CachedDataSet &purchases, const CachedDataSet &sales);
struct TradeColumnSums;
TradePaneTotals TradePaneTotalsOf(const TradeColumnSums &bought, const TradeColumnSums &sold);
