/*
 * Reports an amount while it is still being typed, by emitting AmountEdited on each text change of
 * the quantity and value editors.
 */
#include "collection/ui/LiveAmountDelegate.h"

#include "database/CachedDataSet.h"
#include "framework/ui/OptionalValueEdit.h"

LiveAmountDelegate::LiveAmountDelegate(const CachedDataSet &data, const QString &prefix, QObject *parent)
    : OptionalValueDelegate(parent), FData(data), FPrefix(prefix)
{
}

QWidget *LiveAmountDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                          const QModelIndex &index) const
{
    QWidget *editor = OptionalValueDelegate::createEditor(parent, option, index);
    const QString field = FData.Active() ? FData.FieldDef(index.column()).Name : QString();
    auto *amount = qobject_cast<OptionalValueEdit *>(editor);
    // With the prefix A, only A_QUANTITY and A_VALUE are reported; other editors are returned
    // unchanged.
    if (!amount || (field != FPrefix + QStringLiteral("_QUANTITY") && field != FPrefix + QStringLiteral("_VALUE")))
        return editor;
    // The row number is copied because the index should not be kept beyond this call.
    const int row = index.row();
    connect(amount, &QLineEdit::textChanged, this,
            [this, amount, row, field] { emit AmountEdited(row, field, amount->Value()); });
    return editor;
}
