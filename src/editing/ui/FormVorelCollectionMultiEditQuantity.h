#pragma once

#include "collection/BulkHoldingsEdit.h"

#include <QDialog>

class MultiEditControls;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TDMVorelList;

// "Add Quantity": the holding's fields with an apply tick each, the
// condition and gum condition that pick the holding, "Letter" and "First
// Day Cover (FDC)" (undetermined at start: keep), whether existing holdings
// are edited or new ones added, and whether statuses follow. Changing a
// value ticks its field when it is not empty; unticking clears nothing. It
// writes nothing: the browser reads the choice after OK.
class TfrmVorelCollectionMultiEditQuantity : public QDialog {
    Q_OBJECT
public:
    explicit TfrmVorelCollectionMultiEditQuantity(TDMVorelList &lists, QWidget *parent = nullptr);

    QString GetFieldName(int ATag) const;
    QString GetEditValue(int ATag) const;
    // The codes of the ticked boxes of panData in creation order; a ticked
    // "Letter" or "First Day Cover (FDC)" gives -1.
    QList<int> TickedCodes() const;
    BulkHoldingsChoice Choice() const;

    QWidget *panData;
    QComboBox *dbeCondition;
    QComboBox *dbeGumCondition;
    QCheckBox *chkLetter;
    QCheckBox *chkFDC;
    QRadioButton *rbEdit;
    QRadioButton *rbInsert;
    QCheckBox *chkChangeStatuses;
    QLabel *labMultiAdd;
    QPushButton *btnOK;
    QPushButton *btnCancel;
    MultiEditControls *Controls() const { return FControls; }

private:
    TDMVorelList &FLists;
    MultiEditControls *FControls;
};
