#pragma once

#include "exchange/ReportPageStore.h"
#include "exchange/ReportPainter.h"

#include <QList>
#include <QString>

// The thirteen exports of the report form, in the menu's order.
enum class TReportExportFormat { Pdf, Xlsx, Rtf, Xml, Html, Text, Csv, Dbf, Odt, Ods, Jpeg, Bmp, Gif };

struct TReportExportKind {
    TReportExportFormat Format;
    QString Suffix;
    QString FileFilter;
    bool OpenAfterExport;
};

const QList<TReportExportKind> &ReportExportKinds();

// Writes the pages in a format; false with a message when it fails.
bool RunReportExport(const TReportExportKind &kind, const TReportPageStore &pages, const QList<int> &pageNumbers,
                     const QString &filePath, const QString &creator, const TReportPictureSource &pictures,
                     QString &error);
