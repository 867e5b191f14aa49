#pragma once

#include "exchange/ReportCellGrid.h"

#include <QString>

// The office formats of the cell grid: a table in a text document (RTF,
// ODT) or in a spreadsheet (ODS). RTF and ODS name the creator in their
// document properties; the ODT writer has none.
bool ExportReportRtf(const TReportCellGrid &grid, const QString &filePath, const QString &creator, QString &error);
bool ExportReportOdt(const TReportCellGrid &grid, const QString &filePath, const QString &creator, QString &error);
bool ExportReportOds(const TReportCellGrid &grid, const QString &filePath, const QString &creator, QString &error);
