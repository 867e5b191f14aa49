/*
 * Lets the user pick a free-text field, browse its values in a grid, and rename or blank the
 * current one through DropdownValuesEditor. Choosing a field selects it in the editor, and
 * CurrentChanged from tabFieldValues keeps the edit box in step with the grid. Three states drive
 * the controls: Edit goes from Browsing to Editing, while Save and Delete pass through Writing and
 * end in Browsing, or back in Editing after a failed rename. Closing also closes the editor, and
 * the next showing starts again at the prompt.
 */
#include "editing/ui/FormVorelCollectionEditDropdownFields.h"

#include "editing/ui/ListGrid.h"
#include "framework/ui/ControlPasses.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

TfrmVorelCollectionEditDropdownFields::TfrmVorelCollectionEditDropdownFields(TDMVorelon &vorelon, QWidget *parent)
    : QDialog(parent), FEditor(vorelon)
{
    setObjectName(QStringLiteral("frmVorelCollectionEditDropdownFields"));
    setWindowTitle(tr("Edit Drop-Down Fields"));
    setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint);
    auto *layout = new QGridLayout(this);
    auto *note = new QLabel(
        tr("IMPORTANT NOTE: Before use we strongly suggest that you read the manual and create a backup of the current database."),
        this);
    note->setWordWrap(true);
    layout->addWidget(note, 0, 0, 1, 2);
    dbeField = new QComboBox(this);
    dbeField->setObjectName(QStringLiteral("dbeField"));
    // The position in this list is the number given to SelectField: 0 is the prompt, 1 is Series,
    // 2 is Color, and so on to 16 for Custom 3. Reordering or inserting an entry changes the
    // numbers the editor receives.
    dbeField->addItems({tr("Select field you want to edit"), tr("Series"), tr("Color"), tr("Format"), tr("Subformat"),
                        tr("Emission"), tr("Issued By"), tr("Printed By"), tr("Perforation"), tr("Size"), tr("Shape"),
                        tr("Material"), tr("Printing Type"), tr("Watermark Type"), tr("Overprint Type"), tr("Group"),
                        tr("Custom 3")});
    layout->addWidget(dbeField, 1, 0, 1, 2);
    FGrid = new ListGrid(QStringLiteral("grdValues"), FEditor.tabFieldValues, {{QStringLiteral("FIELD_VALUE"), QString()}},
                         this);
    FGrid->horizontalHeader()->hide();
    layout->addWidget(FGrid, 2, 0, 1, 2);
    dbeEditValue = new QLineEdit(this);
    dbeEditValue->setObjectName(QStringLiteral("dbeEditValue"));
    layout->addWidget(dbeEditValue, 3, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    const auto button = [this, buttons](const char *name, const QString &caption) {
        auto *made = new QPushButton(caption, this);
        made->setObjectName(QLatin1String(name));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in the edit
        // box could then click one of them.
        made->setAutoDefault(false);
        buttons->addWidget(made);
        return made;
    };
    btnEdit = button("btnEdit", tr("Edit"));
    btnDelete = button("btnDelete", tr("Delete"));
    btnSave = button("btnSave", tr("Save"));
    btnCancel = button("btnCancel", tr("Cancel"));
    buttons->addStretch();
    btnClose = button("btnClose", tr("Close"));
    layout->addLayout(buttons, 4, 0, 1, 2);
    resize(460, 480);

    connect(dbeField, &QComboBox::currentIndexChanged, this, [this](int item) {
        // Item 0 is the prompt and -1 means no choice; both leave the editor's field as it is.
        if (item <= 0)
            return;
        FEditor.SelectField(item);
        showCurrentValue();
    });
    connect(&FEditor.tabFieldValues, &CachedDataSet::CurrentChanged, this, [this] { showCurrentValue(); });
    connect(btnEdit, &QPushButton::clicked, this, [this] {
        if (FEditor.tabFieldValues.Active() && !dbeEditValue->text().trimmed().isEmpty())
            setState(TState::Editing);
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        setState(TState::Browsing);
        showCurrentValue();
    });
    connect(btnSave, &QPushButton::clicked, this, [this] { save(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { remove(); });
    connect(btnClose, &QPushButton::clicked, this, &TfrmVorelCollectionEditDropdownFields::reject);
}

void TfrmVorelCollectionEditDropdownFields::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    {
        // Going back to the prompt is a reset, not a choice by the user, so the change signal is
        // held back.
        const QSignalBlocker quiet(dbeField);
        dbeField->setCurrentIndex(0);
    }
    setState(TState::Browsing);
    SetLabelHints(this);
    SetControlHints(this);
}

// The grid and the field box work only while browsing, so the user can't move to another row while
// its value is being typed over. Writing disables Close too, which leaves no button to press.
void TfrmVorelCollectionEditDropdownFields::setState(TState state)
{
    const bool browsing = state == TState::Browsing;
    const bool editing = state == TState::Editing;
    btnEdit->setEnabled(browsing);
    btnDelete->setEnabled(browsing);
    FGrid->setEnabled(browsing);
    dbeField->setEnabled(browsing);
    btnSave->setEnabled(editing);
    btnCancel->setEnabled(editing);
    btnClose->setEnabled(state != TState::Writing);
    dbeEditValue->setReadOnly(!editing);
    if (editing)
        dbeEditValue->setFocus();
    // The caller starts the write straight after this without returning to the event loop, so the
    // disabled look has to be painted at once.
    if (state == TState::Writing)
        repaint();
}

void TfrmVorelCollectionEditDropdownFields::showCurrentValue()
{
    const CachedDataSet &values = FEditor.tabFieldValues;
    dbeEditValue->setText(values.Active() && !values.IsEmpty() ? values.Value(QStringLiteral("FIELD_VALUE")).toString()
                                                               : QString());
}

void TfrmVorelCollectionEditDropdownFields::save()
{
    const QString typed = dbeEditValue->text();
    // A blank text counts as removing the value. Any other text goes to Rename as typed, outer
    // spaces included.
    if (typed.trimmed().isEmpty()) {
        remove();
        return;
    }
    setState(TState::Writing);
    if (FEditor.Rename(typed) == DropdownValuesEditor::TResult::Failed) {
        // The typed text stays for another try.
        setState(TState::Editing);
        // If the current row changed during the attempt, showCurrentValue has overwritten the box,
        // so the text saved at the start is put back.
        dbeEditValue->setText(typed);
        return;
    }
    setState(TState::Browsing);
    showCurrentValue();
}

void TfrmVorelCollectionEditDropdownFields::remove()
{
    setState(TState::Writing);
    FEditor.Remove();
    setState(TState::Browsing);
    showCurrentValue();
}

// Escape ends up here as well as the Close button, so the value set is closed either way before
// the dialog hides.
void TfrmVorelCollectionEditDropdownFields::reject()
{
    FEditor.Close();
    QDialog::reject();
}
