#pragma once

#include "exchange/ReportTemplate.h"

#include <QFont>
#include <QString>

// The font of a report item, and the height its text takes in a width, in
// millimetres. Measuring runs at a fixed high resolution, so pages come out
// the same on every output.
QFont ReportQFont(const TReportFont &font);
double ReportTextHeight(const TReportFont &font, const QString &text, double widthMm, bool wordWrap);
// The width a one-line text takes, in millimetres.
double ReportTextWidth(const TReportFont &font, const QString &text);
