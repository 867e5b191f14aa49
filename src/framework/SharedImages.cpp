#include "SharedImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

namespace SharedImages {

namespace {

QPixmap blank(QSize size)
{
    QPixmap image(size);
    image.fill(Qt::transparent);
    return image;
}

// Stripes of equal width, across (horizontal) or down (vertical).
QPixmap stripes(QSize size, std::initializer_list<QRgb> colors, bool horizontal)
{
    QPixmap image = blank(size);
    QPainter painter(&image);
    const int count = int(colors.size());
    int i = 0;
    for (QRgb color : colors) {
        const QRectF band = horizontal
            ? QRectF(0, size.height() * i / double(count), size.width(), size.height() / double(count))
            : QRectF(size.width() * i / double(count), 0, size.width() / double(count), size.height());
        painter.fillRect(band, QColor(color));
        ++i;
    }
    return image;
}

QPixmap britishFlag(QSize size)
{
    QPixmap image = blank(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0, 0, size.width(), size.height());
    painter.fillRect(r, QColor(0x012169));
    painter.setPen(QPen(Qt::white, r.height() / 4));
    painter.drawLine(r.topLeft(), r.bottomRight());
    painter.drawLine(r.bottomLeft(), r.topRight());
    painter.setPen(QPen(QColor(0xC8102E), r.height() / 10));
    painter.drawLine(r.topLeft(), r.bottomRight());
    painter.drawLine(r.bottomLeft(), r.topRight());
    painter.setPen(Qt::NoPen);
    painter.fillRect(QRectF(r.width() * 0.4, 0, r.width() * 0.2, r.height()), Qt::white);
    painter.fillRect(QRectF(0, r.height() * 0.33, r.width(), r.height() * 0.34), Qt::white);
    painter.fillRect(QRectF(r.width() * 0.44, 0, r.width() * 0.12, r.height()), QColor(0xC8102E));
    painter.fillRect(QRectF(0, r.height() * 0.4, r.width(), r.height() * 0.2), QColor(0xC8102E));
    return image;
}

QPixmap cantonFlag(QSize size)
{
    QPixmap image = blank(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(image.rect(), QColor(0xFE0000));
    const QRectF canton(0, 0, size.width() / 2.0, size.height() / 2.0);
    painter.fillRect(canton, QColor(0x000095));
    painter.setBrush(Qt::white);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(canton.center(), canton.width() / 5, canton.height() / 4);
    return image;
}

// A flat pictogram of a holdings kind: 0 Have, 1 Wish, 2 Trade, 3 Sell.
QPixmap holdingsPicture(int kind, bool lit)
{
    static const QRgb litColors[] = {0x2E8B3A, 0xE0A800, 0x2F6FC0, 0xC0392B};
    QPixmap image = blank(QSize(32, 32));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = lit ? QColor(litColors[kind]) : QColor(0xB4B4B4);
    painter.setPen(QPen(color.darker(130), 1.5));
    painter.setBrush(lit ? color.lighter(160) : QColor(0xEEEEEE));
    painter.drawRoundedRect(QRectF(2.5, 2.5, 27, 27), 6, 6);
    painter.setPen(QPen(color, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    switch (kind) {
    case 0: // a tick
        painter.drawPolyline(QPolygonF({QPointF(9, 16.5), QPointF(14, 21.5), QPointF(23, 10.5)}));
        break;
    case 1: { // a star
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            const double radius = i % 2 ? 4.5 : 10.0;
            const double angle = M_PI / 2 + i * M_PI / 5;
            star << QPointF(16 + radius * std::cos(angle), 16.5 - radius * std::sin(angle));
        }
        painter.setPen(QPen(color, 1.5));
        painter.setBrush(color);
        painter.drawPolygon(star);
        break;
    }
    case 2: // two arrows in opposite directions
        painter.drawLine(QPointF(8, 12), QPointF(23, 12));
        painter.drawPolyline(QPolygonF({QPointF(19, 8), QPointF(23, 12), QPointF(19, 16)}));
        painter.drawLine(QPointF(9, 20), QPointF(24, 20));
        painter.drawPolyline(QPolygonF({QPointF(13, 16), QPointF(9, 20), QPointF(13, 24)}));
        break;
    default: // a coin
        painter.drawEllipse(QPointF(16, 16), 8.5, 8.5);
        painter.drawLine(QPointF(16, 11), QPointF(16, 21));
        break;
    }
    return image;
}

QPixmap sortArrow(bool ascending)
{
    QPixmap image = blank(QSize(16, 16));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x404040));
    painter.drawPolygon(ascending ? QPolygonF({QPointF(8, 3), QPointF(14, 12), QPointF(2, 12)})
                                  : QPolygonF({QPointF(2, 4), QPointF(14, 4), QPointF(8, 13)}));
    return image;
}

}

QColor StatusColor(int colorIndex)
{
    static const QRgb colors[StatusColorCount] = {
        0xE53935, 0xFB8C00, 0xFDD835, 0x7CB342, 0x43A047, 0x00897B, 0x00ACC1, 0x1E88E5, 0x3949AB,
        0x8E24AA, 0xD81B60, 0x6D4C41, 0x757575, 0x000000, 0xF48FB1, 0x90CAF9, 0xA5D6A7,
    };
    return colorIndex >= 0 && colorIndex < StatusColorCount ? QColor(colors[colorIndex]) : QColor();
}

void FillStatusColors(TImageList &list)
{
    for (int c = 0; c < StatusColorCount; ++c) {
        QPixmap image = blank(list.Size());
        QPainter painter(&image);
        painter.setPen(StatusColor(c).darker(140));
        painter.setBrush(StatusColor(c));
        painter.drawRect(image.rect().adjusted(1, 1, -2, -2));
        painter.end();
        list.Add(image);
    }
}

void FillStatusCustom(TImageList &list)
{
    const QRect bar(1, 2, 29, 12);
    for (int c = 0; c < StatusColorCount; ++c) {
        for (bool filled : {false, true}) {
            QPixmap image = blank(QSize(32, 32));
            QPainter painter(&image);
            painter.setPen(QPen(StatusColor(c), 2));
            painter.setBrush(filled ? StatusColor(c) : QColor(Qt::white));
            painter.drawRect(bar);
            painter.end();
            list.Add(image);
        }
    }
}

void FillStatus(TImageList &list)
{
    for (int set = 0; set < StatusLanguageSets; ++set)
        for (bool lit : {false, true})
            for (int kind = 0; kind < 4; ++kind)
                list.Add(holdingsPicture(kind, lit));
}

void FillFlags(TImageList &list)
{
    const QSize size = list.Size();
    list.Add(britishFlag(size));                                          // 1 English
    list.Add(stripes(size, {0xFFFFFF, 0x0000FF, 0xFF0000}, true));        // 2 Slovenian
    list.Add(stripes(size, {0xAA151B, 0xF1BF00, 0xF1BF00, 0xAA151B}, true)); // 3 Spanish
    list.Add(stripes(size, {0x006600, 0x006600, 0xFF0000, 0xFF0000, 0xFF0000}, false)); // 4 Portuguese
    list.Add(stripes(size, {0x0055A4, 0xFFFFFF, 0xEF4135}, false));       // 5 French
    list.Add(stripes(size, {0xFF0000, 0xFFFFFF, 0x171796}, true));        // 6 Croatian
    list.Add(stripes(size, {0xC6363C, 0x0C4076, 0xFFFFFF}, true));        // 7 Serbian
    list.Add(stripes(size, {0x009246, 0xFFFFFF, 0xCE2B37}, false));       // 8 Italian
    list.Add(stripes(size, {0xFFFFFF, 0xDC143C}, true));                  // 9 Polish
    list.Add(stripes(size, {0x000000, 0xDD0000, 0xFFCE00}, true));        // 10 German
    list.Add(stripes(size, {0x007A3D, 0xFFFFFF, 0x000000}, true));        // 11 Arabic
    list.Add(cantonFlag(size));                                           // 12 Chinese (Traditional)
    list.Add(stripes(size, {0xAE1C28, 0xFFFFFF, 0x21468B}, true));        // 13 Dutch
    list.Add(stripes(size, {0xFFFFFF, 0x0039A6, 0xD52B1E}, true));        // 14 Russian
    list.Add(stripes(size, {0xFFFFFF, 0x00966E, 0xD62612}, true));        // 15 Bulgarian
}

void FillSortDirections(TImageList &list)
{
    list.Add(sortArrow(true));
    list.Add(sortArrow(false));
}

}
