/*
 * Draws one prepared page through a QPainter, converting each item's rectangle from millimetres to
 * device dots and then drawing by kind. Items are drawn in list order, so a later one covers an
 * earlier one where they overlap. The painter's state is saved first and restored at the end,
 * which leaves the caller's pen, font and hints as they were.
 */
#include "exchange/ReportPainter.h"

#include "exchange/ReportFonts.h"

#include <QImage>
#include <QPainter>

void DrawReportPage(QPainter &painter, const TReportPage &page, double dotsPerMm, const TReportPictureSource &pictures,
                    QPointF origin)
{
    auto toDevice = [&](const QRectF &mm) {
        return QRectF(origin.x() + mm.x() * dotsPerMm, origin.y() + mm.y() * dotsPerMm, mm.width() * dotsPerMm,
                      mm.height() * dotsPerMm);
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The painter's device sets how large a point is; a zoomed preview draws
    // on a device of its own resolution, so only the scale between the
    // device's dots per millimetre and the asked ones remains.
    const double deviceDotsPerMm = painter.device()->logicalDpiY() / 25.4;
    // A 96 dpi device asked for twice its own density gives 2, and a 10 point font is then set at
    // 20 points.
    const double fontScale = dotsPerMm / deviceDotsPerMm;
    for (const TReportPageItem &item : page.Items) {
        const QRectF rect = toDevice(item.Rect);
        switch (item.Kind) {
        case TReportItemKind::Line:
            // A pen is at least one dot wide: 0.2 mm at 96 dpi would be only about 0.76 dots.
            painter.setPen(QPen(Qt::black, qMax(1.0, item.LineWidth * dotsPerMm)));
            painter.drawLine(rect.topLeft(), rect.bottomRight());
            break;
        case TReportItemKind::Text: {
            TReportFont font = item.Font;
            font.Size *= fontScale;
            painter.setFont(ReportQFont(font));
            painter.setPen(Qt::black);
            painter.drawText(rect, item.Align | (item.WordWrap ? int(Qt::TextWordWrap) : 0), item.Text);
            break;
        }
        case TReportItemKind::Picture: {
            // Without a record, a source or readable picture data the image stays null, and at
            // most the item's frame is drawn.
            const QImage image = item.PictureRecordId && pictures ? QImage::fromData(pictures(item.PictureRecordId)) : QImage();
            if (!image.isNull()) {
                // The picture keeps its proportions and is centred: 400 x 200 in a 100 x 100
                // rectangle becomes 100 x 50, moved down by 25.
                const QSizeF size = QSizeF(image.size()).scaled(rect.size(), Qt::KeepAspectRatio);
                const QRectF target(rect.x() + (rect.width() - size.width()) / 2,
                                    rect.y() + (rect.height() - size.height()) / 2, size.width(), size.height());
                painter.drawImage(target, image);
            }
            break;
        }
        }
        if (item.Frame && item.Kind != TReportItemKind::Line) {
            painter.setPen(QPen(Qt::black, qMax(1.0, 0.2 * dotsPerMm)));
            // The frame is drawn over the content, so it must not be filled.
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(rect);
        }
    }
    painter.restore();
}
