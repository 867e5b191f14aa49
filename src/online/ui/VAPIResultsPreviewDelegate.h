#pragma once

#include <QStyledItemDelegate>

// A cell of the results table over its part of the row's preview line: the
// description runs under the whole row, across the columns, in a band of one
// text line at the cell's foot (rows too low for it show none).
class VAPIResultsPreviewDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    VAPIResultsPreviewDelegate(int previewColumn, QObject *parent);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // Clicks on the tick box land where it is drawn, above the band.
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

protected:
    // The option of the cell above its band.
    QStyleOptionViewItem cellOption(const QStyleOptionViewItem &option) const;
    void paintPreview(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;

private:
    int bandHeight(const QStyleOptionViewItem &option) const;

    int FPreviewColumn;
};
