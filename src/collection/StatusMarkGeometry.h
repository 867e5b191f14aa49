#pragma once

#include <QPoint>
#include <QRect>
#include <QVector>

// Where the status marks of a record sit in a status cell of the browser's
// four views. The same rectangles serve painting, hover and click, so a
// point hits a mark exactly when it lies on the drawn 32 x 16 picture; the
// 1-pixel gaps between marks hit nothing.

enum class StatusView { Details = 0, DetailsPicture = 1, CardDetails = 2, CardPicture = 3 };

struct StatusCell {
    QRect rect;            // the cell's client rectangle (L, T = its left and top)
    int captionWidth = 0;  // details cards: the caption column before the marks
    int cardWidth = 0;     // picture cards: the card's width
};

constexpr int StatusMarkWidth = 32;
constexpr int StatusMarkHeight = 16;

// The shift of the marks in a picture card: the four badges centred, and
// the n custom marks centred when they fit.
int CardPictureSystemShift(int cardWidth);
int CardPictureCustomShift(int cardWidth, int customCount);

// The four badges Have, Wish, Trade, Sell in order.
QVector<QRect> SystemStatusMarkRects(StatusView view, const StatusCell &cell);
// The custom marks in list order; the picture table fills columns of four.
QVector<QRect> CustomStatusMarkRects(StatusView view, const StatusCell &cell, int customCount);

// The mark under the point, counting from 1; 0 for none.
int StatusMarkAt(const QVector<QRect> &marks, const QPoint &point);
