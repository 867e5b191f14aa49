#pragma once

#include "exchange/ReportTemplate.h"

#include <QDataStream>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariant>

// A prepared page: what to draw where, in millimetres from the paper's top
// left. Pictures are named by their record and read when the page is drawn.
struct TReportPageItem {
    TReportItemKind Kind = TReportItemKind::Text;
    QRectF Rect;
    QString Text;
    TReportFont Font;
    int Align = 0;
    bool Frame = false;
    bool WordWrap = false;
    double LineWidth = 0.2;
    qint64 PictureRecordId = 0;
    // A text that is one number alone: the number and its spreadsheet
    // format, so that a table export writes it as a number (money too,
    // which shows in the currency format).
    QVariant Value;
    QString NumberFormat;
    // Where the page count goes into Text, last first: filled in when the
    // pages are read, once the count is known.
    QList<int> TotalPagesAt;
};

struct TReportPage {
    QSizeF PaperSize{210, 297};
    QList<TReportPageItem> Items;
};

QDataStream &operator<<(QDataStream &stream, const TReportPage &page);
QDataStream &operator>>(QDataStream &stream, TReportPage &page);
