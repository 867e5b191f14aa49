#pragma once

#include "database/CachedDataSet.h"

class TFDConnection;

// The browser's "Quantities" page: one row per quantity kind in POS order,
// each filled by the first stored holding of the same (trimmed) condition
// and gum condition; any further holding gets a row of its own at a
// negative POS, above the kinds, in holding order.
class BrowserQuantitiesView {
public:
    explicit BrowserQuantitiesView(TFDConnection &connection);

    TMemTable cdsQuantitesShow{QStringLiteral("cdsQuantitesShow")};
    CachedDataSet tabQuantites{QStringLiteral("tabQuantites")};

    // Rebuilds the view for the record (0: empties it and closes the
    // holdings); with hideEmpty only rows backed by a holding show.
    void LoadQuantitiesView(qint64 recordId, bool hideEmpty);
    // Shows or hides the kinds without holding.
    void SetHideEmpty(bool hideEmpty);

    // Whether the view's current row holds nothing worth storing.
    static bool RowIsEmpty(const CachedDataSet &row);

private:
    TFDConnection &FConnection;
    CachedDataSet tabTemp{QStringLiteral("tabTemp")};
};
