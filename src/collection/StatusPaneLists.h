#pragma once

#include "database/CachedDataSet.h"

#include <QList>
#include <QString>

#include <functional>

class TFDConnection;

// The status groups and statuses of the detail pane's status grid, with an
// in-memory CHECKED column for the ticks of the current record. New groups
// and statuses are appended here (POS after the last one, a fresh GUID,
// SYNC 1) and written by the caller's apply step.
class StatusPaneLists {
public:
    explicit StatusPaneLists(TFDConnection &connection);

    CachedDataSet tabStatusGroup{QStringLiteral("tabStatusGroup")};
    CachedDataSet tabStatusList{QStringLiteral("tabStatusList")};

    // Opens both lists when closed; with force they are read again.
    void Open(bool force = false);
    void Close();

    // The apply step: writes the given lists' cached rows, true when saved.
    using ApplyStep = std::function<bool(const QList<CachedDataSet *> &)>;

    // A status at the end of its group; a group after the last group.
    bool AddStatus(const QString &name, qint64 groupId, int colorIndex, const ApplyStep &apply);
    bool AddGroup(const QString &name, const ApplyStep &apply);

    // The next POS among the statuses of a group / among the groups.
    int NextStatusPos(qint64 groupId) const;
    int NextGroupPos() const;

private:
    void prepare(CachedDataSet &set, int isGroup, const QString &order);
    TFDConnection &FConnection;
};
