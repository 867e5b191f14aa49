/*
 * Links each parameter filter field to the data set that lists its values and to the column that
 * holds them. PickListOf finds the table row for a field, and the two getters read the data set or
 * the column from it. OpenFilterPickList opens such a data set through the set-up that
 * TDMVorelList registers for it, so a caller first gets the data set and then opens it before
 * reading values.
 */
#include "collection/FilterPickLists.h"

#include "collection/FilterFieldCatalog.h"
#include "database/DataModuleVorelList.h"

namespace {

// The data set is a pointer to a member, not to an object, so one constant table serves whichever
// TDMVorelList is passed in.
struct PickList {
    const char *field;
    CachedDataSet TDMVorelList::*dataSet;   // nullptr: typed, no list
    const char *valueField;
};

// The field texts are the English captions of the filter field catalogue. Different rows may share
// a column name, as the people lists do with NAME, so the column alone does not identify a list.
const PickList kPickLists[] = {
    {"Country", &TDMVorelList::tabCountryInColl, "NAME"},
    {"Series", &TDMVorelList::tabSeries, "SERIES"},
    {"Color", &TDMVorelList::tabColor, "COLOR"},
    {"Emission", &TDMVorelList::tabEmission, "EMISSION"},
    {"Format", &TDMVorelList::tabFormat, "FORMAT"},
    {"Subformat", &TDMVorelList::tabSubformat, "SUBFORMAT"},
    {"Watermark Type", &TDMVorelList::tabWatermarkType, "WATERMARK_TYPE"},
    {"Overprint Type", &TDMVorelList::tabOverprintType, "OVERPRINT_TYPE"},
    {"Issued By", &TDMVorelList::tabIssuedBy, "ISSUED_BY"},
    {"Printed By", &TDMVorelList::tabPrintingBy, "PRINTING_BY"},
    {"Perforation", &TDMVorelList::tabPerforation, "PERFORATION"},
    {"Size", &TDMVorelList::tabSize, "SIZE"},
    {"Printing Type", &TDMVorelList::tabPrintingType, "PRINTING_TYPE"},
    {"Postmark", &TDMVorelList::tabPostmark, "POSTMARK"},
    {"Postmark City", &TDMVorelList::tabPostmarkCity, "POSTMARK_CITY"},
    {"Album", &TDMVorelList::tabAlbum, "LOCATION_ALBUM"},
    {"Album Page", nullptr, "LOCATION_ALBUM_PAGE"},
    {"Location", &TDMVorelList::tabLocation1, "LOCATION1"},
    {"Group", &TDMVorelList::tabGroup, "GROUP_NAME"},
    {"Custom 3", &TDMVorelList::tabCustom3, "CUSTOM3"},
    {"Keyword", &TDMVorelList::tabKeywordsInColl, "NAME"},
    {"Purchased From", &TDMVorelList::tabPeoplePurchaseFromInColl, "NAME"},
    {"Sold To", &TDMVorelList::tabPeopleSoldToInColl, "NAME"},
    {"People", &TDMVorelList::tabPeopleInColl, "NAME"},
    {"Condition", &TDMVorelList::tabConditionInColl, "CONDITION"},
    {"Gum Condition", &TDMVorelList::tabGumConditionInColl, "GUM_CONDITION"},
};

const PickList *PickListOf(const QString &field)
{
    // Brings a user-named caption back to its built-in one, so "Mine - C3" finds the row of Custom
    // 3.
    const QString caption = CanonicalFilterCaption(field);
    for (const PickList &list : kPickLists) {
        if (caption == QLatin1String(list.field))
            return &list;
    }
    return nullptr;
}

}

// Gives nullptr both for an unknown field and for one that has a row but no list, such as Album
// Page. The pointer refers to a member of lists and lives as long as that object.
CachedDataSet *GetFilterParDataSet(TDMVorelList &lists, const QString &field)
{
    const PickList *list = PickListOf(field);
    return list && list->dataSet ? &(lists.*(list->dataSet)) : nullptr;
}

// Album Page does have a column name here although it has no data set, so a name that is not empty
// does not mean there is a list to open.
QString GetFilterParFieldName(const QString &field)
{
    const PickList *list = PickListOf(field);
    return list ? QString::fromLatin1(list->valueField) : QString();
}

void OpenFilterPickList(TDMVorelList &lists, CachedDataSet &list)
{
    // An open list is left as it is; this does not refresh its rows.
    if (list.Active())
        return;
    for (const TDMVorelList::TListSetUp &setUp : lists.DataDependentLists()) {
        // The set-up is found by the address of the data set, so the list must be a member of this
        // same lists object and not a copy. A data set that is not among the data-dependent lists
        // stays closed.
        if (setUp.DataSet == &list) {
            (lists.*(setUp.SetUp))(true);
            return;
        }
    }
}
