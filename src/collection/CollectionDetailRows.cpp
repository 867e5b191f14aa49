#include "collection/CollectionDetailRows.h"

#include "database/CachedDataSet.h"
#include "database/DataModuleVorelList.h"
#include "database/DistinctValueLists.h"
#include "framework/TarnSettings.h"

#include <QCoreApplication>

namespace {

#define TR(text) QT_TRANSLATE_NOOP("TfrmVorelCollection", text)

using Row = CollectionDetailRow;

}

const QVector<CollectionDetailRow> &CollectionDetailRows()
{
    const char *const general = TR("General");
    const char *const catalog = TR("Catalog");
    const char *const shape = TR("Size / Shape");
    const char *const issued = TR("Issued / Expiry");
    const char *const index = TR("Index");
    const char *const custom = TR("Custom");
    const char *const links = TR("Links");
    const char *const notes = TR("Notes");
    const char *const sums = TR("Quantities / Values");
    const char *const system = TR("System");
    static const QVector<Row> rows{
        {general, TR("Name"), "NAME", Row::Plain, true},
        {general, TR("Country"), "COU_ID", Row::Country, true},
        {general, TR("Series"), "SERIES", Row::List, true},
        {general, TR("Year of Issue"), "ISSUED_YEAR", Row::Plain, true},
        {general, TR("Denomination"), "DENOMINATION", Row::Plain, true},
        {general, TR("Print Run"), "PRINT_RUN", Row::Plain, true},
        {general, TR("Color"), "COLOR", Row::List, true},
        {general, TR("Format"), "FORMAT", Row::List, true},
        {general, TR("Subformat"), "SUBFORMAT", Row::List, true},
        {general, TR("Emission"), "EMISSION", Row::List, true},
        {catalog, TR("Michel No."), "MICHEL_NUMBER", Row::Plain, true},
        {catalog, TR("Stanley G. No."), "STANLEY_GIBBONS_NUMBER", Row::Plain, true},
        {catalog, TR("Scott No."), "SCOTT_NUMBER", Row::Plain, true},
        {catalog, TR("Yvert et Tellier No."), "YVERT_ET_TELLIER_NUMBER", Row::Plain, true},
        {catalog, TR("AFA No."), "AFA_NUMBER", Row::Plain, true},
        {catalog, TR("WADP (WNS) No."), "WADP_WNS_NUMBER", Row::Plain, true},
        {catalog, TR("Catalog No."), "CATALOG_NUMBER", Row::Plain, true},
        {catalog, TR("Catalog 2 No."), "CATALOG_NUMBER_2", Row::Plain, true},
        {catalog, TR("Colnect Catalog"), "COLNECT_CATALOG_NUMBER", Row::Memo, true},
        {shape, TR("Perforation"), "PERFORATION", Row::List, true},
        {shape, TR("Size"), "SIZE", Row::List, true},
        {shape, TR("Shape"), "SHAPE", Row::List, true},
        {shape, TR("Material"), "MATERIAL", Row::List, true},
        {shape, TR("Printing Type"), "PRINTING_TYPE", Row::List, true},
        {shape, TR("Watermark"), "WATERMARKED", Row::Check, true},
        {shape, TR("Watermark Type"), "WATERMARK_TYPE", Row::List, true},
        {shape, TR("Overprint"), "OVERPRINT", Row::Check, true},
        {shape, TR("Overprint Type"), "OVERPRINT_TYPE", Row::List, true},
        {issued, TR("Date of Issue"), "ISSUED_DATE", Row::Plain, true},
        {issued, TR("Issued By"), "ISSUED_BY", Row::List, true},
        {issued, TR("Printed By"), "PRINTING_BY", Row::List, true},
        {issued, TR("Year of Expiry"), "EXPIRY_YEAR", Row::Plain, true},
        {issued, TR("Date of Expiry"), "EXPIRY_DATE", Row::Plain, true},
        {index, TR("Auto Index"), "INDEX_AUTO_SHOW", Row::Plain, false},
        {index, TR("Custom Index"), "INDEX_CUSTOM", Row::Plain, true},
        {index, TR("Colnect No."), "UNIQUE_NUMBER", Row::Plain, false},
        {custom, TR("Group"), "GROUP_NAME", Row::List, true},
        {custom, TR("Custom 1"), "CUSTOM1", Row::Plain, true},
        {custom, TR("Custom 2"), "CUSTOM2", Row::Plain, true},
        {custom, TR("Custom 3"), "CUSTOM3", Row::List, true},
        {links, TR("Web Link 1"), "WEB_LINK1", Row::Plain, true},
        {links, TR("Web Link 2"), "WEB_LINK2", Row::Plain, true},
        {notes, TR("Description"), "DESCRIPTION", Row::Memo, true},
        {notes, TR("Note"), "NOTE", Row::Memo, true},
        {sums, TR("Have Qty."), "SUM_QUANTITY_HAVE", Row::Plain, false},
        {sums, TR("Wish Qty."), "SUM_QUANTITY_WISH", Row::Plain, false},
        {sums, TR("Trade Qty."), "SUM_QUANTITY_TRADE", Row::Plain, false},
        {sums, TR("Sell Qty."), "SUM_QUANTITY_SELL", Row::Plain, false},
        {sums, TR("Sell Value"), "SUM_VALUE_SELL", Row::Plain, false},
        {sums, TR("Price"), "SUM_VALUE_PRICE", Row::Plain, false},
        {sums, TR("Est. Value"), "SUM_VALUE_ESTIMATE_VALUE", Row::Plain, false},
        {sums, TR("Catalog Value"), "SUM_VALUE_CATALOG", Row::Plain, false},
        {sums, TR("Catalog Value 2"), "SUM_VALUE_CATALOG_2", Row::Plain, false},
        {sums, TR("Purchase Value"), "SUM_PURCHASE_SUM", Row::Plain, false},
        {sums, TR("Sale Value"), "SUM_SALE_SUM", Row::Plain, false},
        {system, TR("Record Added"), "RECORD_ADDED", Row::Plain, false},
        {system, TR("Record Last Edited"), "RECORD_LAST_EDIT", Row::Plain, false},
    };
    return rows;
}

QString CollectionDetailCaption(const CollectionDetailRow &row)
{
    const QString field = QLatin1String(row.field);
    const QString renamed = field == QLatin1String("CATALOG_NUMBER")     ? Settings.RenameCatalog
                            : field == QLatin1String("CATALOG_NUMBER_2") ? Settings.RenameCatalog2
                            : field == QLatin1String("CUSTOM1")          ? Settings.RenameCustom1
                            : field == QLatin1String("CUSTOM2")          ? Settings.RenameCustom2
                            : field == QLatin1String("CUSTOM3")          ? Settings.RenameCustom3
                                                                         : QString();
    if (!renamed.trimmed().isEmpty())
        return renamed.trimmed();
    return QCoreApplication::translate("TfrmVorelCollection", row.caption);
}

QString CollectionDetailCategory(const char *category)
{
    return QCoreApplication::translate("TfrmVorelCollection", category);
}

CachedDataSet *CollectionDetailPickList(TDMVorelList &lists, const QString &field)
{
    if (field == QLatin1String("COU_ID")) {
        if (!lists.tabCountry.Active())
            lists.SetDataSetCountry(true);
        return &lists.tabCountry;
    }
    const TDistinctValueList *list = FindDistinctValueList(field);
    if (!list)
        return nullptr;
    CachedDataSet &values = lists.*(list->dataSet);
    if (!values.Active())
        (lists.*(list->refresh))(true);
    return &values;
}
