/*
 * Works out which columns a save changes, fills the values derived from them, and tells which pick
 * lists and browser views the change touches. ApplyRecordSaveRules compares the edited row with
 * its old values and returns the changes. RefreshChangedPickLists and ChangeConcernsViewBy then
 * work from that result together with the flags for the holdings and the other lists. One table
 * drives all three, so a column's catalogue mark, view number and refresh method stay together.
 * The comparison must run while the row still has its old values.
 */
#include "editing/RecordSaveRules.h"

#include "collection/BrowserDataSetRules.h"
#include "database/CachedDataSet.h"
#include "database/DataModuleVorelList.h"
#include "database/FDConnection.h"

namespace {

using Refresh = void (TDMVorelList::*)(bool);

// A null refresh means that no pick list is reloaded for the column. viewBy is the number
// ChangeConcernsViewBy is asked about; the table covers 0 to 18 except 3, which stands for
// keywords and is answered from the list flags.
struct ComparedColumn {
    const char *column;
    bool catalogueData;
    int viewBy;
    Refresh refresh;
};

// The record's list columns in the order the save compares them.
const ComparedColumn kCompared[] = {
    {"COU_NAME", true, 0, &TDMVorelList::SetDataSetCountry},
    {"SERIES", true, 1, &TDMVorelList::SetDataSetSeries},
    {"ISSUED_YEAR", true, 2, nullptr},
    {"COLOR", false, 7, &TDMVorelList::SetDataSetColor},
    {"EMISSION", true, 6, &TDMVorelList::SetDataSetEmission},
    {"FORMAT", true, 4, &TDMVorelList::SetDataSetFormat},
    {"SUBFORMAT", true, 5, &TDMVorelList::SetDataSetSubformat},
    {"WATERMARK_TYPE", false, 15, &TDMVorelList::SetDataSetWatermarkType},
    {"OVERPRINT_TYPE", false, 16, &TDMVorelList::SetDataSetOverprintType},
    {"ISSUED_BY", false, 12, &TDMVorelList::SetDataSetIssuedBy},
    {"PERFORATION", true, 8, &TDMVorelList::SetDataSetPerforation},
    {"SIZE", false, 9, &TDMVorelList::SetDataSetSize},
    {"SHAPE", false, 10, nullptr},
    {"MATERIAL", false, 11, nullptr},
    {"PRINTING_TYPE", true, 13, &TDMVorelList::SetDataSetPrintingType},
    {"PRINTING_BY", false, 14, &TDMVorelList::SetDataSetPrintingBy},
    {"GROUP_NAME", false, 17, &TDMVorelList::SetDataSetGroupName},
    {"CUSTOM3", false, 18, &TDMVorelList::SetDataSetCustom3},
};

// Catalogue data looked at only when none of the columns above changed.
const char *const kSecondGroup[] = {"NAME", "MICHEL_NUMBER", "STANLEY_GIBBONS_NUMBER", "SCOTT_NUMBER",
                                    "YVERT_ET_TELLIER_NUMBER", "AFA_NUMBER", "WADP_WNS_NUMBER", "ISSUED_DATE",
                                    "EXPIRY_DATE", "EXPIRY_YEAR", "PRINT_RUN", "DENOMINATION"};

bool listed(const QVariant &value)
{
    // Null and empty text both count as no entry, so neither is added to the series list or
    // removed from it.
    return !value.isNull() && !value.toString().isEmpty();
}

bool changed(const CachedDataSet &record, const QString &field)
{
    // Compares with the value before the edit, so a column changed and then set back counts as
    // unchanged.
    return !CachedDataSet::ValuesEqual(record.Value(field), record.OldValue(field));
}

}

RecordColumnChanges ApplyRecordSaveRules(CachedDataSet &record, const QString &countryText,
                                         const RecordListFlags &lists, const QDateTime &now)
{
    RecordColumnChanges changes;
    // The country is taken from the shown text, not from the row's own value, and an unset text is
    // treated as empty.
    const QVariant shownCountry(countryText.isNull() ? QStringLiteral("") : countryText);
    if (!CachedDataSet::ValuesEqual(shownCountry, record.OldValue(QStringLiteral("COU_NAME")))) {
        record.SetValue(QStringLiteral("COU_NAME"), shownCountry);
        changes.columns << QStringLiteral("COU_NAME");
        changes.catalogueData = true;
    }
    for (const ComparedColumn &column : kCompared) {
        const QString name = QLatin1String(column.column);
        // COU_NAME was settled above from the shown text. Comparing it here again would list it
        // twice.
        if (name == QLatin1String("COU_NAME") || !changed(record, name))
            continue;
        changes.columns << name;
        changes.catalogueData = changes.catalogueData || column.catalogueData;
    }
    // These checks can only set the catalogue flag, so they are skipped once it is set. Columns
    // found here are not added to the list and therefore refresh no pick list.
    if (!changes.catalogueData) {
        for (const char *column : kSecondGroup)
            if (changed(record, QLatin1String(column)))
                changes.catalogueData = true;
        // Changed pictures count only when the row has a primary picture and COLNECT_IMAGE_EXISTS
        // is 0; a null there also reads as 0.
        if (!changes.catalogueData && lists.images
            && record.Value(QStringLiteral("COLNECT_IMAGE_EXISTS")).toInt() == 0
            && !record.IsNull(QStringLiteral("IMAGE")))
            changes.catalogueData = true;
        if (!changes.catalogueData && lists.keywords)
            changes.catalogueData = true;
    }
    // Both values are kept in the result, because UpdateSeriesList needs the old name as well as
    // the new one.
    if (changes.columns.contains(QStringLiteral("SERIES"))) {
        changes.seriesBefore = record.OldValue(QStringLiteral("SERIES"));
        changes.seriesAfter = record.Value(QStringLiteral("SERIES"));
    }
    // The time stamp moves only for catalogue data. A changed COLOR alone is listed as a column
    // but leaves the stamp as it was.
    if (changes.catalogueData)
        record.SetValue(QStringLiteral("RECORD_LAST_COLNECT_DATA_EDIT"), now);
    // NAME_YEAR is built from both columns, so a change in either one rebuilds it from the current
    // values of both.
    if (changed(record, QStringLiteral("NAME")) || changed(record, QStringLiteral("ISSUED_YEAR")))
        record.SetValue(QStringLiteral("NAME_YEAR"),
                        NameYearText(record.Value(QStringLiteral("NAME")), record.Value(QStringLiteral("ISSUED_YEAR"))));
    // The _K columns are filled on each call, changed or not, so they follow the numbers in the
    // row.
    for (const QString &field : CatalogNumberFields())
        record.SetValue(field + QStringLiteral("_K"), CatalogSortTwin(record.Value(field).toString(), false));
    return changes;
}

void RefreshChangedPickLists(TDMVorelList &pickLists, const RecordColumnChanges &columns,
                             const HoldingPickMarks &holdings, bool keywordsChanged)
{
    for (const ComparedColumn &column : kCompared) {
        if (!column.refresh || !columns.columns.contains(QLatin1String(column.column)))
            continue;
        // An open series list is adjusted in place by the one or two names concerned and is not
        // read again. A closed one takes the ordinary refresh.
        if (column.refresh == &TDMVorelList::SetDataSetSeries && pickLists.tabSeries.Active())
            UpdateSeriesList(pickLists.tabSeries, columns.seriesBefore, columns.seriesAfter);
        else
            (pickLists.*column.refresh)(true);
    }
    // COU_NAME feeds a second list besides the one named in the table, so it needs this extra
    // call.
    if (columns.columns.contains(QStringLiteral("COU_NAME")))
        pickLists.SetDataSetCountryInColl(true);
    const QList<QPair<bool, Refresh>> holdingLists{{holdings.type, &TDMVorelList::SetDataSetType},
                                                   {holdings.postmark, &TDMVorelList::SetDataSetPostmark},
                                                   {holdings.postmarkCity, &TDMVorelList::SetDataSetPostmarkCity},
                                                   {holdings.album, &TDMVorelList::SetDataSetAlbum},
                                                   {holdings.location, &TDMVorelList::SetDataSetLocation1}};
    // Holdings have no columns in the table; each mark stands for one list and is handled on its
    // own.
    for (const auto &[marked, refresh] : holdingLists)
        if (marked)
            (pickLists.*refresh)(true);
    if (keywordsChanged) {
        pickLists.SetDataSetKeywords(true);
        pickLists.SetDataSetKeywordsInColl(true);
    }
}

bool ChangeConcernsViewBy(int viewBy, const RecordColumnChanges &columns, const HoldingPickMarks &holdings,
                          const RecordListFlags &lists)
{
    // The table is tried first. With viewBy 4, a changed FORMAT gives true; if only COLOR changed,
    // no entry matches and the switch below returns false.
    for (const ComparedColumn &column : kCompared)
        if (column.viewBy == viewBy && columns.columns.contains(QLatin1String(column.column)))
            return true;
    switch (viewBy) {
    case 3: return lists.keywords;
    case 19: return holdings.type;
    case 20: return holdings.album;
    case 21: return holdings.location;
    // Both numbers depend on the holdings as a whole, so a change to them is enough, whichever
    // pick mark is set.
    case 22:
    case 23: return lists.holdings;
    case 24: return holdings.postmark;
    case 25: return holdings.postmarkCity;
    case 26: return lists.purchases;
    case 27: return lists.sales;
    // This view takes in both kinds of trade, so a change to either one concerns it.
    case 28: return lists.purchases || lists.sales;
    default: return false;
    }
}

void UpdateSeriesList(CachedDataSet &series, const QVariant &before, const QVariant &after)
{
    const QString field = QStringLiteral("SERIES");
    // The list has no update table: the rows added and removed here stay
    // cached changes that nothing applies.
    series.CheckBrowseMode();
    // 0 stands for no row to return to, as in an empty list.
    const TBookmark current = series.IsEmpty() ? 0 : series.GetBookmark();
    // Locate comes first so that a name already in the list is not added twice.
    if (listed(after) && !series.Locate(field, {after})) {
        series.Append();
        series.SetValue(field, after);
        series.Post();
    }
    // The old name goes only when it differs from the new one and no record in the table still
    // uses it; the scalar is null when no row matches. The saved record must already be written,
    // or its own old name would be found and kept. Changing A to B adds B if needed and removes A
    // only if no other record has it. Locate stands last because it puts the cursor on the row
    // that Delete removes.
    if (listed(before) && !CachedDataSet::ValuesEqual(before, after) && series.Connection()
        && series.Connection()
               ->ExecSQLScalar(QStringLiteral("SELECT FIRST 1 1 FROM VRL_COLLECTION WHERE SERIES = ?"), {before})
               .isNull()
        && series.Locate(field, {before}))
        series.Delete();
    // If the former row was the one just deleted, its bookmark is no longer valid and the cursor
    // stays where the delete left it.
    if (current && series.BookmarkValid(current))
        series.GotoBookmark(current);
}
