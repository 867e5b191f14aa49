/*
 * Builds an editor for one AND/OR group of filter conditions and turns it into a
 * FilterBuilderGroup and back. SetGroup empties the editor, then creates a row for each condition
 * and a nested editor for each subgroup, which fills itself the same way, so the recursion follows
 * the depth of the group. Group walks the same layout and calls itself on nested editors to read
 * the values back. The widgets are the only store of the edited state: rows are found by their
 * place in FRows and their inputs by object name.
 */
#include "collection/ui/FilterConditionEditor.h"

#include "collection/FilterBuilderCaption.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The widgets of a condition row, found by name.
QComboBox *FieldOf(QWidget *row) { return row->findChild<QComboBox *>(QStringLiteral("cbField")); }
// Only rows made by addCondition may be passed to these helpers: the callers use the result
// without a null test, and the names must match those set there.
QComboBox *OperatorOf(QWidget *row) { return row->findChild<QComboBox *>(QStringLiteral("cbOperator")); }
QLineEdit *TextOf(QWidget *row, int n) { return row->findChild<QLineEdit *>(QStringLiteral("edValue%1").arg(n)); }
QDateEdit *DateOf(QWidget *row, int n) { return row->findChild<QDateEdit *>(QStringLiteral("deValue%1").arg(n)); }

}

// FFields is a reference, not a copy, and nested editors share it, so the caller's list must
// outlive the whole tree of editors.
FilterConditionEditor::FilterConditionEditor(const QList<FilterBuilderField> &fields, bool nested, QWidget *parent)
    : QFrame(parent), FFields(fields)
{
    setObjectName(nested ? QStringLiteral("frmFilterGroup") : QStringLiteral("FilterBuilder"));
    if (nested)
        setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(nested ? 6 : 0, 4, 4, 4);
    auto *head = new QHBoxLayout;
    FJoin = new QComboBox(this);
    FJoin->setObjectName(QStringLiteral("cbJoin"));
    // The order matters: Group and SetGroup treat index 1 as "any" and index 0 as "all".
    FJoin->addItems({tr("All of these (AND)"), tr("Any of these (OR)")});
    auto *addConditionButton = new QPushButton(tr("Add Condition"), this);
    addConditionButton->setObjectName(QStringLiteral("btnAddCondition"));
    auto *addGroupButton = new QPushButton(tr("Add Group"), this);
    addGroupButton->setObjectName(QStringLiteral("btnAddGroup"));
    head->addWidget(FJoin);
    head->addWidget(addConditionButton);
    head->addWidget(addGroupButton);
    head->addStretch(1);
    if (nested) {
        auto *remove = new QToolButton(this);
        remove->setObjectName(QStringLiteral("btnRemoveGroup"));
        remove->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
        remove->setAutoRaise(true);
        head->addWidget(remove);
        connect(remove, &QToolButton::clicked, this, &FilterConditionEditor::RemoveRequested);
    }
    layout->addLayout(head);
    FRows = new QVBoxLayout;
    layout->addLayout(FRows);
    layout->addStretch(1);
    connect(addConditionButton, &QPushButton::clicked, this, [this] {
        // Without fields there is no first key or operator to start the row with, so the button
        // does nothing.
        if (!FFields.isEmpty())
            addCondition({FFields.first().key, FilterBuilderOperators(FFields.first().kind).first(), {}, {}});
    });
    connect(addGroupButton, &QPushButton::clicked, this, [this] { addGroup({}); });
}

QWidget *FilterConditionEditor::addCondition(const FilterBuilderCondition &condition)
{
    auto *row = new QWidget(this);
    row->setObjectName(QStringLiteral("rowCondition"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *field = new QComboBox(row);
    field->setObjectName(QStringLiteral("cbField"));
    for (const FilterBuilderField &each : FFields)
        field->addItem(each.caption, each.key);
    auto *op = new QComboBox(row);
    op->setObjectName(QStringLiteral("cbOperator"));
    layout->addWidget(field);
    layout->addWidget(op);
    for (int n = 1; n <= 2; ++n) {
        auto *text = new QLineEdit(row);
        text->setObjectName(QStringLiteral("edValue%1").arg(n));
        auto *date = new QDateEdit(row);
        date->setObjectName(QStringLiteral("deValue%1").arg(n));
        date->setCalendarPopup(true);
        date->setDate(QDate::currentDate());
        layout->addWidget(text, 1);
        layout->addWidget(date);
    }
    auto *remove = new QToolButton(row);
    remove->setObjectName(QStringLiteral("btnRemoveCondition"));
    remove->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    remove->setAutoRaise(true);
    layout->addWidget(remove);
    connect(remove, &QToolButton::clicked, this, [this, row] { removeRow(row); });

    const auto fillOperators = [this, row, field, op] {
        const FilterBuilderField *chosen = FindFilterBuilderField(FFields, field->currentData().toString());
        const QVariant before = op->currentData();
        op->clear();
        for (FilterBuilderOperator each : FilterBuilderOperators(chosen ? chosen->kind : FilterBuilderKind::Text))
            op->addItem(FilterBuilderOperatorName(each), int(each));
        // An operator that the new field's kind also offers stays chosen; otherwise findData gives
        // -1 and qMax turns that into 0, the first operator.
        op->setCurrentIndex(qMax(0, op->findData(before)));
        showOperands(row);
    };
    connect(field, &QComboBox::currentIndexChanged, row, fillOperators);
    connect(op, &QComboBox::currentIndexChanged, row, [this, row] { showOperands(row); });

    field->setCurrentIndex(qMax(0, field->findData(condition.field)));
    // Called by hand because the first item added to the box is already current: choosing index 0
    // again sends no signal and the operators would stay empty.
    fillOperators();
    // Must follow fillOperators, since the operator can only be found among those of the chosen
    // field's kind.
    op->setCurrentIndex(qMax(0, op->findData(int(condition.op))));
    const QStringList values{condition.value, condition.value2};
    for (int n = 1; n <= 2; ++n) {
        TextOf(row, n)->setText(values.at(n - 1));
        // A value that is not an ISO date, an empty one included, leaves today's date in the date
        // box.
        const QDate date = QDate::fromString(values.at(n - 1), Qt::ISODate);
        if (date.isValid())
            DateOf(row, n)->setDate(date);
    }
    showOperands(row);
    FRows->addWidget(row);
    return row;
}

// Taking the row out of the layout at once keeps it out of the next Group call. The deletion waits
// for the event loop because the click that leads here comes from a button inside the row.
void FilterConditionEditor::removeRow(QWidget *row)
{
    FRows->removeWidget(row);
    row->hide();
    row->deleteLater();
}

void FilterConditionEditor::showOperands(QWidget *row)
{
    const FilterBuilderField *field = FindFilterBuilderField(FFields, FieldOf(row)->currentData().toString());
    const int operands = FilterBuilderOperandCount(FilterBuilderOperator(OperatorOf(row)->currentData().toInt()));
    const bool date = field && field->kind == FilterBuilderKind::Date;
    for (int n = 1; n <= 2; ++n) {
        // With one operand only the first input shows, with two both do, and with none neither. A
        // field missing from FFields counts as text.
        TextOf(row, n)->setVisible(n <= operands && !date);
        DateOf(row, n)->setVisible(n <= operands && date);
    }
}

// The child is filled before it enters the layout. It cannot remove itself, so its RemoveRequested
// signal asks this editor, its parent, to do it.
FilterConditionEditor *FilterConditionEditor::addGroup(const FilterBuilderGroup &group)
{
    auto *child = new FilterConditionEditor(FFields, true, this);
    child->SetGroup(group);
    connect(child, &FilterConditionEditor::RemoveRequested, this, [this, child] { removeRow(child); });
    FRows->addWidget(child);
    return child;
}

// Conditions and subgroups go into separate lists, each in layout order. Their order relative to
// one another is not kept: after SetGroup the conditions stand above the subgroups.
FilterBuilderGroup FilterConditionEditor::Group() const
{
    FilterBuilderGroup group;
    group.any = FJoin->currentIndex() == 1;
    for (int i = 0; i < FRows->count(); ++i) {
        QWidget *widget = FRows->itemAt(i)->widget();
        if (!widget)
            continue;
        if (auto *child = qobject_cast<FilterConditionEditor *>(widget)) {
            group.groups.append(child->Group());
            continue;
        }
        FilterBuilderCondition condition;
        condition.field = FieldOf(widget)->currentData().toString();
        condition.op = FilterBuilderOperator(OperatorOf(widget)->currentData().toInt());
        const FilterBuilderField *field = FindFilterBuilderField(FFields, condition.field);
        const bool date = field && field->kind == FilterBuilderKind::Date;
        const int operands = FilterBuilderOperandCount(condition.op);
        QStringList values;
        for (int n = 1; n <= 2; ++n) {
            // Hidden inputs may still hold text from an earlier operator, so operands that the
            // current one does not use are returned empty.
            if (n > operands)
                values << QString();
            else
                values << (date ? DateOf(widget, n)->date().toString(Qt::ISODate) : TextOf(widget, n)->text());
        }
        condition.value = values.at(0);
        condition.value2 = values.at(1);
        group.conditions.append(condition);
    }
    return group;
}

void FilterConditionEditor::SetGroup(const FilterBuilderGroup &group)
{
    Clear();
    FJoin->setCurrentIndex(group.any ? 1 : 0);
    for (const FilterBuilderCondition &condition : group.conditions)
        addCondition(condition);
    for (const FilterBuilderGroup &child : group.groups)
        addGroup(child);
}

// The widgets are deleted at once, unlike in removeRow, so this must not be called from a signal
// of a button inside one of the rows.
void FilterConditionEditor::Clear()
{
    while (QLayoutItem *item = FRows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}
