/*
 * Collects one set of changes to holdings and hands it over as a BulkHoldingsChoice. The
 * constructor lays out two lookup boxes, two three-state boxes and one ticked editor per entry of
 * MultiEditHoldingFields(), the editors being kept in MultiEditControls. A changed value sets its
 * tick, TickedCodes() gathers the ticks, and Choice() pairs them with columns and values and adds
 * the boxes and the edit mode. The condition lists belong to the TDMVorelList passed in, which
 * must outlive the dialog, and are opened on first use.
 */
#include "editing/ui/FormVorelCollectionMultiEditQuantity.h"

#include "database/DataModuleVorelList.h"
#include "editing/MultiEditFields.h"
#include "editing/ui/MultiEditControls.h"
#include "framework/TarnTypes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// A fixed list of ID and NAME, read when it is first pressed.
class KeyListOpener : public QObject {
public:
    // The box is also the parent, so the filter is deleted with it and needs no other owner. The
    // list is held by reference and has to outlive the box.
    KeyListOpener(QComboBox *box, CachedDataSet &list, std::function<void()> open)
        : QObject(box), FBox(box), FList(list), FOpen(std::move(open))
    {
        box->installEventFilter(this);
    }

    // Opens the list before the box handles the press, so that its rows are there when it drops
    // down. While the list is not active each further press tries again; once it is active, the
    // filter does nothing.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress) && !FList.Active()) {
            try {
                FOpen();
            } catch (const EError &) {
                // The box stays empty without its list.
            }
            // NAME may have had no index while the list was closed, so the column is worked out
            // again. The choice is then cleared, so that filling the box does not leave a row
            // selected that the user never picked.
            FBox->setModelColumn(qMax(0, FList.FieldIndex(QStringLiteral("NAME"))));
            FBox->setCurrentIndex(-1);
        }
        // The press has to go on to the box, or it would not react to it.
        return false;
    }

private:
    QComboBox *FBox;
    CachedDataSet &FList;
    std::function<void()> FOpen;
};

// The box's row is used directly as the list's row, so the model must show the list in its own
// order: row 2 in the box reads the ID at row 2. No choice, no ID column or a blank name gives an
// invalid QVariant.
QVariant chosenId(const QComboBox *box, const CachedDataSet &list)
{
    const int id = list.FieldIndex(QStringLiteral("ID"));
    if (box->currentIndex() < 0 || id < 0 || box->currentText().trimmed().isEmpty())
        return {};
    return list.ValueAt(box->currentIndex(), id);
}

// Half-ticked gives nullopt, ticked true and unticked false. The first test is needed because
// isChecked() is also true for a half-ticked box.
std::optional<bool> boxState(const QCheckBox *box)
{
    if (box->checkState() == Qt::PartiallyChecked)
        return std::nullopt;
    return box->isChecked();
}

}

// Grid rows are numbered by hand: 0 and 1 for the lookup boxes, 2 and 3 for the three-state boxes,
// and the field editors from 4 on. A further fixed row means raising that start as well.
TfrmVorelCollectionMultiEditQuantity::TfrmVorelCollectionMultiEditQuantity(TDMVorelList &lists, QWidget *parent)
    : QDialog(parent), FLists(lists), FControls(new MultiEditControls(lists, true, this))
{
    setObjectName(QStringLiteral("frmVorelCollectionMultiEditQuantity"));
    setWindowTitle(tr("Add Quantity"));
    auto *layout = new QVBoxLayout(this);
    labMultiAdd = new QLabel(this);
    labMultiAdd->setObjectName(QStringLiteral("labMultiAdd"));
    layout->addWidget(labMultiAdd);
    panData = new QWidget(this);
    panData->setObjectName(QStringLiteral("panData"));
    layout->addWidget(panData, 1);
    auto *grid = new QGridLayout(panData);

    const auto keyList = [this, grid](const char *name, const QString &caption, DataSetTableModel &model,
                                      CachedDataSet &list, std::function<void()> open, int row) {
        auto *box = new QComboBox(panData);
        box->setObjectName(QLatin1String(name));
        box->setProperty("code", -1);
        box->setModel(&model);
        // The list may still be closed here and NAME without an index; column 0 then stands in
        // until KeyListOpener sets the right one.
        box->setModelColumn(qMax(0, list.FieldIndex(QStringLiteral("NAME"))));
        box->setCurrentIndex(-1);
        new KeyListOpener(box, list, std::move(open));
        grid->addWidget(new QLabel(caption, panData), row, 1);
        grid->addWidget(box, row, 2);
        return box;
    };
    chkLetter = new QCheckBox(tr("Letter"), panData);
    chkLetter->setObjectName(QStringLiteral("chkLetter"));
    chkFDC = new QCheckBox(tr("First Day Cover (FDC)"), panData);
    chkFDC->setObjectName(QStringLiteral("chkFDC"));
    // A click steps from half-ticked to ticked, then to unticked, then back to half-ticked, so the
    // user can return to leaving the flag alone.
    for (QCheckBox *box : {chkLetter, chkFDC}) {
        box->setProperty("code", -1);
        box->setTristate(true);
        box->setCheckState(Qt::PartiallyChecked);
    }
    dbeCondition = keyList("dbeCondition", tr("Condition:"), lists.dsCondition, lists.tabCondition,
                           [&lists] { lists.SetDataSetCondition(true); }, 0);
    dbeGumCondition = keyList("dbeGumCondition", tr("Gum Cond.:"), lists.dsGumCondition, lists.tabGumCondition,
                              [&lists] { lists.SetDataSetGumCondition(true); }, 1);
    grid->addWidget(chkLetter, 2, 1, 1, 2);
    grid->addWidget(chkFDC, 3, 1, 1, 2);

    FControls->Reporting = false;
    int row = 4;
    for (const MultiEditField &field : MultiEditHoldingFields()) {
        const bool textList = field.kind == MultiEditKind::List;
        FControls->Add(field, QCoreApplication::translate("TfrmVorelCollectionMultiEditQuantity", field.label), panData,
                       grid, row++, 0, textList);
    }
    FControls->Reporting = true;
    // Set after the editors exist, so building them cannot tick a field through it. The tick
    // follows the text both ways: entering 5 ticks the field, emptying it again unticks it.
    FControls->ValueChanged = [this](int code) {
        if (QCheckBox *tick = FControls->Tick(code))
            tick->setChecked(!FControls->EditorText(code).isEmpty());
    };

    rbEdit = new QRadioButton(tr("Edit existing quantities"), this);
    rbEdit->setObjectName(QStringLiteral("rbEdit"));
    rbEdit->setChecked(true);
    rbInsert = new QRadioButton(tr("Add new record in quantities"), this);
    rbInsert->setObjectName(QStringLiteral("rbInsert"));
    chkChangeStatuses = new QCheckBox(tr("Change statuses depending on quantities"), this);
    chkChangeStatuses->setObjectName(QStringLiteral("chkChangeStatuses"));
    for (QWidget *widget : {static_cast<QWidget *>(rbEdit), static_cast<QWidget *>(rbInsert),
                            static_cast<QWidget *>(chkChangeStatuses)})
        layout->addWidget(widget);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(tr("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(tr("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        // A pending edit is taken before the dialog closes.
        focusNextChild();
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    dbeCondition->setFocus();
}

QString TfrmVorelCollectionMultiEditQuantity::GetFieldName(int ATag) const
{
    return MultiEditFieldName(MultiEditHoldingFields(), {}, ATag);
}

QString TfrmVorelCollectionMultiEditQuantity::GetEditValue(int ATag) const
{
    return FControls->EditValue(ATag);
}

QList<int> TfrmVorelCollectionMultiEditQuantity::TickedCodes() const
{
    QList<int> codes;
    // Compared with Qt::Checked, because a half-ticked box means "keep" and must not count as
    // ticked.
    for (QCheckBox *box : {chkLetter, chkFDC})
        if (box->checkState() == Qt::Checked)
            codes << -1;
    for (const MultiEditField &field : FControls->Fields())
        if (FControls->Tick(field.code)->isChecked())
            codes << field.code;
    return codes;
}

// Letter and FDC travel in members of their own, because TickedCodes() cannot tell unticked from
// half-ticked. Codes without a column add nothing to the fields.
BulkHoldingsChoice TfrmVorelCollectionMultiEditQuantity::Choice() const
{
    BulkHoldingsChoice choice;
    for (int code : TickedCodes()) {
        const QString column = GetFieldName(code);
        if (!column.isEmpty())
            choice.fields << BulkEditField{code, column, GetEditValue(code)};
    }
    choice.letter = boxState(chkLetter);
    choice.fdc = boxState(chkFDC);
    choice.conditionId = chosenId(dbeCondition, FLists.tabCondition);
    choice.conditionText = dbeCondition->currentText().trimmed();
    choice.gumConditionId = chosenId(dbeGumCondition, FLists.tabGumCondition);
    choice.gumConditionText = dbeGumCondition->currentText().trimmed();
    // Both radio buttons have the dialog as parent and so exclude each other; false here means
    // that rbInsert is chosen.
    choice.editExisting = rbEdit->isChecked();
    choice.changeStatuses = chkChangeStatuses->isChecked();
    return choice;
}
