#pragma once

#include <QByteArray>
#include <QString>

struct TReportCellGrid;

// An Excel workbook (XLSX) of one sheet of the grid's rows, as the bytes of
// its file. A grid with typed values writes those as numbers and dates in
// their column's number format and every other cell as its text; a grid
// without them (report pages) writes as a number every text that reads as
// one. Written through our own ZIP writer, so the program can link any ZIP
// library beside it without their symbols meeting.
QByteArray ReportXlsxWorkbook(const QString &sheetName, const TReportCellGrid &grid);
