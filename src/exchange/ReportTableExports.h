#pragma once

#include "exchange/ReportCellGrid.h"

#include <QString>

// The table formats written from a cell grid. Each returns false with a
// message when the file cannot be written; files are UTF-8 without a BOM
// unless the format asks otherwise.

// Cells separated by ";", quoted only when they hold the separator, a quote
// or a line break.
bool ExportReportCsv(const TReportCellGrid &grid, const QString &filePath, QString &error);
// Columns padded to their widest cell, empty columns and empty lines left out.
bool ExportReportText(const TReportCellGrid &grid, const QString &filePath, QString &error);
// One table; every text escaped.
bool ExportReportHtml(const TReportCellGrid &grid, const QString &filePath, const QString &title, QString &error);
// An XML spreadsheet (the 2003 schema) with one worksheet.
bool ExportReportSpreadsheetXml(const TReportCellGrid &grid, const QString &filePath, const QString &creator,
                                QString &error);
// A dBase III table: character fields F1, F2, ... in Windows-1252.
bool ExportReportDbf(const TReportCellGrid &grid, const QString &filePath, QString &error);
// An Excel workbook (XLSX); numbers stay numbers.
bool ExportReportXlsx(const TReportCellGrid &grid, const QString &filePath, QString &error);

// The message of a file that cannot be written.
QString ReportFileError(const QString &filePath);
