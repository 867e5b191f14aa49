#pragma once

#include <QString>
#include <QVariant>

// One value of a check list: the full description the filters match on, the
// short one shown in the closed combo, the tick and a value of the owner's
// (a status ID, say).
struct CheckListItem {
    QString description;
    QString shortDescription;
    bool checked = false;
    QVariant tag;
    bool operator==(const CheckListItem &) const = default;
};

// A value of 14 or more characters shows as its first 10 (trimmed) and "...".
inline QString ShortCheckListDescription(const QString &value)
{
    if (value.size() < 14)
        return value;
    return value.left(10).trimmed() + QStringLiteral("...");
}
