#pragma once

#include "database/CachedDataSet.h"
#include "editing/OrderedList.h"

#include <QString>
#include <QVariant>

#include <memory>

class TDMVorelList;
class TDMVorelon;

// The work of the condition, gum-condition and quantity-kind editors: every
// add, insert, edit, delete and move is written at once in its own
// transaction. The condition lists are the shared ones of the lookup module;
// the quantity kinds have a list of their own, read at creation.
class OrderedListEditor {
public:
    enum class TKind { Condition, GumCondition, QuantityKind };

    // What a row dialog gives: a name for the condition lists; the letter
    // tick and the chosen condition and gum condition (their ID, null for
    // none) for quantity kinds.
    struct TRow {
        QString Name;
        bool Letter = false;
        QVariant ConditionId;
        QVariant GumConditionId;
    };

    OrderedListEditor(TKind kind, const QString &formName, TDMVorelon &vorelon, TDMVorelList &lists);
    ~OrderedListEditor();

    TKind Kind() const { return FKind; }
    CachedDataSet &List() { return *FList; }

    // The current row as its dialog is prefilled before an edit.
    TRow CurrentRow() const;

    // Each returns whether the change reached the database. A failed apply
    // shows the error and leaves list and database as they were, so the
    // caller can offer the typed row again.
    bool Add(const TRow &row);
    bool Insert(const TRow &row); // before the current row; needs one
    bool Edit(const TRow &row);   // needs a current row
    // Refuses a condition still in use, asks before deleting.
    bool Delete();
    bool Move(OrderedList::TMoveMode mode);

private:
    void fill(const TRow &row, bool editing);
    bool apply();
    void copyNames();

    TKind FKind;
    QString FFormName;
    TDMVorelon &FVorelon;
    TDMVorelList &FLists;
    std::unique_ptr<CachedDataSet> FOwnList;
    CachedDataSet *FList = nullptr;
};
