#pragma once

#include <QString>
#include <QStringList>

class TFDConnection;
class TFDScript;

// The rules the settings dialog follows, apart from its controls.

// The nine money display formats offered for a currency text, in their
// fixed order.
QStringList DisplayFormatsFor(const QString &currency);

// The ribbon style of a skin: 0 for an "Office" "2007" skin, 1 for "2010",
// 2 for "2013", 3 for "2016", 1 for a skin that is not an Office one.
int SkinStyleOf(const QString &skinName);

// The words of `list` missing from `stored` (removed) and those of `stored`
// missing from `list` (added), compared without regard to case.
struct TOmitWordChanges {
    QStringList Added;
    QStringList Removed;
    bool IsEmpty() const { return Added.isEmpty() && Removed.isEmpty(); }
};
TOmitWordChanges DiffOmitWords(const QStringList &list, const QStringList &stored);

// The script statements that bring the records' NAME_SORT and SERIES_SORT
// in line with the changes: an added word cuts itself and the blank after it
// off names that have more than blanks after it (the rest trimmed, as
// GetSortName does); a removed word puts back the full text of names that
// start with it. Added words come first.
QStringList OmitWordStatements(const TOmitWordChanges &changes);

// Runs those statements as one script on the script runner's connection and
// commits; raises EError naming the first failing statement.
void ApplyOmitWordChanges(TFDScript &script, const TOmitWordChanges &changes);
