#pragma once

#include <QString>

class CachedDataSet;
class TSettings;

// Which catalogue of the catalogue-code text goes into the record's two
// catalogue fields and two custom fields: 0 none, else a prefix number of
// GetCatalogCodeValue.
struct TCatalogCodeMapping {
    int Catalog = 0;
    int Catalog2 = 0;
    int Custom1 = 0;
    int Custom2 = 0;

    static TCatalogCodeMapping FromSettings(const TSettings &settings);
};

// Spreads the catalogue codes into CATALOG_NUMBER (with CATALOG_NUMBER_K),
// CATALOG_NUMBER_2 (with CATALOG_NUMBER_2_K), CUSTOM1 and CUSTOM2 of the
// record being edited; a catalogue the codes lack leaves its field as it is.
void ApplyCatalogCodeMapping(CachedDataSet &record, const TCatalogCodeMapping &mapping, const QString &codes);
