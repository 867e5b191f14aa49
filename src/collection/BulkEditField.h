#pragma once

#include <QList>
#include <QString>

// One ticked field of a bulk editor as the browser reads it after OK: the
// field code, the column GetFieldName names and the GetEditValue text
// (dates "yyyy-mm-dd", numbers with "." and no grouping).
struct BulkEditField {
    int code = 0;
    QString column;
    QString value;
};

using BulkEditFields = QList<BulkEditField>;
