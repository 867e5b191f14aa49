#pragma once

#include "database/CachedDataSet.h"
#include "editing/OrderedList.h"

#include <QList>
#include <QString>
#include <QVariant>

class TDMVorelon;

// The work of "Edit Statuses": its own copies of the status groups and the
// statuses, every change collected in them until Save writes them together
// with the removal of the deleted statuses' record links, in one
// transaction. The groups and the statuses of each group keep POS 1 to n.
// Built-in statuses can be neither edited nor deleted, nor the group that
// holds them.
class StatusListEditor {
public:
    StatusListEditor(const QString &formName, TDMVorelon &vorelon);
    ~StatusListEditor();

    // Groups in POS order; statuses by group, then POS.
    CachedDataSet &Groups() { return FGroups; }
    CachedDataSet &Statuses() { return FStatuses; }

    struct TStatusRow {
        QVariant Id;
        QString Name;
        int ColorIndex = -1;
    };
    // The statuses of a group in POS order, for the grid.
    QList<TStatusRow> StatusesOf(const QVariant &groupId) const;

    // Makes the group (and its first status) or the status (and its group)
    // current; false when the ID is not in the lists.
    bool SelectGroup(const QVariant &groupId);
    bool SelectStatus(const QVariant &statusId);
    QVariant CurrentGroupId() const;
    // Null when the current group has no status.
    QVariant CurrentStatusId() const;
    QString CurrentGroupName() const;
    QString CurrentStatusName() const;
    int CurrentStatusColor() const;

    // Appends a group after the last one.
    void AddGroup(const QString &name);
    // Appends a status to the groups' current row (the status dialog moves it).
    void AddStatus(const QString &name, int colorIndex);
    // Inserts before the current status of the current group; false without one.
    bool InsertStatus(const QString &name, int colorIndex);
    void RenameGroup(const QString &name);
    // Shows the refusal for a built-in status and returns false.
    bool CanEditStatus() const;
    void EditStatus(const QString &name, int colorIndex);
    // Each asks first; refusals are information boxes. True when it deleted.
    bool DeleteGroup();
    bool DeleteStatus();
    // The group list, or the statuses of the current status's group.
    bool MoveGroup(OrderedList::TMoveMode mode);
    bool MoveStatus(OrderedList::TMoveMode mode);

    // Writes everything in one transaction of the main connection. A failure
    // rolls back, shows the error and keeps every change for another try.
    // After a save, with FbCheckCustomStatus set and no status coloured when
    // the editor opened, the first colour given asks whether the browser
    // should show the custom status column (FbShowStatusCustomFields).
    bool Save();

    bool FbCheckCustomStatus = false;
    bool FbShowStatusCustomFields = false;

private:
    bool statusIsSystem() const;
    bool groupHoldsSystemStatus(const QVariant &groupId) const;
    bool anyColoured(bool skipSystem) const;
    void filterToGroup(const QVariant &groupId);
    void unfilter();
    void deleteLinks();

    QString FFormName;
    TDMVorelon &FVorelon;
    CachedDataSet FGroups{QStringLiteral("tabStatusGroup")};
    CachedDataSet FStatuses{QStringLiteral("tabStatusList")};
    QVariantList FDeleteIDs;
    bool FbColorsSet = false;
};
