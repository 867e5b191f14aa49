#pragma once

#include <QString>
#include <QVector>

class CachedDataSet;
class TDMVorelList;

// One row of the browser's details pane: a record field under its category.
struct CollectionDetailRow {
    // Plain: the editor follows the field's type (text, whole number, date).
    enum Kind { Plain, Check, Country, List, Memo };
    const char *category;
    const char *caption;
    const char *field;
    Kind kind;
    // Sums, automatic numbers and record dates are never edited in place.
    bool editable;
};

// The rows in their order; captions and categories are English sources of
// the "TfrmVorelCollection" context.
const QVector<CollectionDetailRow> &CollectionDetailRows();

// The row's caption in the current language, or the user's own name of a
// renamable field when that is set.
QString CollectionDetailCaption(const CollectionDetailRow &row);
QString CollectionDetailCategory(const char *category);

// The pick list of a List row (nullptr for others), opened first when closed.
CachedDataSet *CollectionDetailPickList(TDMVorelList &lists, const QString &field);
