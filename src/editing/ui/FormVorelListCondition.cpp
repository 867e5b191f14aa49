/*
 * Supplies the row dialog and the two list dialogs for conditions and gum conditions on top of
 * FormVorelListOrdered. The base class owns the grid, the actions and the retry loop, and calls
 * RunRowDialog() for each attempt. Both lists share that one method, which tells them apart by the
 * kind held in FEditor.
 */
#include "editing/ui/FormVorelListCondition.h"

#include "framework/ui/ControlPasses.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

TfrmVorelListConditionAdd::TfrmVorelListConditionAdd(const QString &objectName, const QString &editName,
                                                     const QString &label, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(objectName);
    setWindowTitle(tr("Add Record"));
    auto *layout = new QFormLayout(this);
    dbeCondition = new QLineEdit(this);
    dbeCondition->setObjectName(editName);
    dbeCondition->setMaxLength(50);
    layout->addRow(label, dbeCondition);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttons"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addRow(buttons);
    SetLabelHints(this);
    SetControlHints(this);
    dbeCondition->setFocus();
}

// Delegates to the protected constructor, which the gum variant uses as well, and adds only the
// window title.
TfrmVorelListCondition::TfrmVorelListCondition(TDMVorelon &vorelon, TDMVorelList &lists, QWidget *parent)
    : TfrmVorelListCondition(OrderedListEditor::TKind::Condition, QStringLiteral("frmVorelListCondition"),
                             tr("Condition"), vorelon, lists, parent)
{
    setWindowTitle(tr("Conditions"));
}

TfrmVorelListCondition::TfrmVorelListCondition(OrderedListEditor::TKind kind, const QString &objectName,
                                               const QString &nameCaption, TDMVorelon &vorelon, TDMVorelList &lists,
                                               QWidget *parent)
    : FormVorelListOrdered(kind, objectName, vorelon, lists, {{QStringLiteral("NAME"), nameCaption}}, parent)
{
}

// Builds a new dialog for each attempt. What was typed survives a failed write because row carries
// it from one call to the next.
bool TfrmVorelListCondition::RunRowDialog(OrderedListEditor::TRow &row)
{
    const bool gum = FEditor.Kind() == OrderedListEditor::TKind::GumCondition;
    TfrmVorelListConditionAdd dialog(gum ? QStringLiteral("frmVorelListGumConditionAdd")
                                         : QStringLiteral("frmVorelListConditionAdd"),
                                     gum ? QStringLiteral("dbeGumCondition") : QStringLiteral("dbeCondition"),
                                     gum ? tr("Gum Condition:") : tr("Condition:"), this);
    // Empty for a new record, the current name for an edit, and the last typed text when the base
    // class asks again.
    dialog.dbeCondition->setText(row.Name);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Written only after OK, so Cancel leaves row as it was. The text is passed on as typed,
    // without trimming.
    row.Name = dialog.dbeCondition->text();
    return true;
}

// Differs from its base only in kind, names and captions; the inherited RunRowDialog() picks the
// gum texts by the kind given here.
TfrmVorelListGumCondition::TfrmVorelListGumCondition(TDMVorelon &vorelon, TDMVorelList &lists, QWidget *parent)
    : TfrmVorelListCondition(OrderedListEditor::TKind::GumCondition, QStringLiteral("frmVorelListGumCondition"),
                             tr("Gum Condition"), vorelon, lists, parent)
{
    setWindowTitle(tr("Gum Conditions"));
}
