#pragma once

#include "exchange/ReportPage.h"

#include <QByteArray>
#include <QPointF>

#include <functional>

class QPainter;

// Reads the picture of a record when a page draws it.
using TReportPictureSource = std::function<QByteArray(qint64 recordId)>;

// Draws a prepared page with its top left at origin (device pixels), at the
// given device pixels per millimetre. Fonts follow the painter's device
// resolution, so dotsPerMm must match it (times any zoom the device lacks).
void DrawReportPage(QPainter &painter, const TReportPage &page, double dotsPerMm, const TReportPictureSource &pictures,
                    QPointF origin = {});
