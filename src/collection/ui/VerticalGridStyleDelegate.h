#pragma once

#include "framework/CellStyle.h"

#include <QStyledItemDelegate>

#include <optional>

// Paints the caption column of a vertical grid in the skin's header style,
// or plainly while no style is set.
class VerticalGridStyleDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void SetStyle(const std::optional<TCellStyle> &style) { FStyle = style; }
    const std::optional<TCellStyle> &Style() const { return FStyle; }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    std::optional<TCellStyle> FStyle;
};
