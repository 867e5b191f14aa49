/*
 * Builds the pane's rows once, on the first call, by copying the browser's detail rows and setting
 * each copy's editable flag from a fixed set of field names. Callers share the one static vector.
 */
#include "editing/MultiEditTableDetailRows.h"

#include <QSet>

const QVector<CollectionDetailRow> &MultiEditTableDetailRows()
{
    static const QVector<CollectionDetailRow> rows = [] {
        static const QSet<QByteArray> editable{
            "PERFORATION", "SIZE",         "SHAPE",       "MATERIAL",   "PRINTING_TYPE", "WATERMARKED",
            "WATERMARK_TYPE", "OVERPRINT_TYPE", "ISSUED_DATE", "ISSUED_BY", "PRINTING_BY", "EXPIRY_YEAR",
            "EXPIRY_DATE", "INDEX_CUSTOM", "GROUP_NAME",  "CUSTOM1",    "CUSTOM2",       "WEB_LINK1",
            "WEB_LINK2",   "DESCRIPTION",  "NOTE"};
        QVector<CollectionDetailRow> all;
        for (CollectionDetailRow row : CollectionDetailRows()) {
            const QByteArray field(row.field);
            if (field == "ISSUED_DATE") {
                // Copied and appended ahead of the date row, so the plain, editable year stands
                // directly above ISSUED_DATE in the same category.
                CollectionDetailRow year = row;
                year.caption = "Year of Issue";
                year.field = "ISSUED_YEAR";
                year.kind = CollectionDetailRow::Plain;
                year.editable = true;
                all << year;
            }
            row.editable = editable.contains(field);
            all << row;
        }
        return all;
    }();
    return rows;
}
