#pragma once

#include <QString>
#include <QStringList>

// What the browser hands "Find And Replace": the three record counts its
// scopes show, its current WHERE over COL and the IDs of the records
// selected in its view.
struct FindAndReplaceHandOver {
    qint64 FiAllItems = 0;
    qint64 FiMainFormItems = 0;
    qint64 FiSelectedItems = 0;
    QString FsMainFormFilter;
    QStringList FstRecSelectedIDs;
};
