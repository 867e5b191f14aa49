/*
 * Shows a picture centred in the widget, zoomed by the wheel, and lets the left button mark, move
 * or resize a rectangle on it. The selection is kept in picture pixels, so zooming or resizing the
 * widget leaves it on the same part of the picture. shownRect gives the current placement, through
 * which mouse points become pixels and the selection becomes view coordinates. A press picks the
 * drag mode, moves work from the state saved at the press, and the release ends the drag.
 */
#include "editing/ui/PictureSelectionView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {

constexpr double MaxZoom = 8.0;
constexpr double ZoomStep = 1.25;
constexpr int CornerReach = 6;

}

PictureSelectionView::PictureSelectionView(bool selectable, QWidget *parent) : QWidget(parent), FSelectable(selectable)
{
    setMouseTracking(false);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

void PictureSelectionView::SetImage(const QImage &image)
{
    // A new picture of the same size keeps selection and zoom, since the old coordinates still fit
    // it.
    const bool sameSize = image.size() == FImage.size();
    FImage = image;
    if (!sameSize) {
        FSelection = QRect();
        FZoom = 1.0;
    }
    update();
}

void PictureSelectionView::ClearSelection()
{
    FSelection = QRect();
    update();
}

QRectF PictureSelectionView::shownRect() const
{
    if (FImage.isNull() || width() <= 0 || height() <= 0)
        return {};
    // A 400x200 picture in a 200x200 view fits as 200x100 with its top at 50; at zoom 2 it is
    // 400x200 with its left at -100.
    const QSizeF fitted = QSizeF(FImage.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio) * FZoom;
    return QRectF(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
}

QPoint PictureSelectionView::toPicture(const QPointF &point) const
{
    const QRectF shown = shownRect();
    if (shown.isEmpty())
        return {};
    const double x = (point.x() - shown.left()) * FImage.width() / shown.width();
    const double y = (point.y() - shown.top()) * FImage.height() / shown.height();
    // Points beside the picture are pulled to its edge, so a drag may leave it.
    return {qBound(0, qRound(x), FImage.width()), qBound(0, qRound(y), FImage.height())};
}

QRectF PictureSelectionView::toView(const QRect &area) const
{
    const QRectF shown = shownRect();
    if (shown.isEmpty())
        return {};
    const double scale = shown.width() / FImage.width();
    return QRectF(shown.left() + area.left() * scale, shown.top() + area.top() * scale, area.width() * scale,
                  area.height() * scale);
}

void PictureSelectionView::paintEvent(QPaintEvent *)
{
    if (FImage.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(shownRect(), FImage);
    if (FSelection.isEmpty())
        return;
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(toView(FSelection));
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    painter.drawRect(toView(FSelection));
}

void PictureSelectionView::mousePressEvent(QMouseEvent *event)
{
    if (!FSelectable || FImage.isNull() || event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const QRectF shownSelection = toView(FSelection);
    FStart = toPicture(event->position());
    FStartSelection = FSelection;
    // The corner is tested before the inside because its reach overlaps the rectangle; the other
    // way round, a press just inside the corner would move instead of resize.
    if (!FSelection.isEmpty()
        && (event->position() - shownSelection.bottomRight()).manhattanLength() <= CornerReach)
        FDrag = Drag::Resize;
    else if (!FSelection.isEmpty() && shownSelection.contains(event->position()))
        FDrag = Drag::Move;
    else {
        FDrag = Drag::Mark;
        FSelection = QRect();
    }
    update();
}

void PictureSelectionView::mouseMoveEvent(QMouseEvent *event)
{
    if (FDrag == Drag::None)
        return QWidget::mouseMoveEvent(event);
    const QPoint at = toPicture(event->position());
    const QRect bounds = FImage.rect();
    if (FDrag == Drag::Mark) {
        // Both corner pixels count, so a click on one spot gives a 1x1 rectangle, which the
        // release drops.
        FSelection = QRect(FStart, at).normalized().intersected(bounds);
    } else if (FDrag == Drag::Move) {
        // The offset is taken from the press, not the last move, so the rectangle follows the
        // mouse again after being held at an edge.
        QRect moved = FStartSelection.translated(at - FStart);
        moved.moveLeft(qBound(0, moved.left(), bounds.width() - moved.width()));
        moved.moveTop(qBound(0, moved.top(), bounds.height() - moved.height()));
        FSelection = moved;
    } else {
        FSelection = QRect(FStartSelection.topLeft(), at).normalized().intersected(bounds);
    }
    update();
}

void PictureSelectionView::mouseReleaseEvent(QMouseEvent *event)
{
    if (FDrag == Drag::None)
        return QWidget::mouseReleaseEvent(event);
    // The release point counts as the last move, so the drag mode may be cleared only afterwards.
    mouseMoveEvent(event);
    FDrag = Drag::None;
    // A click without a drag leaves no selection.
    if (FSelection.width() < 2 || FSelection.height() < 2)
        FSelection = QRect();
    update();
}

void PictureSelectionView::wheelEvent(QWheelEvent *event)
{
    if (FImage.isNull() || event->angleDelta().y() == 0)
        return QWidget::wheelEvent(event);
    // Zooming out stops at the fitted size; one step in from 7 would give 8.75 and is held at 8.
    FZoom = qBound(1.0, event->angleDelta().y() > 0 ? FZoom * ZoomStep : FZoom / ZoomStep, MaxZoom);
    update();
    event->accept();
}
