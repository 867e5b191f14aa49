#pragma once

#include <QString>

#include <span>

class CachedDataSet;
class TDMVorelList;

// A distinct-value list of TDMVorelList, by the collection column it serves,
// with the refresh that loads it.
struct TDistinctValueList {
    const char *field;
    CachedDataSet TDMVorelList::*dataSet;
    void (TDMVorelList::*refresh)(bool);
};

// Every such list, in the order they are loaded.
std::span<const TDistinctValueList> DistinctValueLists();
// The list of a column, or nullptr.
const TDistinctValueList *FindDistinctValueList(const QString &field);
