#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>

// A picture fitted to the view; the wheel zooms in and out. When
// selectable, a drag marks a rectangle, a drag inside it moves it and a
// drag at its lower right corner resizes it.
class PictureSelectionView : public QWidget {
    Q_OBJECT
public:
    explicit PictureSelectionView(bool selectable, QWidget *parent = nullptr);

    void SetImage(const QImage &image);
    const QImage &Image() const { return FImage; }
    bool IsEmpty() const { return FImage.isNull(); }
    // In picture coordinates; empty when nothing is selected.
    QRect Selection() const { return FSelection; }
    void ClearSelection();
    double Zoom() const { return FZoom; }

    QSize sizeHint() const override { return {260, 260}; }
    QSize minimumSizeHint() const override { return {80, 80}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    enum class Drag { None, Mark, Move, Resize };
    QRectF shownRect() const;
    QPoint toPicture(const QPointF &point) const;
    QRectF toView(const QRect &area) const;

    const bool FSelectable;
    QImage FImage;
    QRect FSelection;
    double FZoom = 1.0;
    Drag FDrag = Drag::None;
    QPoint FStart;
    QRect FStartSelection;
};
