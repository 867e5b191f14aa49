#pragma once

#include <QAbstractItemView>
#include <QImage>
#include <QModelIndex>
#include <QPoint>
#include <QRect>

// The middle of what a tick cell shows apart from its background, read from
// the painted pixels: where a collector sees the tick box and clicks.
inline QPoint DrawnTickBox(QAbstractItemView *view, const QModelIndex &index)
{
    // A focused cell would show its focus frame too.
    view->clearFocus();
    const QRect cell = view->visualRect(index).adjusted(1, 1, -1, -1);
    const QImage image = view->viewport()->grab(cell).toImage();
    const QRgb background = image.pixel(0, 0);
    // A line drawn under the cell (a preview of the row) is not the cell's:
    // the cell ends where its background does at its left edge.
    int height = 0;
    while (height < image.height() && image.pixel(0, height) == background)
        ++height;
    QRect drawn;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAbs(qGray(image.pixel(x, y)) - qGray(background)) > 40)
                drawn |= QRect(x, y, 1, 1);
    return cell.topLeft() + drawn.center();
}
