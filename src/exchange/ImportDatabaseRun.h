#pragma once

#include "database/CachedDataSet.h"
#include "exchange/ImportLookupList.h"
#include "exchange/ImportStatusMap.h"
#include "exchange/ImportResult.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QSqlRecord>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>

class TDMVorelon;

struct TImportDatabaseOptions {
    bool OnlyNew = false;
    bool KeyIsCustomIndex = false; // else the catalogue's item number
    bool Statuses = true;
    bool Quantities = true;
    bool Purchases = true;
    bool Sales = true;
};

// True when the two paths name one file: by canonical path when it exists
// (symbolic links and relative paths resolved), else by the cleaned
// absolute path.
bool IsSameDatabaseFile(const QString &a, const QString &b);

// Copies the records of another database file of the program into the open
// one, each with its keyword links and pictures and, as chosen, its status
// links, holdings, purchases and sales; countries, keywords and people are
// matched in the current database or created. The source is opened on the
// second connection, read in pages of 100 records by ID, and each page is
// stored in one transaction of the main connection; a failed page is rolled
// back, shown, and ends the run. Both connections are on the current
// database again when Run returns, whatever happened.
class TImportDatabaseRun {
public:
    static constexpr int PageSize = 100;
    static QString FormName() { return QStringLiteral("frmVorelImportDataFromDatabase"); }

    explicit TImportDatabaseRun(TDMVorelon &vorelon);
    ~TImportDatabaseRun();

    std::function<void(const QString &caption)> OnCaption;
    std::function<void(int position, int maximum)> OnProgress;
    // Asked before every page and before and after every record.
    std::function<bool()> StopRequested;

    TImportResult Run(const QString &sourceFile, const TImportDatabaseOptions &options);

private:
    struct Page;
    struct Lists;
    bool openSource(const QString &current, const QString &source);
    void importRecords(const TImportDatabaseOptions &options, TImportResult &result);
    void loadExistingKeys(const QString &keyField);
    Page loadSourcePage(qint64 afterId, bool first);
    bool takeRecord(const QSqlRecord &record, const QString &keyField) const;
    void copyRecord(const QSqlRecord &record, const Page &page, const TImportDatabaseOptions &options);
    void copyDetails(const QVector<QSqlRecord> &rows, CachedDataSet &dest, qint64 recordId,
                     const QStringList &skipped, const std::function<void(const QSqlRecord &)> &adjust);
    QVariant conditionOf(TImportLookupList &list, const QSqlRecord &row, const QString &prefix) const;
    bool savePage();
    void dropPage();
    bool stop() const { return StopRequested && StopRequested(); }

    TDMVorelon &FVorelon;
    std::unique_ptr<Lists> FLists;
    QSet<QString> FKeys;
    // Destination fields of the page's record columns.
    QVector<int> FRecordColumns;
    TImportStatusMap FStatuses;
    // Source statuses without a counterpart here, with the number of records
    // whose link to them was left out: of the page being copied, and of the
    // pages stored.
    QMap<QString, int> FPageStatusesLeftOut;
    QMap<QString, int> FStatusesLeftOut;
};
