#pragma once

#include <QStyledItemDelegate>

class CachedDataSet;

// A search result as a card: the status (coloured while it shows), the
// tick, the picture and the name with year; the detail cards add the
// record's details beside the picture. A click on the tick box ticks.
class VAPIResultsCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    VAPIResultsCardDelegate(const CachedDataSet &results, bool details, QObject *parent = nullptr);

    // Detail cards: picture width and lines; picture cards: card width and
    // lines.
    void SetPictureRow(int extent, int lines);
    int PictureLines() const { return FLines; }
    void SetStatusShown(bool shown) { FStatusShown = shown; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

    // Where the tick box of a card drawn in rect sits.
    QRect TickRect(const QStyleOptionViewItem &option) const;

private:
    int lineHeight(const QStyleOptionViewItem &option) const;
    int cardWidth() const;
    QModelIndex field(const QModelIndex &index, const char *name) const;

    const CachedDataSet &FResults;
    bool FDetails;
    int FExtent;
    int FLines;
    bool FStatusShown = false;
};
