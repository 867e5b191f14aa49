#pragma once

#include <QList>
#include <QString>
#include <QVector>

class TFDConnection;

// The status tree of the quick filter: the groups and statuses that records
// use, with their record counts, and the pseudo group "System" holding "all"
// and "undefined". Built anew from the database, never written back.

struct StatusTreeGroup {
    qint64 id = 0;
    QString name;
    int pos = 0;
};

struct StatusTreeStatus {
    qint64 id = 0;
    QString name;
    qint64 groupId = 0;
    int pos = 0;
    int colorIndex = -1;
    bool checked = false;
    qint64 recCount = 0;
    QString nameShow;
};

struct StatusTreeData {
    QVector<StatusTreeGroup> groups;      // by POS, "System" first
    QVector<StatusTreeStatus> statuses;   // by group, then POS
};

// The queries of the groups in use and of the statuses in use with their
// counts; language 11 (Arabic) shows "name ... count", others "name (count)".
QString StatusTreeGroupStatement();
QString StatusTreeStatusStatement(int language);

// Adds "System" (ID 0, POS 0) to the groups and "all" (ID -1, ticked) and
// "undefined" (ID -2) to its statuses.
void AddStatusTreePseudoRows(StatusTreeData &tree, const QString &systemText, const QString &allText,
                             const QString &undefinedText);

// The ticked IDs to carry over a rebuild: every ticked row except "all".
QList<qint64> RememberStatusTicks(const StatusTreeData &tree);

// Ticks the remembered IDs found again and then unticks "all". False when
// IDs were remembered and none of them exists any more ("all" stays ticked).
bool RestoreStatusTicks(StatusTreeData &tree, const QList<qint64> &remembered);

// The ticked IDs as the WHERE builder takes them ("all" included).
QList<qint64> TickedStatusIds(const StatusTreeData &tree);

// Runs both queries on the connection and adds the pseudo rows with the
// current language's texts. Raises EError on a database failure.
StatusTreeData LoadStatusTree(TFDConnection &connection, int language);
