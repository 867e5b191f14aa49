#pragma once

#include "editing/DropdownValuesEditor.h"

#include <QDialog>

class ListGrid;
class QComboBox;
class QLineEdit;
class QPushButton;

// "Edit Drop-Down Fields": one value of a free-text field renamed or blanked
// in every record. Browsing, editing and writing states switch the buttons;
// a refused rename keeps the typed text for another try.
class TfrmVorelCollectionEditDropdownFields : public QDialog {
    Q_OBJECT
public:
    explicit TfrmVorelCollectionEditDropdownFields(TDMVorelon &vorelon, QWidget *parent = nullptr);

    // True once any value was changed.
    bool FbDataSetRefresh() const { return FEditor.FbDataSetRefresh; }

    QComboBox *dbeField;
    QLineEdit *dbeEditValue;
    QPushButton *btnEdit;
    QPushButton *btnDelete;
    QPushButton *btnSave;
    QPushButton *btnCancel;
    QPushButton *btnClose;

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    enum class TState { Browsing = 1, Editing, Writing };
    void setState(TState state);
    void showCurrentValue();
    void save();
    void remove();

    DropdownValuesEditor FEditor;
    ListGrid *FGrid;
};
