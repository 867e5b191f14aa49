#pragma once

#include <QString>

class CachedDataSet;
class TDMVorelList;

// Which pick list of TDMVorelList feeds a parameter filter's check list and
// which of its fields holds the values. `field` is a parameter filter's field
// as the filter state keeps it (English caption, or a user-named caption
// with its suffix).
CachedDataSet *GetFilterParDataSet(TDMVorelList &lists, const QString &field);
// Empty for a field without a value field.
QString GetFilterParFieldName(const QString &field);

// Opens a closed pick list with its own set-up.
void OpenFilterPickList(TDMVorelList &lists, CachedDataSet &list);
