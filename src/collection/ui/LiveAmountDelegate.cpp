#include "collection/ui/LiveAmountDelegate.h"

#include "database/CachedDataSet.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>

LiveAmountDelegate::LiveAmountDelegate(const CachedDataSet &data, const QString &prefix, QObject *parent)
    : QStyledItemDelegate(parent), FData(data), FPrefix(prefix)
{
}

QWidget *LiveAmountDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                          const QModelIndex &index) const
{
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    const QString field = FData.Active() ? FData.FieldDef(index.column()).Name : QString();
    if (field != FPrefix + QStringLiteral("_QUANTITY") && field != FPrefix + QStringLiteral("_VALUE"))
        return editor;
    const int row = index.row();
    const auto report = [this, row, field](const QVariant &value) { emit AmountEdited(row, field, value); };
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        connect(line, &QLineEdit::textChanged, this, [report](const QString &text) { report(text); });
    else if (auto *whole = qobject_cast<QSpinBox *>(editor))
        connect(whole, &QSpinBox::valueChanged, this, [report](int value) { report(value); });
    else if (auto *real = qobject_cast<QDoubleSpinBox *>(editor))
        connect(real, &QDoubleSpinBox::valueChanged, this, [report](double value) { report(value); });
    return editor;
}
