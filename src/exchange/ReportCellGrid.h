#pragma once

#include "exchange/ReportPageStore.h"

#include <QList>
#include <QString>
#include <QStringList>

// The texts of the chosen pages as one table: a row for every line of text
// (items whose tops meet), a column for every left edge used; pages follow
// one another. Every table export writes this grid.
struct TReportCellGrid {
    QList<QStringList> Rows;   // each as wide as Columns
    QList<double> ColumnLefts; // millimetres
    int ColumnCount() const { return int(ColumnLefts.size()); }
    // The grid without columns that are empty in every row.
    TReportCellGrid WithoutEmptyColumns() const;
};

// Whether a cell's text goes to a spreadsheet as a number; texts with
// leading zeros (record numbers) stay texts.
bool IsReportCellNumber(const QString &text);

TReportCellGrid ReportPagesToGrid(const TReportPageStore &pages, const QList<int> &pageNumbers);
