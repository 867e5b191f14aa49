#pragma once

#include <QStyledItemDelegate>

// A picture cell of the results table: the model's picture fitted into the
// cell, aspect kept.
class VAPIResultsPictureDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
