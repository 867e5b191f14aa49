/*
 * Turns report fonts into Qt fonts and measures text in millimetres against a one-pixel image with
 * a fixed resolution. Both measuring functions take their metrics from that shared image and
 * divide the result by its dots per millimetre.
 */
#include "exchange/ReportFonts.h"

#include <QFontMetricsF>
#include <QImage>

namespace {

constexpr double MeasureDpi = 600;

const QImage &measureDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        // An image keeps its resolution in dots per metre: 600 / 0.0254 rounds to 23622.
        image.setDotsPerMeterX(qRound(MeasureDpi / 0.0254));
        image.setDotsPerMeterY(qRound(MeasureDpi / 0.0254));
        return image;
    }();
    return device;
}

}

QFont ReportQFont(const TReportFont &font)
{
    QFont result(font.Family);
    result.setPointSizeF(font.Size);
    result.setBold(font.Bold);
    result.setItalic(font.Italic);
    return result;
}

double ReportTextHeight(const TReportFont &font, const QString &text, double widthMm, bool wordWrap)
{
    const double dotsPerMm = MeasureDpi / 25.4;
    // The device is only measured on, never painted.
    QFontMetricsF metrics(ReportQFont(font), const_cast<QImage *>(&measureDevice()));
    // The height of 1e7 dots gives the text room to grow downwards, so that only the width limits
    // it.
    const QRectF bounds = metrics.boundingRect(QRectF(0, 0, widthMm * dotsPerMm, 1e7),
                                               wordWrap ? int(Qt::TextWordWrap) : 0, text);
    return bounds.height() / dotsPerMm;
}

double ReportTextWidth(const TReportFont &font, const QString &text)
{
    QFontMetricsF metrics(ReportQFont(font), const_cast<QImage *>(&measureDevice()));
    return metrics.horizontalAdvance(text) / (MeasureDpi / 25.4);
}
