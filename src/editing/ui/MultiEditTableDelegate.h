#pragma once

#include "editing/MultiEditTableEditor.h"

#include <QStyledItemDelegate>

#include <functional>

// The cell editors of the table-style bulk editor: drop-downs over the pick
// lists (the country a fixed list shown by name, with a "..." button that
// opens the country list; the others take typed values too), boxes for the
// -1/0 ticks, and dates without time and numbers that may stay empty or be
// emptied. A choice is taken at once.
class MultiEditTableDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    MultiEditTableDelegate(const MultiEditTableEditor &editor, QObject *parent = nullptr);

    // The "..." button of the country cell.
    std::function<void()> EditCountries;

    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    const MultiEditTableColumn *columnOf(const QModelIndex &index) const;
    QString countryName(const QVariant &id) const;

    const MultiEditTableEditor &FEditor;
};
