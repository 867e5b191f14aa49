#pragma once

#include "exchange/ReportPageStore.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

// The texts of the chosen pages as one table: a row for every line of text
// (items whose tops meet), a column for every left edge used; pages follow
// one another. Every table export writes this grid.
struct TReportCellGrid {
    QList<QStringList> Rows;   // each as wide as Columns
    QList<double> ColumnLefts; // millimetres
    // Typed values of a view's cells for spreadsheets, a list per row beside
    // Rows: a number or a date, or nothing where the cell is text. Empty for
    // report pages, whose cells are known only as texts.
    QList<QVariantList> Values;
    QStringList NumberFormats; // per column: the spreadsheet format of its numbers and dates
    // Report pages: the spreadsheet format of each typed cell beside Values
    // (empty for the general one); a cell without a typed value that reads
    // as a number goes as one.
    QList<QStringList> CellFormats;
    bool NumbersFromTexts = false;
    int ColumnCount() const { return int(ColumnLefts.size()); }
    // The grid without columns that are empty in every row.
    TReportCellGrid WithoutEmptyColumns() const;
};

// Whether a cell's text goes to a spreadsheet as a number; texts with
// leading zeros (record numbers) stay texts.
bool IsReportCellNumber(const QString &text);

TReportCellGrid ReportPagesToGrid(const TReportPageStore &pages, const QList<int> &pageNumbers);
