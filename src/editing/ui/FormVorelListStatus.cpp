/*
 * Shows status groups and their statuses as a two-level tree and turns the user's actions into
 * calls on FEditor, which holds the data. Selecting a tree row makes it the editor's current group
 * or status, and the actions then work on that current row. After a change the tree is thrown away
 * and rebuilt from the editor, which also decides the row to select. FRebuilding keeps the
 * selection signals of a rebuild from reaching the editor. The changes stay in the editor until
 * saveAndClose asks it to save.
 */
#include "editing/ui/FormVorelListStatus.h"

#include "editing/ui/FormVorelListStatusAddGroup.h"
#include "editing/ui/FormVorelListStatusAddStatus.h"
#include "framework/SkinHelpers.h"
#include "framework/TarnResourceString.h"
#include "framework/ui/ControlPasses.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {

constexpr int IdRole = Qt::UserRole;
// True on group rows and false on status rows. The placeholder of an empty group has neither role
// set, so it reads as "not a group" with a null ID.
constexpr int GroupRole = Qt::UserRole + 1;

}

TfrmVorelListStatus::TfrmVorelListStatus(TDMVorelon &vorelon, QWidget *parent)
    : QDialog(parent), FEditor(QStringLiteral("frmVorelListStatus"), vorelon)
{
    setObjectName(QStringLiteral("frmVorelListStatus"));
    setWindowTitle(tr("Edit Statuses"));
    auto *layout = new QHBoxLayout(this);
    dbgStatus = new QTreeWidget(this);
    dbgStatus->setObjectName(QStringLiteral("dbgStatus"));
    dbgStatus->setHeaderHidden(true);
    dbgStatus->setColumnCount(1);
    dbgStatus->setContextMenuPolicy(Qt::CustomContextMenu);
    // In touch mode the scroll bar stays hidden; otherwise it appears when the rows do not fit.
    dbgStatus->setVerticalScrollBarPolicy(GetScrollbarMode(-1) == TScrollbarMode::Touch ? Qt::ScrollBarAlwaysOff
                                                                                         : Qt::ScrollBarAsNeeded);
    layout->addWidget(dbgStatus, 1);

    auto *buttons = new QVBoxLayout;
    layout->addLayout(buttons);
    // Makes an action of the dialog and, if asked, a text button for it in the right column. The
    // buttons appear in the order of the calls below, so moving a call moves its button.
    const auto action = [this, buttons](const char *name, const QString &caption, bool button) {
        auto *made = new QAction(caption, this);
        made->setObjectName(QLatin1String(name));
        addAction(made);
        if (button) {
            auto *tool = new QToolButton(this);
            // The three-letter prefix is swapped: "acnAddStatus" gives a button named
            // "btnAddStatus".
            tool->setObjectName(QStringLiteral("btn") + QLatin1String(name).mid(3));
            tool->setDefaultAction(made);
            tool->setToolButtonStyle(Qt::ToolButtonTextOnly);
            tool->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            buttons->addWidget(tool);
        }
        return made;
    };
    acnAddStatus = action("acnAddStatus", ResString(rsAddStatus), true);
    acnAddGroup = action("acnAddGroup", ResString(rsAddGroup), true);
    // Inserting has no button; it is offered in the context menu of a status row.
    acnInsertStatus = action("acnInsertStatus", ResString(rsInsertStatus), false);
    acnEdit = action("acnEdit", tr("Edit"), true);
    acnDelete = action("acnDelete", tr("Delete"), true);
    buttons->addSpacing(12);
    acnMoveFirst = action("acnMoveFirst", tr("Move to First"), true);
    acnMoveUp = action("acnMoveUp", tr("Move Up"), true);
    acnMoveDown = action("acnMoveDown", tr("Move Down"), true);
    acnMoveLast = action("acnMoveLast", tr("Move Field to Last"), true);
    acnMoveLast->setToolTip(tr("Move to Last"));
    buttons->addStretch();
    btnSave = new QPushButton(ResString(rsSaveAndClose), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnCancel = new QPushButton(ResString(rsCancel), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);
    resize(520, 480);

    connect(acnAddGroup, &QAction::triggered, this, &TfrmVorelListStatus::addGroup);
    connect(acnAddStatus, &QAction::triggered, this, [this] { addOrInsertStatus(false); });
    connect(acnInsertStatus, &QAction::triggered, this, [this] { addOrInsertStatus(true); });
    connect(acnEdit, &QAction::triggered, this, &TfrmVorelListStatus::editCurrent);
    connect(acnDelete, &QAction::triggered, this, &TfrmVorelListStatus::deleteCurrent);
    connect(acnMoveFirst, &QAction::triggered, this, [this] { move(OrderedList::TMoveMode::First); });
    connect(acnMoveUp, &QAction::triggered, this, [this] { move(OrderedList::TMoveMode::Up); });
    connect(acnMoveDown, &QAction::triggered, this, [this] { move(OrderedList::TMoveMode::Down); });
    connect(acnMoveLast, &QAction::triggered, this, [this] { move(OrderedList::TMoveMode::Last); });
    connect(btnSave, &QPushButton::clicked, this, &TfrmVorelListStatus::saveAndClose);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(dbgStatus, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *item) { currentItemChanged(item); });
    connect(dbgStatus, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QTreeWidgetItem *item = dbgStatus->itemAt(at);
        // Group rows, the placeholder of an empty group and the blank area get no menu, since its
        // entries are meant for a status.
        if (!item || item->data(0, GroupRole).toBool() || item->data(0, IdRole).isNull())
            return;
        QMenu menu(this);
        menu.addActions({acnAddStatus, acnInsertStatus, acnEdit, acnDelete});
        // The position arrives in the coordinates of the viewport, so the viewport has to
        // translate it, not the tree widget around it.
        menu.exec(dbgStatus->viewport()->mapToGlobal(at));
    });
    // The first fill comes after the connections; FRebuilding keeps its selection change from
    // being sent back to the editor.
    rebuild(true);
    SetControlHints(this);
}

// Decides whether edit, delete and move act on a group or on a status. With no current row it
// answers true, so callers fall to the group branch.
bool TfrmVorelListStatus::groupLevel() const
{
    const QTreeWidgetItem *item = dbgStatus->currentItem();
    return !item || item->data(0, GroupRole).toBool();
}

// The grid shows the editor's lists; it is built anew after every change
// and shows the editor's current status (when asked and there is one) or
// its current group.
void TfrmVorelListStatus::rebuild(bool onStatus)
{
    // Clearing and filling the tree changes its current item. Without this flag,
    // currentItemChanged would select those passing rows in the editor and lose the position that
    // is restored at the end.
    FRebuilding = true;
    dbgStatus->clear();
    CachedDataSet &groups = FEditor.Groups();
    const int id = groups.FieldIndex(QStringLiteral("ID"));
    const int name = groups.FieldIndex(QStringLiteral("NAME"));
    for (int row = 0; row < groups.RecordCount(); ++row) {
        auto *group = new QTreeWidgetItem(dbgStatus, {groups.ValueAt(row, name).toString()});
        const QVariant groupId = groups.ValueAt(row, id);
        group->setData(0, IdRole, groupId);
        group->setData(0, GroupRole, true);
        QFont bold = group->font(0);
        bold.setBold(true);
        group->setFont(0, bold);
        const QList<StatusListEditor::TStatusRow> statuses = FEditor.StatusesOf(groupId);
        for (const StatusListEditor::TStatusRow &status : statuses) {
            auto *item = new QTreeWidgetItem(group, {status.Name});
            item->setData(0, IdRole, status.Id);
            item->setData(0, GroupRole, false);
            // A negative index means no colour, and the status gets no icon.
            if (status.ColorIndex >= 0)
                item->setIcon(0, TfrmVorelListStatusAddStatus::ColorIcon(status.ColorIndex));
        }
        if (statuses.isEmpty()) {
            auto *empty = new QTreeWidgetItem(group, {tr("<No records in this group>")});
            // Without flags the placeholder can be neither selected nor enabled, so a click on it
            // does not make it the current row.
            empty->setFlags(Qt::NoItemFlags);
        }
    }
    dbgStatus->expandAll();
    const QVariant status = FEditor.CurrentStatusId();
    const QVariant group = FEditor.CurrentGroupId();
    // A wanted status falls back to its group when the editor has none. For example, rebuild(true)
    // with a null status ID looks for the current group's row.
    const bool wantGroup = !onStatus || status.isNull();
    const QVariant wanted = wantGroup ? group : status;
    for (QTreeWidgetItemIterator it(dbgStatus); *it; ++it) {
        // The level is compared along with the ID, so a status row cannot be taken for the wanted
        // group, nor a group row for the wanted status. If nothing matches, no row is chosen here.
        if ((*it)->data(0, IdRole) == wanted && (*it)->data(0, GroupRole).toBool() == wantGroup) {
            dbgStatus->setCurrentItem(*it);
            break;
        }
    }
    FRebuilding = false;
}

void TfrmVorelListStatus::currentItemChanged(QTreeWidgetItem *item)
{
    // Ignores the signals of a rebuild and the null item that Qt sends when the tree has no
    // current row.
    if (FRebuilding || !item)
        return;
    const QVariant id = item->data(0, IdRole);
    if (item->data(0, GroupRole).toBool())
        FEditor.SelectGroup(id);
    else
        FEditor.SelectStatus(id);
}

// The grid's row becomes the editor's current row again after a dialog that
// may have moved the group list.
void TfrmVorelListStatus::selectCurrent()
{
    currentItemChanged(dbgStatus->currentItem());
}

void TfrmVorelListStatus::addGroup()
{
    TfrmVorelListStatusAddGroup dialog(this);
    dialog.setWindowTitle(ResString(rsAddGroup));
    dialog.labName->setText(ResString(rsGroupName));
    if (dialog.exec() != QDialog::Accepted)
        return;
    FEditor.AddGroup(dialog.Name());
    // Lands on a group row, which is the editor's current group after the addition.
    rebuild(false);
}

void TfrmVorelListStatus::addOrInsertStatus(bool insert)
{
    // Inserting needs a current status as its place, so on a group row without one nothing opens.
    if (insert && FEditor.CurrentStatusId().isNull())
        return;
    TfrmVorelListStatusAddStatus dialog(this);
    dialog.setWindowTitle(ResString(insert ? rsInsertStatus : rsAddStatus));
    dialog.labGroup->setText(ResString(insert ? rsInsertIntoGroup : rsAddToGroup));
    // The dialog works on the editor's own group list, not on a copy: choosing a group there moves
    // that list's current row.
    dialog.SetGroupList(&FEditor.Groups());
    // An insert goes to the place of the current status, so its group is shown but cannot be
    // changed.
    dialog.lcbGroup->setEnabled(!insert);
    if (dialog.exec() != QDialog::Accepted) {
        // The user may have chosen another group before cancelling, which moved the shared list.
        // Selecting the tree's row again brings the editor back in step with what is shown.
        selectCurrent();
        return;
    }
    // Neither call is given a group. The dialog's choice is left behind as the current row of the
    // shared group list.
    if (insert)
        FEditor.InsertStatus(dialog.Name(), dialog.ColorIndex());
    else
        FEditor.AddStatus(dialog.Name(), dialog.ColorIndex());
    rebuild(true);
}

// Edits the group or the status, depending on the current tree row. Both branches rebuild after
// Cancel too, which puts the selection back on the editor's current row.
void TfrmVorelListStatus::editCurrent()
{
    if (groupLevel()) {
        if (FEditor.CurrentGroupId().isNull())
            return;
        TfrmVorelListStatusAddGroup dialog(this);
        dialog.setWindowTitle(ResString(rsEditGroup));
        dialog.SetName(FEditor.CurrentGroupName());
        if (dialog.exec() == QDialog::Accepted)
            FEditor.RenameGroup(dialog.Name());
        rebuild(false);
        return;
    }
    if (!FEditor.CanEditStatus())
        return;
    TfrmVorelListStatusAddStatus dialog(this);
    dialog.setWindowTitle(ResString(rsEditStatus));
    dialog.SetGroupList(&FEditor.Groups());
    // The group is shown for information; editing changes the name and the colour.
    dialog.lcbGroup->setEnabled(false);
    dialog.SetName(FEditor.CurrentStatusName());
    dialog.SetColorIndex(FEditor.CurrentStatusColor());
    if (dialog.exec() == QDialog::Accepted)
        FEditor.EditStatus(dialog.Name(), dialog.ColorIndex());
    rebuild(true);
}

void TfrmVorelListStatus::deleteCurrent()
{
    const bool deleted = groupLevel() ? FEditor.DeleteGroup() : FEditor.DeleteStatus();
    // When the editor reports that nothing was deleted, the tree and its selection are left alone.
    if (!deleted)
        return;
    // Selects a group row even after deleting a status, since the deleted row can no longer be
    // selected.
    rebuild(false);
}

void TfrmVorelListStatus::move(OrderedList::TMoveMode mode)
{
    // Picks the kind of move and also the level to select afterwards, so the moved row stays the
    // current one and can be moved again at once.
    const bool onGroup = groupLevel();
    const bool moved = onGroup ? FEditor.MoveGroup(mode) : FEditor.MoveStatus(mode);
    if (moved)
        rebuild(!onGroup);
}

void TfrmVorelListStatus::saveAndClose()
{
    if (FEditor.Save())
        accept();
}
