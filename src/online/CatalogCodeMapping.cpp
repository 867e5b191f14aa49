/*
 * Turns the four mapping settings into a small struct and uses it to copy catalogue numbers out of
 * one codes text into a record's own columns, along with sort keys for the two columns that have
 * one.
 */
#include "online/CatalogCodeMapping.h"

#include "database/CachedDataSet.h"
#include "framework/TarnSettings.h"
#include "framework/VapiCatalogCodes.h"
#include "online/VAPISearchRow.h"

TCatalogCodeMapping TCatalogCodeMapping::FromSettings(const TSettings &settings)
{
    // The braces fill the struct by position and all four members are ints, so this order must
    // stay that of the declaration.
    return {settings.CatalogMappingFieldCatalog, settings.CatalogMappingFieldCatalog2,
            settings.CatalogMappingFieldCustom1, settings.CatalogMappingFieldCustom2};
}

void ApplyCatalogCodeMapping(CachedDataSet &record, const TCatalogCodeMapping &mapping, const QString &codes)
{
    struct TTarget {
        int Setting;
        const char *Column;
        const char *SortKey;
    };
    const TTarget targets[] = {
        {mapping.Catalog, "CATALOG_NUMBER", "CATALOG_NUMBER_K"},
        {mapping.Catalog2, "CATALOG_NUMBER_2", "CATALOG_NUMBER_2_K"},
        {mapping.Custom1, "CUSTOM1", nullptr},
        {mapping.Custom2, "CUSTOM2", nullptr},
    };
    for (const TTarget &target : targets) {
        const QString value = GetCatalogCodeValue(target.Setting, codes);
        if (value.isEmpty())
            continue;
        record.SetValue(QLatin1String(target.Column), value);
        if (target.SortKey)
            record.SetValue(QLatin1String(target.SortKey), CatalogNumberSortKey(value));
    }
}
