#pragma once

#include "exchange/ReportPageStore.h"
#include "exchange/ReportTable.h"
#include "exchange/ReportTemplate.h"

#include <QDate>
#include <QString>

#include <functional>

// Lays a template out on pages from the report datasets. The master band
// repeats for every row of its dataset; each detail band follows with the
// rows of the current master record (ID to COL_ID), its header and footer
// printed only when there are rows. The page count goes into the pages once
// they are all made; a template whose growing text shows it is laid out
// twice, first to count the pages.
class TReportEngine {
public:
    using TableLookup = std::function<const TReportTable *(const QString &alias)>;
    // Called as pages are made; returning false stops the preparation.
    using Progress = std::function<bool(int pagesDone)>;

    explicit TReportEngine(TableLookup tables);

    // Fills pages (cleared first). Returns false with a message naming the
    // file and line when the template names a field its dataset lacks; the
    // pages are then empty. Stopping keeps the pages made so far.
    bool Prepare(const TReportTemplate &report, TReportPageStore &pages, const Progress &progress, QString &error);
    bool Stopped() const { return FStopped; }

    void SetToday(QDate today) { FToday = today; }
    // The display format of the "currency" text format.
    void SetCurrencyFormat(const QString &displayFormat) { FCurrencyFormat = displayFormat; }

private:
    bool CheckFields(const TReportTemplate &report, QString &error) const;
    void Run(const TReportTemplate &report, TReportPageStore *pages, int totalPages, const Progress &progress);

    TableLookup FTables;
    QDate FToday;
    QString FCurrencyFormat;
    bool FStopped = false;
    int FPagesDone = 0;
};
