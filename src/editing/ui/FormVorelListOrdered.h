#pragma once

#include "editing/OrderedListEditor.h"

#include <QDialog>

#include <memory>

class ListGrid;
class QAction;

// What the condition, gum-condition and quantity-kind editors share: the
// grid in POS order, the actions Add, Insert, Edit, Delete, Move Up, Move
// Down and Close, and the loop that offers the row dialog again with what
// was typed when its change could not be written.
class FormVorelListOrdered : public QDialog {
    Q_OBJECT
public:
    QAction *acnAdd;
    QAction *acnInsert;
    QAction *acnEdit;
    QAction *acnDelete;
    QAction *acnMoveUp;
    QAction *acnMoveDown;
    QAction *acnClose;

protected:
    FormVorelListOrdered(OrderedListEditor::TKind kind, const QString &objectName, TDMVorelon &vorelon,
                         TDMVorelList &lists, const QList<QPair<QString, QString>> &columns, QWidget *parent);

    // Shows the row dialog on row; true on OK with row as typed.
    virtual bool RunRowDialog(OrderedListEditor::TRow &row) = 0;

    OrderedListEditor FEditor;
    ListGrid *FGrid;

private:
    void addOrInsert(bool insert);
    void editRow();
};
