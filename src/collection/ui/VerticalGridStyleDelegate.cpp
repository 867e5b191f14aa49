/*
 * Lets the base delegate fill the option, then lays the set style's font and its valid colours
 * over it; invalid colours keep the base's.
 */
#include "collection/ui/VerticalGridStyleDelegate.h"

void VerticalGridStyleDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (!FStyle)
        return;
    if (FStyle->Color.isValid())
        option->backgroundBrush = FStyle->Color;
    if (FStyle->TextColor.isValid())
        option->palette.setColor(QPalette::Text, FStyle->TextColor);
    option->font = FStyle->Font;
}
