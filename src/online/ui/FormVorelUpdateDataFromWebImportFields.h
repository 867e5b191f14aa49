#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;
class TMemTable;
struct TUpdateFieldFlags;

// "Select Fields for Update": one tick per field group the update can take.
// OK writes the ticks into the wizard's flags; Cancel leaves them.
class TfrmVorelUpdateDataFromWebImportFields : public QDialog {
    Q_OBJECT
public:
    // fields: the import-field list (ParameterName, ParameterFieldIndex).
    TfrmVorelUpdateDataFromWebImportFields(TMemTable &fields, TUpdateFieldFlags &flags, QWidget *parent = nullptr);

    QListWidget *dbgList;
    QPushButton *btnOK;
    QPushButton *btnCancel;

private:
    void store();

    TUpdateFieldFlags &FFlags;
};
