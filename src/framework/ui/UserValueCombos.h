#pragma once

#include <QComboBox>
#include <QStandardItemModel>

// A combo that lists the user's own values (lookup lists, names of files,
// profiles or devices) keeps them as they are on a language switch, even a
// value that reads like a program text.
inline constexpr char UserValuesProperty[] = "listsUserValues";

inline void MarkUserValues(QComboBox *combo)
{
    combo->setProperty(UserValuesProperty, true);
}

// Whether the combo's items are texts the program gave: not typed in, not
// rows of a database model, not marked as the user's values.
inline bool ListsProgramTexts(const QComboBox *combo)
{
    return !combo->isEditable() && qobject_cast<const QStandardItemModel *>(combo->model())
           && !combo->property(UserValuesProperty).toBool();
}
