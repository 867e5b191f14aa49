#pragma once

#include "editing/LookupListEditor.h"

#include <QDialog>

class ListGrid;
class QCheckBox;
class QLineEdit;
class QPushButton;

// The twin editors of countries and keywords: a name edit beside the list,
// Add, Remove and Rename collected until "Save and close". A failed save
// keeps the dialog open with every change.
class FormVorelListLookup : public QDialog {
    Q_OBJECT
public:
    // True after a save that applied a rename.
    bool bRename() const { return FEditor.bRename; }

    QLineEdit *dbeName;
    QCheckBox *chkSystemItems;
    QPushButton *btnAdd;
    QPushButton *btnRemove;
    QPushButton *btnRename;
    QPushButton *btnSave;
    QPushButton *btnCancel;

    void reject() override;

protected:
    FormVorelListLookup(LookupListEditor::TKind kind, const QString &objectName, TDMVorelon &vorelon,
                        TDMVorelList &lists, QWidget *parent);
    void showEvent(QShowEvent *event) override;

private:
    void focusName();

    LookupListEditor FEditor;
    ListGrid *FGrid;
};

class TfrmVorelListCountry : public FormVorelListLookup {
    Q_OBJECT
public:
    TfrmVorelListCountry(TDMVorelon &vorelon, TDMVorelList &lists, QWidget *parent = nullptr);
};

class TfrmVorelListKeywords : public FormVorelListLookup {
    Q_OBJECT
public:
    TfrmVorelListKeywords(TDMVorelon &vorelon, TDMVorelList &lists, QWidget *parent = nullptr);
};
