#pragma once

#include "exchange/ReportPageStore.h"
#include "exchange/ReportPainter.h"

#include <QString>

// Which pages an export writes: all, or the numbers (from 1) a text such as
// "1,3-5" names; numbers beyond the report are ignored.
QList<int> ReportPageNumbers(const QString &range, int pageCount);

// Writes the pages as a PDF (1.6) with the given author; title and subject
// stay empty. Returns false with a message when the file cannot be written.
bool ExportReportPdf(const TReportPageStore &pages, const QList<int> &pageNumbers, const QString &filePath,
                     const QString &author, const TReportPictureSource &pictures, QString &error);
