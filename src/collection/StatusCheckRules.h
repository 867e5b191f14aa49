#pragma once

#include <QString>
#include <QVector>

// The check rules that keep "all" and the single rows of the status tree and
// of the "View by" list consistent after one tick changed. Each works on the
// rows' ticks alone and tells whether the records must be reloaded.

struct StatusTickRow {
    qint64 id = 0;     // -1 "all", -2 "undefined", else a status ID
    bool checked = false;
};

// `changedId` is the row whose tick the user changed (its new tick is in rows).
bool ApplyStatusCheckRules(QVector<StatusTickRow> &rows, qint64 changedId);

struct ViewByTickRow {
    QString id;        // the "all" row carries allId
    bool checked = false;
};

bool ApplyViewByCheckRules(QVector<ViewByTickRow> &rows, const QString &changedId, const QString &allId);
