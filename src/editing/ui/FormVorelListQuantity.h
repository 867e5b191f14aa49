#pragma once

#include "editing/ui/FormVorelListOrdered.h"

#include <QDialog>

class QCheckBox;
class QComboBox;

// The row dialog of a quantity kind: the letter tick (shown undetermined,
// which counts as not ticked, until clicked) and the condition and gum
// condition chosen from their lists.
class TfrmVorelListQuantityAdd : public QDialog {
    Q_OBJECT
public:
    TfrmVorelListQuantityAdd(TDMVorelList &lists, QWidget *parent);
    QCheckBox *chkLetter;
    QComboBox *dbeCondition;
    QComboBox *dbeGumCondition;
};

// "Quantities": the holdings rows offered for every record.
class TfrmVorelListQuantity : public FormVorelListOrdered {
    Q_OBJECT
public:
    TfrmVorelListQuantity(TDMVorelon &vorelon, TDMVorelList &lists, QWidget *parent = nullptr);

protected:
    bool RunRowDialog(OrderedListEditor::TRow &row) override;

private:
    TDMVorelList &FLists;
};
