#pragma once

#include <QSet>
#include <QString>

#include <functional>

class BrowserQuantitiesView;
class CachedDataSet;
class TFDConnection;

// What writing a row of the quantities view back to its holding did.
struct QuantitiesRowSaved {
    bool posted = false;     // the holding took the row (or had nothing to take)
    bool applied = false;    // and it reached the database
    // The columns with a list of their used values whose value changed:
    // STAMP_TYPE, POSTMARK, POSTMARK_CITY, LOCATION_ALBUM, LOCATION1.
    QSet<QString> changedLists;
    QString postError;       // why the holding refused the row
};

// Writes the view's current row to the record's holdings: an empty row
// removes its stored holding; a row without one, or added by the dialog
// (ID -666) or pasted (-1), gets a new one; conditions are kept only when
// they still exist. `apply` writes tabQuantites in one transaction and
// reports the failure itself. The row then shows the stored ID, or none.
QuantitiesRowSaved SaveQuantitiesViewRow(BrowserQuantitiesView &view, qint64 recordId, TFDConnection &connection,
                                         const std::function<bool(CachedDataSet &)> &apply);

// Which "View by" dimensions a save touched call for the list to be read
// again: Condition (22) and Gum Condition (23) always, the others when their
// column changed.
bool ViewByNeedsRefresh(int viewByIndex, const QSet<QString> &changedLists);
