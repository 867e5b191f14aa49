#pragma once

#include "editing/ui/FormVorelListOrdered.h"

#include <QDialog>

class QLineEdit;

// The row dialog of the condition lists: one name, at most 50 characters
// (the column's width), empty allowed.
class TfrmVorelListConditionAdd : public QDialog {
    Q_OBJECT
public:
    TfrmVorelListConditionAdd(const QString &objectName, const QString &editName, const QString &label,
                              QWidget *parent);
    QLineEdit *dbeCondition;
};

// "Conditions" and "Gum Conditions": the twin editors of VRL_CONDITIONS and
// VRL_GUM_CONDITIONS.
class TfrmVorelListCondition : public FormVorelListOrdered {
    Q_OBJECT
public:
    TfrmVorelListCondition(TDMVorelon &vorelon, TDMVorelList &lists, QWidget *parent = nullptr);

protected:
    TfrmVorelListCondition(OrderedListEditor::TKind kind, const QString &objectName, const QString &nameCaption,
                           TDMVorelon &vorelon, TDMVorelList &lists, QWidget *parent);
    bool RunRowDialog(OrderedListEditor::TRow &row) override;
};

class TfrmVorelListGumCondition : public TfrmVorelListCondition {
    Q_OBJECT
public:
    TfrmVorelListGumCondition(TDMVorelon &vorelon, TDMVorelList &lists, QWidget *parent = nullptr);
};
