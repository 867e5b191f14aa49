#pragma once

#include "exchange/ReportCellGrid.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVariantList>

class TStatisticsDataSet;

// A column of the statistics page's table: its band, caption, bound field
// and whether it shows a count/quantity or a value.
struct TStatisticsColumn {
    enum Kind { Name, Count, Value };
    QString Band;
    QString Caption;
    QString Field;
    Kind ColumnKind = Count;
};

// The columns the table shows for a dimension, left to right: the banded
// table for 0 to 26, the people table for 27 to 29 with the band
// "Purchase", "Sale" or both. Captions are English.
QList<TStatisticsColumn> StatisticsTableColumns(int dimension);

// What the table shows: band row, caption row (the name column captioned
// with the dimension), a row per dataset row and the footer; counts as
// ",0;-,0", values by the currency display format, the name column's
// footer as "Count: n".
struct TStatisticsTableTexts {
    QStringList Bands;
    QStringList Captions;
    QList<QStringList> Rows;
    QStringList Footer;
    // The numbers behind the rows and the footer (nothing for a text), and
    // each column's spreadsheet number format.
    QList<QVariantList> RowValues;
    QVariantList FooterValues;
    QStringList NumberFormats;
};

TStatisticsTableTexts StatisticsTableTexts(const TStatisticsDataSet &data, const QString &dimensionCaption,
                                           const QString &currencyFormat, const QLocale &locale);

// The texts as the view exports write them: captions, rows and footer,
// without the band row.
TReportCellGrid StatisticsViewGrid(const TStatisticsTableTexts &texts);
