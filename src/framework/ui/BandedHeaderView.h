#pragma once

#include <QHash>
#include <QHeaderView>
#include <QList>

// A horizontal header of two rows: bands (captions over groups of adjacent
// columns) above the columns' own captions. Columns outside every band use
// both rows for their caption.
class BandedHeaderView : public QHeaderView {
    Q_OBJECT
public:
    struct Band {
        QString caption;
        QList<int> columns; // logical columns, in the order shown
    };

    explicit BandedHeaderView(QWidget *parent = nullptr);

    // Sets the bands and moves their columns next to each other, band after
    // band, ahead of the columns outside every band.
    void SetBands(const QList<Band> &bands);
    void SetBandCaption(int band, const QString &caption);
    // The band a column belongs to, -1 for none.
    int BandOf(int logicalColumn) const;
    const QList<Band> &Bands() const { return FBands; }
    // The area of a band's caption in viewport coordinates (empty while
    // none of its columns shows).
    QRect BandRect(int band) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    QList<Band> FBands;
    QHash<int, int> FBandOf;
};
