#pragma once

#include "database/CachedDataSet.h"
#include "exchange/ImportLookupList.h"
#include "exchange/ImportResult.h"
#include "exchange/ImportTextTargets.h"

#include <QHash>
#include <QString>
#include <QVector>

#include <functional>

class TDMVorelon;
class TFDConnection;

// How the file is written, as page 0 of the wizard sets it.
struct TImportTextOptions {
    QChar Delimiter = QLatin1Char(';');
    QChar Qualifier = QLatin1Char('"'); // a blank for none
    bool FirstRowHasNames = true;
    int FirstDataRow = 1;
    QChar DecimalSeparator = QLatin1Char('.');
    QChar ThousandSeparator = QLatin1Char(',');
    TImportDateFormat DateFormat = TImportDateFormat::DayMonthYear;
};

// The caption line of the file: line FirstDataRow (1-based); none for 0 or a
// line past the end.
TImportTextLine ImportCaptionLine(const QVector<TImportTextLine> &lines, const TImportTextOptions &options);

// Turns the data lines of a delimited text file into new records, each with
// at most one holding and one purchase, through the mapping. Lines are never
// matched against existing records. Records are stored in batches of 501,
// each batch with the countries and people it created in one transaction of
// the given connection; a failed batch is rolled back, shown, and ends the
// run.
class TImportTextRun {
public:
    static constexpr int BatchSize = 501;
    static QString FormName() { return QStringLiteral("frmVorelImportDataFromTXT"); }

    TImportTextRun(TDMVorelon &vorelon, TFDConnection &connection);

    // Told after every data line (position of data lines against all lines
    // of the file); asked before every line whether to stop.
    std::function<void(int position, int maximum)> OnProgress;
    std::function<bool()> StopRequested;

    // Raises EError when the file cannot be read or ends inside a quoted item;
    // nothing is stored then.
    TImportResult Run(const QString &fileName, const TImportTextOptions &options,
                      const QVector<TImportTarget> &targets);

private:
    void importLine(const TImportTextLine &line, const TImportTextOptions &options,
                    const QVector<TImportTarget> &targets, TImportResult &result);
    // False when nothing was written; unread then says why the value could
    // not be read, or stays empty for one that is no loss (a catalogue
    // number without digits keeps its text).
    bool writeValue(CachedDataSet &dataSet, const TImportTarget &target, const QString &value,
                    const TImportTextOptions &options, QString &unread);
    bool saveBatch();
    void linkConditions();

    TDMVorelon &FVorelon;
    TFDConnection &FConnection;
    CachedDataSet tabCollectionList{QStringLiteral("tabCollectionList")};
    CachedDataSet tabQuantities{QStringLiteral("tabQuantities")};
    CachedDataSet tabPurchases{QStringLiteral("tabPurchases")};
    TImportLookupList FCountries;
    TImportLookupList FPeople;
    // A holding is linked to the conditions its texts name.
    TImportLookupList FConditions;
    TImportLookupList FGumConditions;
    // Text longer than its column is cut, as a text field of a form would.
    QHash<QString, int> FTextLengths;
};
