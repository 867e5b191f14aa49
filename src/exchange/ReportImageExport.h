#pragma once

#include "exchange/ReportPageStore.h"
#include "exchange/ReportPainter.h"

#include <QString>
#include <QStringList>

// Pages as pictures, one file per page: "name.jpg" becomes "name.1.jpg",
// "name.2.jpg", ... Format is "JPEG", "BMP" or "GIF" (256 colours). Returns
// the files written, or none with a message.
QStringList ExportReportImages(const TReportPageStore &pages, const QList<int> &pageNumbers, const QString &filePath,
                               const QByteArray &format, int dotsPerInch, const TReportPictureSource &pictures,
                               QString &error);

// A page drawn on white paper at a resolution.
QImage RenderReportPage(const TReportPage &page, int dotsPerInch, const TReportPictureSource &pictures);
