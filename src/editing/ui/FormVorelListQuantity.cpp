/*
 * Builds the window that lists quantity rows and the dialog that edits one of them. The window
 * gives its base class the three columns to show and opens the condition and gum condition tables
 * if they are still closed, because the row dialog fills its two boxes from them. RunRowDialog
 * copies a row into a fresh dialog, runs it and writes the choices back after OK.
 */
#include "editing/ui/FormVorelListQuantity.h"

#include "editing/ui/ListGrid.h"

#include "database/DataModuleVorelList.h"
#include "framework/ui/ControlPasses.h"
#include "framework/ui/UserValueCombos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>

namespace {

// The list's names with their IDs; the first entry is none.
void fillChoices(QComboBox *box, CachedDataSet &list)
{
    MarkUserValues(box);
    box->addItem(QString(), QVariant());
    // A closed list leaves the box with just the empty entry, so the dialog still opens.
    if (!list.Active())
        return;
    const int id = list.FieldIndex(QStringLiteral("ID"));
    const int name = list.FieldIndex(QStringLiteral("NAME"));
    for (int row = 0; row < list.RecordCount(); ++row)
        box->addItem(list.ValueAt(row, name).toString(), list.ValueAt(row, id));
}

// A null ID picks entry 0, the empty one. For an ID that the box does not hold, findData gives -1
// and qMax lifts it to 0, so the row shows as having no condition instead of leaving the box
// without a selection.
void choose(QComboBox *box, const QVariant &id)
{
    const int index = id.isNull() ? 0 : box->findData(id);
    box->setCurrentIndex(qMax(0, index));
}

} // namespace

TfrmVorelListQuantityAdd::TfrmVorelListQuantityAdd(TDMVorelList &lists, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmVorelListQuantityAdd"));
    setWindowTitle(tr("Add Record"));
    auto *layout = new QFormLayout(this);
    chkLetter = new QCheckBox(tr("Letter"), this);
    chkLetter->setObjectName(QStringLiteral("chkLetter"));
    chkLetter->setTristate(true);
    chkLetter->setCheckState(Qt::PartiallyChecked);
    // Qt steps a three-state box from partial to checked, so the first click ticks it. Dropping
    // the third state afterwards makes later clicks switch between ticked and unticked.
    connect(chkLetter, &QCheckBox::clicked, this, [this] { chkLetter->setTristate(false); });
    layout->addRow(chkLetter);
    dbeCondition = new QComboBox(this);
    dbeCondition->setObjectName(QStringLiteral("dbeCondition"));
    dbeCondition->setMaxVisibleItems(15);
    fillChoices(dbeCondition, lists.tabCondition);
    layout->addRow(tr("Condition:"), dbeCondition);
    dbeGumCondition = new QComboBox(this);
    dbeGumCondition->setObjectName(QStringLiteral("dbeGumCondition"));
    dbeGumCondition->setMaxVisibleItems(15);
    fillChoices(dbeGumCondition, lists.tabGumCondition);
    layout->addRow(tr("Gum Condition:"), dbeGumCondition);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttons"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addRow(buttons);
    SetLabelHints(this);
    SetControlHints(this);
}

TfrmVorelListQuantity::TfrmVorelListQuantity(TDMVorelon &vorelon, TDMVorelList &lists, QWidget *parent)
    : FormVorelListOrdered(OrderedListEditor::TKind::QuantityKind, QStringLiteral("frmVorelListQuantity"), vorelon,
                           lists,
                           {{QStringLiteral("LETTER"), tr("Letter")},
                            {QStringLiteral("CONDITION"), tr("Condition")},
                            {QStringLiteral("GUM_CONDITION"), tr("Gum Condition")}},
                           parent),
      FLists(lists)
{
    setWindowTitle(tr("Quantities"));
    FGrid->SetTickColumn(QStringLiteral("LETTER"));
    if (!lists.tabCondition.Active())
        lists.SetDataSetCondition(true);
    if (!lists.tabGumCondition.Active())
        lists.SetDataSetGumCondition(true);
}

bool TfrmVorelListQuantity::RunRowDialog(OrderedListEditor::TRow &row)
{
    TfrmVorelListQuantityAdd dialog(FLists, this);
    // A row without the letter keeps the partial state set by the constructor; if it is not
    // clicked, it is read back below as false.
    if (row.Letter)
        dialog.chkLetter->setCheckState(Qt::Checked);
    choose(dialog.dbeCondition, row.ConditionId);
    choose(dialog.dbeGumCondition, row.GumConditionId);
    // Cancel returns before the row is written, so the caller's values stay as they were.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    row.Letter = dialog.chkLetter->checkState() == Qt::Checked;
    row.ConditionId = dialog.dbeCondition->currentData();
    row.GumConditionId = dialog.dbeGumCondition->currentData();
    return true;
}
