#pragma once

#include "database/CachedDataSet.h"

#include <QHash>
#include <QVector>

#include <functional>

// Pick lists of the holdings whose stored texts a save changed.
struct HoldingPickMarks {
    bool type = false;
    bool postmark = false;
    bool postmarkCity = false;
    bool album = false;
    bool location = false;
};

// The record editor's holdings list: one row per quantity kind, merged with
// the record's stored holdings, each row marked by CHANGED (0 unchanged since
// the build, 1 new or changed, 2 not to be stored). Saving turns it into
// inserts, updates and deletes of the stored holdings.
class HoldingsList {
public:
    HoldingsList();

    TMemTable cdsQuantitesShow{QStringLiteral("cdsQuantitesShow")};

    // Rebuilds the list from the quantity kinds (rows of VRL_QUANTITES) and
    // the record's stored holdings (in ID order); CHANGED is 0 everywhere.
    void Build(CachedDataSet &kinds, CachedDataSet &stored);

    // A new list row: kind fields, quantities and values 0.
    void InsertRow();
    // Removes the current row and closes the gap in POS.
    void DeleteCurrent();

    // Whether the current row holds nothing worth storing.
    static bool RowIsEmpty(const CachedDataSet &row);

    // Writes the list into the stored holdings (inserts and updates, then the
    // deletes of removed and emptied rows); returns the pick lists whose
    // texts changed.
    HoldingPickMarks WriteInto(CachedDataSet &stored);

    // A post that made the holdings differ from the stored ones.
    std::function<void()> OnChanged;
    // Every post of a list row (also while writing).
    std::function<void()> AfterRowPost;

private:
    void beforePost(CachedDataSet &row);
    void attachHandlers(bool attach);
    QVector<QVariant> comparedValues() const;

    // The compared values of each row as the build left it, by bookmark.
    QHash<TBookmark, QVector<QVariant>> FBuilt;
};
