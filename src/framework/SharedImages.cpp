/*
 * Draws the program's small images in code and appends them to image lists. Callers find an image
 * by its position, so the order of the Add calls in the Fill functions is fixed and new images
 * belong at the end. Status badges come in sets, one per language in SetLanguages, and the two
 * lookup functions translate between set and language number. The drawing helpers start from a
 * transparent pixmap and return it finished.
 */
#include "SharedImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace SharedImages {

namespace {

QPixmap blank(QSize size)
{
    QPixmap image(size);
    // A new QPixmap has undefined content, so it must be filled before anything is drawn on part
    // of it.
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
        // Dividing as double lets the bands meet without gaps: three stripes on 16 rows start at
        // 0, 5.33 and 10.67. Giving a colour twice in a row makes its stripe twice as wide.
        const QRectF band = horizontal
            ? QRectF(0, size.height() * i / double(count), size.width(), size.height() / double(count))
            : QRectF(size.width() * i / double(count), 0, size.width() / double(count), size.height());
        // QColor ignores the alpha bits of a QRgb, so values such as 0xFF0000 come out opaque.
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
    // Each later shape covers the earlier ones: wide white diagonals, narrower red ones on top,
    // then the white cross and the red cross inside it.
    painter.setPen(QPen(Qt::white, r.height() / 4));
    painter.drawLine(r.topLeft(), r.bottomRight());
    painter.drawLine(r.bottomLeft(), r.topRight());
    painter.setPen(QPen(QColor(0xC8102E), r.height() / 10));
    painter.drawLine(r.topLeft(), r.bottomRight());
    painter.drawLine(r.bottomLeft(), r.topRight());
    painter.setPen(Qt::NoPen);
    painter.fillRect(QRectF(r.width() * 0.4, 0, r.width() * 0.2, r.height()), Qt::white);
    painter.fillRect(QRectF(0, r.height() * 0.33, r.width(), r.height() * 0.34), Qt::white);
    // Red covers 0.44 to 0.56 of the width inside white from 0.4 to 0.6, which leaves a white edge
    // of 0.04 on both sides.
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
    // The canton is the upper left quarter; the white disc is centred in it.
    const QRectF canton(0, 0, size.width() / 2.0, size.height() / 2.0);
    painter.fillRect(canton, QColor(0x000095));
    painter.setBrush(Qt::white);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(canton.center(), canton.width() / 5, canton.height() / 4);
    return image;
}

// A status badge: a rounded bar over the upper 16 rows with the word in
// it, light grey when unlit. The word is squeezed to the badge's width.
QPixmap statusBadge(const QString &word, const QColor &litColor, bool lit)
{
    QPixmap image = blank(QSize(32, 32));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(lit ? litColor : QColor(0xDADADA));
    painter.drawRoundedRect(QRectF(0, 0, 32, 16), 3, 3);
    QFont font(QStringLiteral("DejaVu Sans"));
    // A size in pixels keeps the word fitting the 16-row bar whatever the screen's resolution.
    font.setPixelSize(9);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(lit ? QColor(Qt::white) : QColor(0x8A8A8A));
    const QRectF area(3, 0, 26, 16);
    // Measured after setFont, because the metrics are those of the painter's current font.
    const qreal width = painter.fontMetrics().horizontalAdvance(word);
    if (width > area.width()) {
        // Moving before scaling keeps the left margin at 3 pixels. A word 52 wide is scaled by 26
        // / 52 = 0.5 and so fills columns 3 to 29; its height is unchanged.
        painter.translate(area.left(), 0);
        painter.scale(area.width() / width, 1.0);
        painter.drawText(QRectF(0, 0, width, 16), Qt::AlignCenter, word);
    } else {
        painter.drawText(area, Qt::AlignCenter, word);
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
    // The table must grow together with StatusColorCount: entries without a value would be 0,
    // which is black.
    static const QRgb colors[StatusColorCount] = {
        0xF4AF1A, 0xF2D316, 0x72010A, 0xBB243B, 0xF5771C, 0x8564AA, 0xC74178, 0x4232AB, 0x2354A5,
        0x5DA1D1, 0x249B9F, 0x055134, 0x39A22D, 0xAE6740, 0xA78E65, 0x7D8284, 0x020202,
    };
    // An index out of range gives an invalid QColor.
    return colorIndex >= 0 && colorIndex < StatusColorCount ? QColor(colors[colorIndex]) : QColor();
}

namespace {

// Set by set, the interface language whose badges it holds.
constexpr int SetLanguages[StatusLanguageSets] = {1, 8, 2, 5, 10, 12, 4, 3, 11, 13, 9, 14, 15};

}

int StatusSetOfLanguage(int language)
{
    // Set 0 is skipped because it is also the fallback: language 5 gives set 3, while 6 and 7 have
    // no set and get the English badges.
    for (int set = 1; set < StatusLanguageSets; ++set)
        if (SetLanguages[set] == language)
            return set;
    return 0;
}

int StatusSetLanguage(int set)
{
    // The reverse of StatusSetOfLanguage; a set out of range counts as English.
    return set >= 0 && set < StatusLanguageSets ? SetLanguages[set] : 1;
}

QColor StatusBadgeColor(int kind)
{
    // In the order of the words in FillStatus: Have, Wish, Trade, Sell.
    static const QRgb colors[] = {0x7AB842, 0xF7923E, 0x54B7DD, 0xD9534F};
    return kind >= 0 && kind < 4 ? QColor(colors[kind]) : QColor();
}

void FillStatusColors(TImageList &list)
{
    for (int c = 0; c < StatusColorCount; ++c) {
        QPixmap image = blank(list.Size());
        QPainter painter(&image);
        painter.setPen(StatusColor(c).darker(140));
        painter.setBrush(StatusColor(c));
        // drawRect with a one-pixel pen covers one pixel more than the rectangle's width and
        // height. On a 16-pixel image the 13-wide rectangle covers pixels 1 to 14 and leaves a
        // transparent margin of one pixel all round.
        painter.drawRect(image.rect().adjusted(1, 1, -2, -2));
        painter.end();
        list.Add(image);
    }
}

void FillStatusCustom(TImageList &list)
{
    for (int c = 0; c < StatusColorCount; ++c) {
        // Each colour adds two images, the frame first: counted from the first one added here,
        // colour c has its frame at 2 * c and its filled bar at 2 * c + 1.
        for (bool filled : {false, true}) {
            QPixmap image = blank(QSize(32, 32));
            QPainter painter(&image);
            painter.fillRect(QRect(0, 0, 32, 16), StatusColor(c));
            // White over the inner 28 by 12 pixels leaves a coloured frame two pixels wide.
            if (!filled)
                painter.fillRect(QRect(2, 2, 28, 12), Qt::white);
            painter.end();
            list.Add(image);
        }
    }
}

void FillStatus(TImageList &list, const std::function<QStringList(int language)> &words)
{
    const QStringList english{QStringLiteral("Have"), QStringLiteral("Wish"), QStringLiteral("Trade"),
                              QStringLiteral("Sell")};
    // Each set adds eight images, four unlit and then four lit, so an image sits at set * 8 + (lit
    // ? 4 : 0) + kind. German is set 4, and its lit Trade badge is at 32 + 4 + 2 = 38.
    for (int set = 0; set < StatusLanguageSets; ++set) {
        const QStringList own = words ? words(StatusSetLanguage(set)) : QStringList();
        for (bool lit : {false, true})
            for (int kind = 0; kind < 4; ++kind) {
                // value() gives an empty string past the end of the list, so a short or missing
                // list falls back to English word by word.
                const QString word = own.value(kind).trimmed();
                list.Add(statusBadge(word.isEmpty() ? english.at(kind) : word, StatusBadgeColor(kind), lit));
            }
    }
}

void FillFlags(TImageList &list)
{
    // The flags follow the language numbers, so in a list that was empty language n is at index n
    // - 1. Languages without a badge set still need their flag here to keep the later ones in
    // place.
    const QSize size = list.Size();
    list.Add(britishFlag(size));                                          // 1 English
    list.Add(stripes(size, {0xFFFFFF, 0x0000FF, 0xFF0000}, true));        // 2 Slovenian
    // The doubled yellow makes the middle stripe half the height.
    list.Add(stripes(size, {0xAA151B, 0xF1BF00, 0xF1BF00, 0xAA151B}, true)); // 3 Spanish
    // Two green and three red bands split the width 2 to 3.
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
    // Ascending comes first, pointing up; descending follows, pointing down.
    list.Add(sortArrow(true));
    list.Add(sortArrow(false));
}

}
