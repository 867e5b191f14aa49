#pragma once

#include "collection/BulkEditField.h"

#include <QDialog>

class MultiEditControls;
class QCheckBox;
class QPushButton;
class QTabWidget;
class TDMVorelList;

// "Multi Edit": one editor per record column with an apply tick, on the
// pages "General" and "Personal / Images", and six ticks that set or clear
// the overprint and watermark flags and remove pictures. Typing ticks a
// field, emptying or unticking clears it. It writes nothing: the browser
// reads the ticked fields after "Save and Close".
class TfrmVorelCollectionMultiEdit : public QDialog {
    Q_OBJECT
public:
    explicit TfrmVorelCollectionMultiEdit(TDMVorelList &lists, QWidget *parent = nullptr);

    // The column of the editor or special tick with the code; empty for none.
    QString GetFieldName(int ATag) const;
    // The editor's value: dates "yyyy-mm-dd", numbers with ".", the
    // country's ID; empty for a blank editor or an unknown code.
    QString GetEditValue(int ATag) const;
    // The codes of the ticked boxes, page by page in creation order.
    QList<int> TickedCodes() const;
    // Those codes with their columns and values, as the browser applies them.
    BulkEditFields TickedFields() const;

    void ClearAll();

    QTabWidget *PageControl;
    QWidget *tsGeneral;
    QWidget *tsPersonal;
    QCheckBox *chkOverprint;
    QCheckBox *chkNotOverprinted;
    QCheckBox *chkWatermark;
    QCheckBox *chkNotWatermarked;
    QCheckBox *chkImagesPrimari;
    QCheckBox *chkImagesAdditional;
    QPushButton *btnSaveExit;
    QPushButton *btnCancel;
    QPushButton *btnClearAll;
    MultiEditControls *Controls() const { return FControls; }

private:
    void valueChanged(int code);
    void tickChanged(int code, bool ticked);

    MultiEditControls *FControls;
    QList<QCheckBox *> FSpecials;
};
