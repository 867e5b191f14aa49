#pragma once

#include "exchange/ReportPage.h"

#include <QList>
#include <QString>

struct TStatisticsTableTexts;

// The statistics table printed on landscape A4 pages: every row, with the
// band and caption rows on top of every page and the footer after the last
// row. Columns that do not fit the width go on further pages, each
// beginning with the name column. Margins 12.7 mm; the title in the page
// header and "Page n of m" in the footer, 6.35 mm from the paper's edge.
QList<TReportPage> StatisticsPrintPages(const TStatisticsTableTexts &texts, const QString &title,
                                        const QString &pageOfPages);
