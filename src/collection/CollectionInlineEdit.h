#pragma once

#include <QVariant>

class CachedDataSet;
class TFDConnection;

// An in-place edit of the main query's current row on its way to a post: the
// country name follows a changed country, then the in-place rules run.
class CollectionInlineEdit {
public:
    explicit CollectionInlineEdit(TFDConnection &connection);

    // Posts the pending edit of `record`'s current row. Returns false when no
    // written field changed (the row's updates are dropped, nothing to apply);
    // raises EError when the post fails.
    bool Post(CachedDataSet &record) const;

    // The name of the country `id`; NULL for a NULL id or an unknown one.
    QVariant CountryName(const QVariant &id) const;

private:
    TFDConnection &FConnection;
};
