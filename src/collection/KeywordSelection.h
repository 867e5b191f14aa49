#pragma once

#include "database/CachedDataSet.h"

#include <QList>
#include <QString>
#include <QStringList>

class TFDConnection;

// What the keyword dialog leaves to its caller after OK. List type 0: Ticked
// are the record's keywords. List type 1: Ticked are added to and Cleared
// removed from every record; RemoveExisting drops the records' links first.
struct TKeywordChoice {
    QList<qint64> Ticked;
    QList<qint64> Cleared;
    bool RemoveExisting = false;
};

// The keyword list of the keyword dialog: every keyword with a tick state
// (1 ticked or add, 0 cleared or remove, -1 keep, list type 1 only), the
// passed keywords first in the caller's order. Nothing is ever written.
class TKeywordSelection {
public:
    // keyStringListID: the IDs (as text) ticked at the start, or null.
    TKeywordSelection(TFDConnection &connection, const QStringList *keyStringListID, int listType);

    // Reads all keywords and ticks the passed ones. Raises EError on failure.
    void LoadKeywords();

    int Selected(int row) const; // -1 for NULL
    void SetSelected(int row, int value);
    // The double click: list type 0 toggles; list type 1 goes keep, add, remove, keep.
    void CycleSelected(int row);
    // The mouse went down on a tick.
    void RememberOldStatus(int row) { FOldStatus = Selected(row); }
    // A tick change settled: a click on a remove tick of list type 1 leads to keep.
    void TickChangeSettled();

    // Shows the keywords whose name contains the text, and every ticked one;
    // an empty text shows all.
    void SetNameFilter(const QString &text);

    // The ticked names joined by ", " in list order.
    QString SelectedNames() const;
    // All rows, whatever the filter shows.
    TKeywordChoice Choice();

    int ListType() const { return FListType; }
    int OldStatus() const { return FOldStatus; }

    CachedDataSet tabKeywords{QStringLiteral("tabKeywords")};

private:
    TFDConnection &FConnection;
    QStringList FKeyStringListID;
    int FListType;
    int FOldStatus = -1;
};
