#pragma once

#include <QDialog>

class CachedDataSet;
class FieldBinder;
class QComboBox;
class TDMVorelList;

// "Add Quantity": edits the current holding row of the caller's dataset in
// place; the caller posts or cancels the row after the dialog.
class TfrmVorelCollectionAddQuantity : public QDialog {
    Q_OBJECT
public:
    TfrmVorelCollectionAddQuantity(TDMVorelList &lists, QWidget *parent = nullptr);

    // dsQuantity: the caller's dataset, in insert or edit state.
    void SetDataSet(CachedDataSet *dataSet);

    // The texts the condition boxes show, for CONDITION and GUM_CONDITION.
    QString ConditionText() const;
    QString GumConditionText() const;

private:
    CachedDataSet *FDataSet = nullptr;
    FieldBinder *FBinder;
    QComboBox *dbeCondition;
    QComboBox *dbeGumCondition;
};
