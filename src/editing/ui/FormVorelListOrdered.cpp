/*
 * Provides the grid, the toolbar and the add, insert and edit flow for list editors whose rows
 * have an order. The actions go to an OrderedListEditor; those that need input first get a row
 * from the subclass through RunRowDialog(). Each change is handed over at once, so there is no
 * save step and Close simply rejects the dialog.
 */
#include "editing/ui/FormVorelListOrdered.h"

#include "editing/ui/ListGrid.h"
#include "framework/ui/ControlPasses.h"
#include "framework/ui/WholeToolBar.h"

#include <QAction>
#include <QVBoxLayout>

FormVorelListOrdered::FormVorelListOrdered(OrderedListEditor::TKind kind, const QString &objectName,
                                           TDMVorelon &vorelon, TDMVorelList &lists,
                                           const QList<QPair<QString, QString>> &columns, QWidget *parent)
    : QDialog(parent), FEditor(kind, objectName, vorelon, lists)
{
    setObjectName(objectName);
    auto *layout = new QVBoxLayout(this);
    auto *bar = new WholeToolBar(this);
    bar->setObjectName(QStringLiteral("rbEdit"));
    layout->addWidget(bar);
    const auto action = [this, bar](const char *name, const QString &caption) {
        auto *made = new QAction(caption, this);
        made->setObjectName(QLatin1String(name));
        bar->addAction(made);
        return made;
    };
    acnAdd = action("acnAdd", tr("Add Record"));
    acnInsert = action("acnInsert", tr("Insert Record"));
    acnEdit = action("acnEdit", tr("Edit Record"));
    acnDelete = action("acnDelete", tr("Delete Record"));
    bar->addSeparator();
    acnMoveUp = action("acnMoveUp", tr("Move Record Up"));
    acnMoveDown = action("acnMoveDown", tr("Move Record Down"));
    bar->addSeparator();
    acnClose = action("acnClose", tr("Close"));

    FGrid = new ListGrid(QStringLiteral("grdList"), FEditor.List(), columns, this);
    layout->addWidget(FGrid);
    resize(480, 420);

    // The actions are only connected here. RunRowDialog() is pure virtual and must not be called
    // before the subclass is constructed.
    connect(acnAdd, &QAction::triggered, this, [this] { addOrInsert(false); });
    connect(acnInsert, &QAction::triggered, this, [this] { addOrInsert(true); });
    connect(acnEdit, &QAction::triggered, this, [this] { editRow(); });
    connect(FGrid, &ListGrid::RowDoubleClicked, this, [this] { editRow(); });
    connect(acnDelete, &QAction::triggered, this, [this] { FEditor.Delete(); });
    connect(acnMoveUp, &QAction::triggered, this, [this] { FEditor.Move(OrderedList::TMoveMode::Up); });
    connect(acnMoveDown, &QAction::triggered, this, [this] { FEditor.Move(OrderedList::TMoveMode::Down); });
    connect(acnClose, &QAction::triggered, this, &QDialog::reject);
    FGrid->ShowCurrent();
    SetControlHints(this);
}

void FormVorelListOrdered::addOrInsert(bool insert)
{
    // Insert needs a current record to refer to, so on an empty list it does nothing; Add goes on.
    if (insert && FEditor.List().IsEmpty())
        return;
    // Declared outside the loop, so a refused row comes back to the dialog as typed. Cancel makes
    // RunRowDialog() return false and ends the loop without a change.
    OrderedListEditor::TRow row;
    while (RunRowDialog(row)) {
        if (insert ? FEditor.Insert(row) : FEditor.Add(row))
            break;
    }
}

void FormVorelListOrdered::editRow()
{
    if (FEditor.List().IsEmpty())
        return;
    // A copy of the current record, read once. The dialog changes only this copy until Edit()
    // accepts it, and a retry starts from the typed values, not from the stored ones.
    OrderedListEditor::TRow row = FEditor.CurrentRow();
    while (RunRowDialog(row)) {
        if (FEditor.Edit(row))
            break;
    }
}
