#pragma once

#include "editing/PeopleListEditor.h"

#include <QDialog>

class ListGrid;
class QAction;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

// The row dialog of a person: OK only with a name.
class TfrmVorelListPeopleAdd : public QDialog {
    Q_OBJECT
public:
    explicit TfrmVorelListPeopleAdd(QWidget *parent);

    void SetPerson(const PeopleListEditor::TPerson &person);
    PeopleListEditor::TPerson Person() const;

    QLineEdit *dbeName;
    QLineEdit *dbeEmail;
    QLineEdit *dbePhone;
    QPlainTextEdit *dbeAddress;
    QPlainTextEdit *dbeNote;
};

// "People": the sellers and buyers that purchases and sales name, with a
// search over all their fields.
class TfrmVorelListPeople : public QDialog {
    Q_OBJECT
public:
    TfrmVorelListPeople(TDMVorelon &vorelon, TDMVorelList &lists, QWidget *parent = nullptr);

    QLineEdit *dbeFilterString;
    QToolButton *btnSearch;
    QToolButton *btnClear;
    QAction *acnAdd;
    QAction *acnEdit;
    QAction *acnDelete;
    QAction *acnClose;

private:
    void addPerson();
    void editPerson();
    void search();

    PeopleListEditor FEditor;
    ListGrid *FGrid;
};
