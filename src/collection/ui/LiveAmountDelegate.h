#pragma once

#include "collection/ui/OptionalValueDelegate.h"

class CachedDataSet;

// The editors of a purchase or sale grid: while the quantity or the value
// is typed, every change is reported with the editor's current value.
class LiveAmountDelegate : public OptionalValueDelegate {
    Q_OBJECT
public:
    // prefix: "PURCHASE" or "SALE".
    LiveAmountDelegate(const CachedDataSet &data, const QString &prefix, QObject *parent = nullptr);
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

signals:
    // field: the quantity or value column's name; value: NULL while the
    // text reads as no number.
    void AmountEdited(int row, const QString &field, const QVariant &value) const;

private:
    const CachedDataSet &FData;
    QString FPrefix;
};
