#pragma once

#include "collection/RenamedFieldCaptions.h"

#include <QList>
#include <QString>

// The record fields the filter builder offers, in the order the dialog lists
// them, each with the SQL expression its conditions compare and the kind of
// value it takes.
enum class FilterBuilderKind { Text, Number, Date, Check };

struct FilterBuilderField {
    QString key;          // stable name stored in the saved criteria
    QString caption;      // translated, or the user's name of a renamable field
    QString expression;   // SQL over VRL_COLLECTION COL
    FilterBuilderKind kind = FilterBuilderKind::Text;
};

QList<FilterBuilderField> FilterBuilderFields(const RenamedFieldCaptions &renames);

// The field of a key in the list, or nullptr.
const FilterBuilderField *FindFilterBuilderField(const QList<FilterBuilderField> &fields, const QString &key);
