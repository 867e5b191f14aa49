/*
 * Describes the details pane as a table of rows and supplies what is needed to show and edit each
 * one. The table stores untranslated English sources, and the caption and category functions
 * translate them on each call, so a language change needs no rebuild. For fields chosen from a
 * list, the pick list function finds the matching data set by field name and opens it on first
 * need. The field name is thus the link between a row, the user's own captions and the lists.
 */
#include "collection/CollectionDetailRows.h"

#include "database/CachedDataSet.h"
#include "database/DataModuleVorelList.h"
#include "database/DistinctValueLists.h"
#include "framework/TarnSettings.h"

#include <QCoreApplication>

namespace {

using Row = CollectionDetailRow;

}

// Built once, on the first call; later calls return the same vector, so references to its rows
// stay valid for the life of the program.
const QVector<CollectionDetailRow> &CollectionDetailRows()
{
    // One pointer per category is shared by all its rows. The pointers refer to string literals,
    // which live as long as the program, so the static rows may keep them after these locals are
    // gone.
    const char *const general = QT_TRANSLATE_NOOP("TfrmVorelCollection", "General");
    const char *const catalog = QT_TRANSLATE_NOOP("TfrmVorelCollection", "Catalog");
    const char *const shape = QT_TRANSLATE_NOOP("TfrmVorelCollection", "Size / Shape");
    const char *const issued = QT_TRANSLATE_NOOP("TfrmVorelCollection", "Issued / Expiry");
    const char *const index = QT_TRANSLATE_NOOP("TfrmVorelCollection", "Index");
    const char *const custom = QT_TRANSLATE_NOOP("TfrmVorelCollection", "Custom");
    const char *const links = QT_TRANSLATE_NOOP("TfrmVorelCollection", "Links");
    const char *const notes = QT_TRANSLATE_NOOP("TfrmVorelCollection", "Notes");
    const char *const sums = QT_TRANSLATE_NOOP("TfrmVorelCollection", "Quantities / Values");
    const char *const system = QT_TRANSLATE_NOOP("TfrmVorelCollection", "System");
    // Each entry gives category, caption, field, editor kind and whether it can be edited. Rows of
    // one category stand together, and this order is the display order. No editable row names a
    // column from CollectionComputedColumns; keep it so, since those columns never take part in
    // writes. A row of kind List needs a field that CollectionDetailPickList can resolve,
    // otherwise it gets no list. The country row uses COU_ID, the stored key, and not the COU_NAME
    // shown in the tables.
    static const QVector<Row> rows{
        {general, QT_TRANSLATE_NOOP("TfrmVorelCollection", "Name"), "NAME", Row::Plain, true},
        {general, QT_TRANSLATE_NOOP("TfrmVorelCollection", "Country"), "COU_ID", Row::Country, true},
        {general, QT_TRANSLATE_NOOP("TfrmVorelCollection", "Series"), "SERIES", Row::List, true},
        {general, QT_TRANSLATE_NOOP("TfrmVorelCollection", "Year of Issue"), "ISSUED_YEAR", Row::Plain, true},
        {general, QT_TRANSLATE_NOOP("TfrmVorelCollection", "Denomination"), "DENOMINATION", Row::Plain, true},
        {general, QT_TRANSLATE_NOOP("TfrmVorelCollection", "Print Run"), "PRINT_RUN", Row::Plain, true},
        {general, QT_TRANSLATE_NOOP("TfrmVorelCollection", "Color"), "COLOR", Row::List, true},
        {general, QT_TRANSLATE_NOOP("TfrmVorelCollection", "Format"), "FORMAT", Row::List, true},
        {general, QT_TRANSLATE_NOOP("TfrmVorelCollection", "Subformat"), "SUBFORMAT", Row::List, true},
        {general, QT_TRANSLATE_NOOP("TfrmVorelCollection", "Emission"), "EMISSION", Row::List, true},
        {catalog, QT_TRANSLATE_NOOP("TfrmVorelCollection", "Michel No."), "MICHEL_NUMBER", Row::Plain, true},
        {catalog, QT_TRANSLATE_NOOP("TfrmVorelCollection", "Stanley G. No."), "STANLEY_GIBBONS_NUMBER",
         Row::Plain, true},
        {catalog, QT_TRANSLATE_NOOP("TfrmVorelCollection", "Scott No."), "SCOTT_NUMBER", Row::Plain, true},
        {catalog, QT_TRANSLATE_NOOP("TfrmVorelCollection", "Yvert et Tellier No."), "YVERT_ET_TELLIER_NUMBER",
         Row::Plain, true},
        {catalog, QT_TRANSLATE_NOOP("TfrmVorelCollection", "AFA No."), "AFA_NUMBER", Row::Plain, true},
        {catalog, QT_TRANSLATE_NOOP("TfrmVorelCollection", "WADP (WNS) No."), "WADP_WNS_NUMBER",
         Row::Plain, true},
        {catalog, QT_TRANSLATE_NOOP("TfrmVorelCollection", "Catalog No."), "CATALOG_NUMBER",
         Row::Plain, true},
        {catalog, QT_TRANSLATE_NOOP("TfrmVorelCollection", "Catalog 2 No."), "CATALOG_NUMBER_2",
         Row::Plain, true},
        {catalog, QT_TRANSLATE_NOOP("TfrmVorelCollection", "Colnect Catalog"), "COLNECT_CATALOG_NUMBER",
         Row::Memo, true},
        {shape, QT_TRANSLATE_NOOP("TfrmVorelCollection", "Perforation"), "PERFORATION", Row::List, true},
        {shape, QT_TRANSLATE_NOOP("TfrmVorelCollection", "Size"), "SIZE", Row::List, true},
        {shape, QT_TRANSLATE_NOOP("TfrmVorelCollection", "Shape"), "SHAPE", Row::List, true},
        {shape, QT_TRANSLATE_NOOP("TfrmVorelCollection", "Material"), "MATERIAL", Row::List, true},
        {shape, QT_TRANSLATE_NOOP("TfrmVorelCollection", "Printing Type"), "PRINTING_TYPE", Row::List, true},
        {shape, QT_TRANSLATE_NOOP("TfrmVorelCollection", "Watermark"), "WATERMARKED", Row::Check, true},
        {shape, QT_TRANSLATE_NOOP("TfrmVorelCollection", "Watermark Type"), "WATERMARK_TYPE",
         Row::List, true},
        {shape, QT_TRANSLATE_NOOP("TfrmVorelCollection", "Overprint"), "OVERPRINT", Row::Check, true},
        {shape, QT_TRANSLATE_NOOP("TfrmVorelCollection", "Overprint Type"), "OVERPRINT_TYPE",
         Row::List, true},
        {issued, QT_TRANSLATE_NOOP("TfrmVorelCollection", "Date of Issue"), "ISSUED_DATE", Row::Plain, true},
        {issued, QT_TRANSLATE_NOOP("TfrmVorelCollection", "Issued By"), "ISSUED_BY", Row::List, true},
        {issued, QT_TRANSLATE_NOOP("TfrmVorelCollection", "Printed By"), "PRINTING_BY", Row::List, true},
        {issued, QT_TRANSLATE_NOOP("TfrmVorelCollection", "Year of Expiry"), "EXPIRY_YEAR", Row::Plain, true},
        {issued, QT_TRANSLATE_NOOP("TfrmVorelCollection", "Date of Expiry"), "EXPIRY_DATE", Row::Plain, true},
        {index, QT_TRANSLATE_NOOP("TfrmVorelCollection", "Auto Index"), "INDEX_AUTO_SHOW", Row::Plain, false},
        {index, QT_TRANSLATE_NOOP("TfrmVorelCollection", "Custom Index"), "INDEX_CUSTOM", Row::Plain, true},
        {index, QT_TRANSLATE_NOOP("TfrmVorelCollection", "Colnect No."), "UNIQUE_NUMBER", Row::Plain, false},
        {custom, QT_TRANSLATE_NOOP("TfrmVorelCollection", "Group"), "GROUP_NAME", Row::List, true},
        {custom, QT_TRANSLATE_NOOP("TfrmVorelCollection", "Custom 1"), "CUSTOM1", Row::Plain, true},
        {custom, QT_TRANSLATE_NOOP("TfrmVorelCollection", "Custom 2"), "CUSTOM2", Row::Plain, true},
        {custom, QT_TRANSLATE_NOOP("TfrmVorelCollection", "Custom 3"), "CUSTOM3", Row::List, true},
        {links, QT_TRANSLATE_NOOP("TfrmVorelCollection", "Web Link 1"), "WEB_LINK1", Row::Plain, true},
        {links, QT_TRANSLATE_NOOP("TfrmVorelCollection", "Web Link 2"), "WEB_LINK2", Row::Plain, true},
        {notes, QT_TRANSLATE_NOOP("TfrmVorelCollection", "Description"), "DESCRIPTION", Row::Memo, true},
        {notes, QT_TRANSLATE_NOOP("TfrmVorelCollection", "Note"), "NOTE", Row::Memo, true},
        {sums, QT_TRANSLATE_NOOP("TfrmVorelCollection", "Have Qty."), "SUM_QUANTITY_HAVE", Row::Plain, false},
        {sums, QT_TRANSLATE_NOOP("TfrmVorelCollection", "Wish Qty."), "SUM_QUANTITY_WISH", Row::Plain, false},
        {sums, QT_TRANSLATE_NOOP("TfrmVorelCollection", "Trade Qty."), "SUM_QUANTITY_TRADE",
         Row::Plain, false},
        {sums, QT_TRANSLATE_NOOP("TfrmVorelCollection", "Sell Qty."), "SUM_QUANTITY_SELL", Row::Plain, false},
        {sums, QT_TRANSLATE_NOOP("TfrmVorelCollection", "Sell Value"), "SUM_VALUE_SELL", Row::Plain, false},
        {sums, QT_TRANSLATE_NOOP("TfrmVorelCollection", "Price"), "SUM_VALUE_PRICE", Row::Plain, false},
        {sums, QT_TRANSLATE_NOOP("TfrmVorelCollection", "Est. Value"), "SUM_VALUE_ESTIMATE_VALUE",
         Row::Plain, false},
        {sums, QT_TRANSLATE_NOOP("TfrmVorelCollection", "Catalog Value"), "SUM_VALUE_CATALOG",
         Row::Plain, false},
        {sums, QT_TRANSLATE_NOOP("TfrmVorelCollection", "Catalog Value 2"), "SUM_VALUE_CATALOG_2",
         Row::Plain, false},
        {sums, QT_TRANSLATE_NOOP("TfrmVorelCollection", "Purchase Value"), "SUM_PURCHASE_SUM",
         Row::Plain, false},
        {sums, QT_TRANSLATE_NOOP("TfrmVorelCollection", "Sale Value"), "SUM_SALE_SUM", Row::Plain, false},
        {system, QT_TRANSLATE_NOOP("TfrmVorelCollection", "Record Added"), "RECORD_ADDED", Row::Plain, false},
        {system, QT_TRANSLATE_NOOP("TfrmVorelCollection", "Record Last Edited"), "RECORD_LAST_EDIT",
         Row::Plain, false},
    };
    return rows;
}

// Prefers the user's own name for the five renamable fields and otherwise translates the row's
// English source. Settings are read on each call, so a new name shows the next time the caption is
// asked for.
QString CollectionDetailCaption(const CollectionDetailRow &row)
{
    const QString field = QLatin1String(row.field);
    // A field outside these five yields an empty text, which leads to the translated caption
    // below. A further renamable field needs its own branch here.
    const QString renamed = field == QLatin1String("CATALOG_NUMBER")     ? Settings.RenameCatalog
                            : field == QLatin1String("CATALOG_NUMBER_2") ? Settings.RenameCatalog2
                            : field == QLatin1String("CUSTOM1")          ? Settings.RenameCustom1
                            : field == QLatin1String("CUSTOM2")          ? Settings.RenameCustom2
                            : field == QLatin1String("CUSTOM3")          ? Settings.RenameCustom3
                                                                         : QString();
    // A name made only of spaces counts as not set, so the row never ends up with a blank caption.
    // Outer spaces are dropped: "  Shelf " is shown as "Shelf".
    if (!renamed.trimmed().isEmpty())
        return renamed.trimmed();
    return QCoreApplication::translate("TfrmVorelCollection", row.caption);
}

// Takes the English source stored in a row's category. Compare categories by that source and not
// by this result, which changes with the language.
QString CollectionDetailCategory(const char *category)
{
    return QCoreApplication::translate("TfrmVorelCollection", category);
}

// Returns a data set that belongs to the lists module: the caller must not delete it, nor use it
// after the module is gone. Opening happens only when the set is closed, so repeated calls are
// cheap but show the values as last loaded.
CachedDataSet *CollectionDetailPickList(TDMVorelList &lists, const QString &field)
{
    // Countries have a table of their own and are handled before the search through the distinct
    // value lists, so the Country row gets its choices here too.
    if (field == QLatin1String("COU_ID")) {
        if (!lists.tabCountry.Active())
            lists.SetDataSetCountry(true);
        return &lists.tabCountry;
    }
    // A field without a distinct value list ends here with nullptr, so callers have to test the
    // result before using it.
    const TDistinctValueList *list = FindDistinctValueList(field);
    if (!list)
        return nullptr;
    // The list entry holds pointers to members of TDMVorelList, one for the data set and one for
    // the method that refreshes it. Applying them to the given module lets one piece of code serve
    // all the lists. The reference matters: the address returned below must be that of the
    // module's own set, not of a local copy.
    CachedDataSet &values = lists.*(list->dataSet);
    // The refresh method is called through its member pointer on the same module, so the set that
    // gets opened is the one returned.
    if (!values.Active())
        (lists.*(list->refresh))(true);
    return &values;
}
