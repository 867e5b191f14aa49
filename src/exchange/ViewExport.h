#pragma once

#include "exchange/ReportCellGrid.h"

#include <QString>

// A grid view's shown texts written as a file: the statistics page's table
// and the browser's views use the same three formats.
enum class TViewExportFormat { Xlsx, Xml, Html };

struct TViewExportKind {
    QString Filter;        // the save dialog's filter
    QString FileName;      // preset file name (empty: the last one chosen)
    QString Extension;
};

TViewExportKind ViewExportKind(TViewExportFormat format);

// Writes the grid; false with a message when the file cannot be written.
bool ExportView(const TReportCellGrid &grid, TViewExportFormat format, const QString &filePath, QString &error);
