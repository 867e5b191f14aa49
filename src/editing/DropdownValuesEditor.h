#pragma once

#include "database/CachedDataSet.h"

#include <QString>

class TDMVorelon;

// The work of the drop-down values editor: the distinct values of one free
// text column of the records, read on the second connection, and the rename
// or removal of one value in every record at once, each committed on its
// own. Matching is the column's own (case-insensitive); SYNC and the edit
// stamps stay untouched.
class DropdownValuesEditor {
public:
    explicit DropdownValuesEditor(TDMVorelon &vorelon);

    // The column of a field choice 1 to 16; empty for any other.
    static QString GetSelectedColumn(int item);

    // Reads the values of the chosen field; closes the list for a choice
    // without a column.
    void SelectField(int item);

    enum class TResult { Unchanged, Saved, Failed };
    // Renames the current value to the trimmed text in every record; a
    // text equal to it (case and all) changes nothing. An empty text is the
    // caller's to treat as a removal. A refused statement is rolled back and
    // its error shown; the list stays as it was.
    TResult Rename(const QString &newValue);
    // Blanks the current value in every record (asked first).
    TResult Remove();

    // Before the dialog goes: the second connection is reopened after a
    // change, so that its later readers see fresh data.
    void Close();

    CachedDataSet tabFieldValues{QStringLiteral("tabFieldValues")};
    // True once any statement was committed.
    bool FbDataSetRefresh = false;

private:
    bool run(const QString &newValue, const QString &sortValue);

    TDMVorelon &FVorelon;
    QString FColumn;
};
