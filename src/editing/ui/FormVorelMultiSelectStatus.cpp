/*
 * Lets the user tick statuses, grouped in a tree, for one record or for several. Showing the
 * dialog starts a timer that loads the groups and statuses, ticks those linked to the record in
 * FID and then fills the tree. The ticks are kept in the CHECKED field of tabStatusList, with 1
 * for ticked, 0 for unticked and null for undecided, and the tree just displays them. When
 * FListType is 1 the user can return a tick to null. That takes the mouse filter, tickChanged and
 * a second timer working together.
 */
#include "editing/ui/FormVorelMultiSelectStatus.h"

#include "database/FDConnection.h"
#include "framework/DataModuleTarnel.h"
#include "framework/SkinHelpers.h"
#include "framework/TarnResourceString.h"
#include "framework/TarnTypes.h"
#include "framework/UserPrompt.h"
#include "framework/ui/ControlPasses.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Holds a status's row number in tabStatusList. Group rows do not have it, which is how rowOfItem
// tells them apart.
constexpr int RowRole = Qt::UserRole;

}

TfrmVorelMultiSelectStatus::TfrmVorelMultiSelectStatus(TFDConnection &connection, QWidget *parent)
    : QDialog(parent), FConnection(connection)
{
    setObjectName(QStringLiteral("frmVorelMultiSelectStatus"));
    setWindowTitle(tr("Statuses"));
    auto *layout = new QVBoxLayout(this);
    auto *box = new QGroupBox(tr("Select Status"), this);
    auto *boxLayout = new QVBoxLayout(box);
    dbgStatus = new QTreeWidget(box);
    dbgStatus->setObjectName(QStringLiteral("dbgStatus"));
    dbgStatus->setColumnCount(3);
    dbgStatus->setHeaderLabels({ResString(rsChecked), tr("Name"), tr("Color")});
    dbgStatus->header()->setStretchLastSection(false);
    // The tick and the colour take what they need; the names have the rest.
    dbgStatus->header()->setSectionResizeMode(CheckedColumn, QHeaderView::ResizeToContents);
    dbgStatus->header()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    dbgStatus->header()->setSectionResizeMode(ColorColumn, QHeaderView::ResizeToContents);
    // Double clicks are used to change ticks, so they must not fold a group as well.
    dbgStatus->setExpandsOnDoubleClick(false);
    const Qt::ScrollBarPolicy policy =
        GetScrollbarMode(-1) == TScrollbarMode::Touch ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
    dbgStatus->setVerticalScrollBarPolicy(policy);
    boxLayout->addWidget(dbgStatus);
    layout->addWidget(box, 1);

    panRemove = new QWidget(this);
    panRemove->setObjectName(QStringLiteral("panRemove"));
    auto *removeLayout = new QHBoxLayout(panRemove);
    removeLayout->setContentsMargins(0, 0, 0, 0);
    chkRemoveStatus = new QCheckBox(tr("Remove Existing Statuses"), panRemove);
    chkRemoveStatus->setObjectName(QStringLiteral("chkRemoveStatus"));
    removeLayout->addWidget(chkRemoveStatus);
    layout->addWidget(panRemove);

    btnSaveExit = new QPushButton(ResString(rsSaveAndClose), this); // "&&" shows one ampersand
    btnSaveExit->setObjectName(QStringLiteral("btnSaveExit"));
    btnCancel = new QPushButton(ResString(rsCancel), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSaveExit);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    // Saving here means accepting the dialog: the ticks are left in tabStatusList and nothing is
    // written to the database at this point.
    connect(btnSaveExit, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Both timers fire once, about a millisecond after being started, so their work runs from the
    // event loop and not inside the event that started them.
    for (QTimer *timer : {&tmrFormShow, &tmrStatusListCheck}) {
        timer->setInterval(1);
        timer->setSingleShot(true);
    }
    connect(&tmrFormShow, &QTimer::timeout, this, &TfrmVorelMultiSelectStatus::formShowTimer);
    connect(&tmrStatusListCheck, &QTimer::timeout, this, &TfrmVorelMultiSelectStatus::statusListCheckTimer);
    connect(dbgStatus, &QTreeWidget::itemChanged, this, &TfrmVorelMultiSelectStatus::tickChanged);
    // Mouse events of an item view go to its viewport, so a filter on the tree itself would not
    // see them.
    dbgStatus->viewport()->installEventFilter(this);
}

// Starts the loading instead of doing it here, so the show event can finish first. Showing the
// dialog again loads the lists again.
void TfrmVorelMultiSelectStatus::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    SetControlHints(this);
    tmrFormShow.stop();
    tmrFormShow.start();
}

void TfrmVorelMultiSelectStatus::formShowTimer()
{
    tmrFormShow.stop();
    // Removing existing statuses is offered when FID is blank, the case in which no links are
    // looked up and ticked.
    panRemove->setVisible(FID.trimmed().isEmpty());
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Restores the cursor on every way out of the block. If loading throws, this happens
        // before the handler shows the error, so the message does not appear under a wait cursor.
        const auto cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        // The order matters: loading replaces the rows, ticking changes them, and fillGrid reads
        // the ticks as they stand at that moment.
        loadLists();
        if (!FID.trimmed().isEmpty())
            TickLinkedStatuses();
        fillGrid();
    } catch (const EError &error) {
        UserPrompt::current().showError(error.message());
    }
}

// Opens both sets afresh. Each is closed first, because the method runs again when the dialog is
// shown again.
void TfrmVorelMultiSelectStatus::loadLists()
{
    const auto open = [this](CachedDataSet &set, const QString &sql) {
        set.Close();
        set.SetUpdateTable(QStringLiteral("VRL_STATUS"));
        set.SetKeyField(QStringLiteral("ID"));
        set.SetConnection(&FConnection);
        set.SetSQL(sql);
        set.Open();
    };
    // Takes only groups that have at least one status, so an empty group does not appear in the
    // tree.
    open(tabStatusGroup,
         QStringLiteral("SELECT   STAT.* FROM   VRL_STATUS AS STAT WHERE   (STAT.IS_GROUP = 1) AND   (STAT.ID IN (SELECT "
                        "GROUP_ID FROM VRL_STATUS WHERE (IS_GROUP = 0) GROUP BY VRL_STATUS.GROUP_ID)) ORDER BY   STAT.POS "));
    open(tabStatusList, QStringLiteral("SELECT   STAT.* FROM   VRL_STATUS AS STAT WHERE   (STAT.IS_GROUP = 0)ORDER BY   "
                                       "STAT.GROUP_ID, STAT.POS, STAT.ID "));
}

// Makes the ticks match the links stored for the record in FID. It needs tabStatusList to be open
// already.
void TfrmVorelMultiSelectStatus::TickLinkedStatuses()
{
    QSqlQuery query(FConnection.Db());
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT   STA_ID FROM   VRL_COL_STA_LINK WHERE   (COL_ID = ?)"));
    query.addBindValue(FID.trimmed().toLongLong());
    if (!query.exec())
        throw EError(SqlErrorText(query.lastError()));
    QList<qint64> linked;
    while (query.next())
        linked << query.value(0).toLongLong();
    const int id = tabStatusList.FieldIndex(QStringLiteral("ID"));
    for (int row = 0; row < tabStatusList.RecordCount(); ++row) {
        bool number = false;
        const int value = checkedAt(row).toInt(&number);
        // Clears a tick that the loaded row brought along before the links are applied: a row with
        // 1 and no link ends at 0, and one with a link ends at 1. A null stays null unless the
        // status is linked.
        if (number && value != 0)
            setChecked(row, 0);
        if (linked.contains(tabStatusList.ValueAt(row, id).toLongLong()))
            setChecked(row, 1);
    }
}

QVariant TfrmVorelMultiSelectStatus::checkedAt(int row) const
{
    return tabStatusList.ValueAt(row, tabStatusList.FieldIndex(QStringLiteral("CHECKED")));
}

void TfrmVorelMultiSelectStatus::setChecked(int row, const QVariant &value)
{
    // The ticks live in memory only: the rows are never applied.
    tabStatusList.SetFetchedValue(row, tabStatusList.FieldIndex(QStringLiteral("CHECKED")), value);
}

void TfrmVorelMultiSelectStatus::showTick(QTreeWidgetItem *item, const QVariant &value)
{
    // Setting the check state emits itemChanged. Unblocked, tickChanged would write the state back
    // as 0 or 1, losing a null, and start the timer again.
    const QSignalBlocker quiet(dbgStatus);
    Qt::CheckState state = Qt::Unchecked;
    // Null shows as partial when FNullUndetermined is set and as unticked otherwise. Of the other
    // values just 1 counts as ticked; a 2, for instance, shows unticked.
    if (value.isNull())
        state = FNullUndetermined ? Qt::PartiallyChecked : Qt::Unchecked;
    else if (value.toInt() == 1)
        state = Qt::Checked;
    item->setCheckState(CheckedColumn, state);
}

void TfrmVorelMultiSelectStatus::fillGrid()
{
    const QSignalBlocker quiet(dbgStatus);
    dbgStatus->clear();
    // Finds a group's tree row by its ID, so that the statuses can be attached in one pass over
    // their list.
    QHash<qint64, QTreeWidgetItem *> groups;
    const int groupId = tabStatusGroup.FieldIndex(QStringLiteral("ID"));
    const int groupName = tabStatusGroup.FieldIndex(QStringLiteral("NAME"));
    for (int row = 0; row < tabStatusGroup.RecordCount(); ++row) {
        auto *item = new QTreeWidgetItem(dbgStatus);
        item->setText(NameColumn, tabStatusGroup.ValueAt(row, groupName).toString());
        groups.insert(tabStatusGroup.ValueAt(row, groupId).toLongLong(), item);
    }
    const int group = tabStatusList.FieldIndex(QStringLiteral("GROUP_ID"));
    const int name = tabStatusList.FieldIndex(QStringLiteral("NAME"));
    const int color = tabStatusList.FieldIndex(QStringLiteral("COLOR_INDEX"));
    for (int row = 0; row < tabStatusList.RecordCount(); ++row) {
        // A status whose group is not in the tree is left out, and so cannot be ticked by the
        // user.
        QTreeWidgetItem *parent = groups.value(tabStatusList.ValueAt(row, group).toLongLong());
        if (!parent)
            continue;
        auto *item = new QTreeWidgetItem(parent);
        // The row number stays valid while the list is not loaded again; loadLists therefore has
        // to be followed by fillGrid.
        item->setData(0, RowRole, row);
        // The item is checkable but not user-tristate, so Qt's own click turns partial or unticked
        // into ticked, and ticked into unticked. The partial state is set by showTick alone.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setText(NameColumn, tabStatusList.ValueAt(row, name).toString());
        // A null colour becomes -1 and gets no icon. Converting it directly would give 0, which is
        // a colour index of its own.
        const int colorIndex = tabStatusList.ValueAt(row, color).isNull() ? -1 : tabStatusList.ValueAt(row, color).toInt();
        if (colorIndex >= 0 && DMTarnel)
            item->setIcon(ColorColumn, DMTarnel->ImageListStatusCustomColors.Icon(colorIndex));
        showTick(item, checkedAt(row));
    }
    dbgStatus->expandAll();
}

// Gives -1 for a null item and for a group row, so callers need just one test to skip both.
int TfrmVorelMultiSelectStatus::rowOfItem(const QTreeWidgetItem *item) const
{
    const QVariant row = item ? item->data(0, RowRole) : QVariant();
    return row.isValid() ? row.toInt() : -1;
}

// Searches the two levels of the tree for the status with this row number; null if it was left out
// of the tree.
QTreeWidgetItem *TfrmVorelMultiSelectStatus::itemOfRow(int row) const
{
    for (int g = 0; g < dbgStatus->topLevelItemCount(); ++g) {
        QTreeWidgetItem *group = dbgStatus->topLevelItem(g);
        for (int i = 0; i < group->childCount(); ++i)
            if (rowOfItem(group->child(i)) == row)
                return group->child(i);
    }
    return nullptr;
}

// Watches presses and double clicks in the tree. A double click on a status name changes its tick
// and is consumed; a press on a tick is only noted and then passed on, so the view still handles
// it.
bool TfrmVorelMultiSelectStatus::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != dbgStatus->viewport())
        return QDialog::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick)
        return QDialog::eventFilter(watched, event);
    const QPoint point = static_cast<QMouseEvent *>(event)->position().toPoint();
    const QModelIndex index = dbgStatus->indexAt(point);
    QTreeWidgetItem *item = dbgStatus->itemFromIndex(index);
    if (type == QEvent::MouseButtonDblClick && index.column() == NameColumn && rowOfItem(item) >= 0) {
        nameDoubleClicked(item, NameColumn);
        return true;
    }
    if (type == QEvent::MouseButtonPress) {
        const int row = rowOfItem(item);
        // The state before the check box changes it.
        if (row >= 0 && index.column() == CheckedColumn) {
            const QVariant value = checkedAt(row);
            // Remembered for statusListCheckTimer, with -1 for null. By the time tickChanged runs,
            // the old value can no longer be read from the item.
            FOldStatus = value.isNull() ? -1 : value.toInt();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmVorelMultiSelectStatus::tickChanged(QTreeWidgetItem *item, int column)
{
    const int row = rowOfItem(item);
    // itemChanged reports changes to other columns and to group rows too; these carry no tick.
    if (row < 0 || column != CheckedColumn)
        return;
    setChecked(row, item->checkState(CheckedColumn) == Qt::Checked ? 1 : 0);
    showTick(item, checkedAt(row));
    // Leaves the row for the timer, which decides whether this tick should become null instead.
    // Restarting the timer makes a quick series of changes end in one run.
    FChangedRow = row;
    tmrStatusListCheck.stop();
    tmrStatusListCheck.start();
}

// Completes the cycle of three states for mouse clicks. With FListType 1, a click on null gives 1
// and the next gives 0, both kept. A third click starts from 0, so FOldStatus is 0; Qt ticks the
// box, tickChanged stores 1, and this method replaces it with null.
void TfrmVorelMultiSelectStatus::statusListCheckTimer()
{
    tmrStatusListCheck.stop();
    // Several records: after "unticked" comes "leave as it is".
    if (FListType == 1 && FOldStatus == 0 && FChangedRow >= 0) {
        setChecked(FChangedRow, QVariant());
        // The item is looked up again by row number, because just the number was kept between the
        // click and the timer.
        if (QTreeWidgetItem *item = itemOfRow(FChangedRow))
            showTick(item, QVariant());
        // Forgets the old state, so a later tick made from the keyboard, which records no press,
        // is not turned into null because of this click.
        FOldStatus = -1;
    }
}

// Steps the tick in one go, without the timer. With FListType 1 it goes from null to 1, from 1 to
// 0 and from 0 to null; otherwise 1 becomes 0, and 0 or null becomes 1.
void TfrmVorelMultiSelectStatus::nameDoubleClicked(QTreeWidgetItem *item, int column)
{
    const int row = rowOfItem(item);
    if (row < 0 || column != NameColumn)
        return;
    const QVariant value = checkedAt(row);
    QVariant next;
    if (FListType == 1)
        next = value.isNull() ? QVariant(1) : value.toInt() == 1 ? QVariant(0) : QVariant();
    else
        next = !value.isNull() && value.toInt() == 1 ? 0 : 1;
    // Store first, then display. showTick blocks the tree's signals, so tickChanged does not run
    // and a null stored here is kept.
    setChecked(row, next);
    showTick(item, next);
}
