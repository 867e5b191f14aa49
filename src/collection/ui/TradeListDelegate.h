#pragma once

#include <QStyledItemDelegate>

#include <functional>

class CachedDataSet;
class QTableView;
class TDMVorelList;

// A key column of the purchase and sale grids (the person, the condition):
// the cell shows the name of the list row its key names; its editor picks a
// row of the list, and the button beside it opens the list's editor, after
// which the choices are read again.
class TradeListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // list: the lookup rows (ID, NAME), or null when they cannot be read.
    TradeListDelegate(std::function<const CachedDataSet *()> list, std::function<void()> clicked, QObject *parent);

    QString displayText(const QVariant &value, const QLocale &locale) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    void fill(class QComboBox *box) const;

    std::function<const CachedDataSet *()> FList;
    std::function<void()> FClicked;
};

// Puts the delegates on the person (PEO_ID) and condition (CON_ID) columns
// of a purchase or sale grid over a DataSetTableModel; the buttons run the
// list editors given, after which the lists are read again.
void AttachTradeListColumns(QTableView *grid, TDMVorelList *lists, std::function<void()> editPeople,
                            std::function<void()> editConditions);
