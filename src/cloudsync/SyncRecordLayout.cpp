/*
 * Defines how one record line is laid out for import and export alike: the names of the record row
 * by position, and the least number of fields each part's row needs. Both lookups read constant
 * tables, so they hold no changing state.
 */
#include "cloudsync/SyncRecordLayout.h"

#include <iterator>

const QStringList &SyncRecordFieldNames()
{
    // The position is the file format: a name put in the middle shifts those after it, and IMAGE
    // must stay at index 52.
    static const QStringList names = {
        "UNIQUE_GUID", "SYNC", "UNIQUE_NUMBER", "ID", "NAME", "NAME_SORT", "COU_ID", "COU_UNIQUE_GUID",
        "COU_UNIQUE_NUMBER", "COU_NAME", "SERIES", "SERIES_SORT", "ISSUED_YEAR", "DENOMINATION", "PRINT_RUN",
        "COLOR", "EMISSION", "FORMAT", "MICHEL_NUMBER", "MICHEL_NUMBER_K", "STANLEY_GIBBONS_NUMBER",
        "STANLEY_GIBBONS_NUMBER_K", "SCOTT_NUMBER", "SCOTT_NUMBER_K", "YVERT_ET_TELLIER_NUMBER",
        "YVERT_ET_TELLIER_NUMBER_K", "CATALOG_NUMBER", "CATALOG_NUMBER_K", "COLNECT_CATALOG_NUMBER", "OVERPRINT",
        "ISSUED_DATE", "ISSUED_BY", "EXPIRY_YEAR", "EXPIRY_DATE", "PERFORATION", "SIZE", "SHAPE", "MATERIAL",
        "PRINTING_TYPE", "PRINTING_BY", "WATERMARKED", "INDEX_CUSTOM", "GROUP_NAME", "CUSTOM1", "CUSTOM2",
        "CUSTOM3", "WEB_LINK1", "WEB_LINK2", "DESCRIPTION", "NOTE", "COLNECT_IMAGE_EXISTS", "COLNECT_IMAGE_URL",
        "IMAGE", "CATALOG_NUMBER_2", "CATALOG_NUMBER_2_K", "SUBFORMAT", "AFA_NUMBER", "AFA_NUMBER_K",
        "WADP_WNS_NUMBER", "WADP_WNS_NUMBER_K", "WATERMARK_TYPE", "OVERPRINT_TYPE", "STAMP_IMPORT_TYPE"};
    return names;
}

int SyncPartMinimumFields(int part)
{
    static const int minimum[] = {SyncRecordMinimumFields, 5, 5, 26, 12, 12, 9};
    // Part 3 gives 26, while -1 or 7 gives 0.
    return part >= 0 && part < int(std::size(minimum)) ? minimum[part] : 0;
}
