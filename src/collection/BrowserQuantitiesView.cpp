/*
 * Merges the quantity kinds with one record's stored holdings into an in-memory table for display.
 * LoadQuantitiesView first lays down a blank row per kind, then runs through the holdings and puts
 * each into the free row of its condition pair or into an appended one. RowIsEmpty decides whether
 * a matching row is still free, and the ID copied from a holding later tells the filter of
 * SetHideEmpty which rows have one behind them. After a load the holdings stay open in
 * tabQuantites, while tabTemp is closed as soon as the kinds are read.
 */
#include "collection/BrowserQuantitiesView.h"

#include "collection/HoldingFields.h"
#include "database/DataModuleVorelon.h"

#include <QDate>
#include <QScopeGuard>

#include <utility>

namespace {

// What a holding hands to its view row besides the key.
const QStringList &CopiedFields()
{
    // Built once, on the first call, and shared by later loads. ID has to be in the list: a row
    // counts as backed by a holding through its ID.
    static const QStringList fields = [] {
        QStringList all{QStringLiteral("LETTER"), QStringLiteral("ID"), QStringLiteral("FDC"), QStringLiteral("NOTE")};
        all << HoldingQuantityFields() << HoldingValueFields() << HoldingPlaceFields();
        return all;
    }();
    return fields;
}

}

// Defines the columns and handlers but creates no data set yet; that happens on the first load. A
// column that the load or RowIsEmpty names must be defined here.
BrowserQuantitiesView::BrowserQuantitiesView(TFDConnection &connection) : FConnection(connection)
{
    const auto add = [this](const char *name, QMetaType::Type type, int size = 0) {
        cdsQuantitesShow.AddFieldDef(QLatin1String(name), type, size);
    };
    add("ID", QMetaType::Int);
    add("POS", QMetaType::Int);
    add("LETTER", QMetaType::Short);
    add("CON_ID", QMetaType::Int);
    add("CONDITION", QMetaType::QString, 50);
    add("GUM_CON_ID", QMetaType::Int);
    add("GUM_CONDITION", QMetaType::QString, 50);
    add("STAMP_TYPE", QMetaType::QString, 150);
    for (const QString &field : HoldingQuantityFields())
        cdsQuantitesShow.AddFieldDef(field, QMetaType::Int);
    add("VALUE_SELL", QMetaType::Double);
    add("VALUE_CATALOG", QMetaType::Double);
    add("VALUE_CATALOG_2", QMetaType::Double);
    add("FDC", QMetaType::Short);
    add("POSTMARK", QMetaType::QString, 150);
    add("POSTMARK_CITY", QMetaType::QString, 150);
    add("POSTMARK_DATE", QMetaType::QDate);
    add("LOCATION_ALBUM", QMetaType::QString, 50);
    add("LOCATION_ALBUM_PAGE", QMetaType::QString, 50);
    add("LOCATION1", QMetaType::QString, 100);
    add("CHANGED", QMetaType::Int);
    add("VALUE_PRICE", QMetaType::Double);
    add("VALUE_ESTIMATE_VALUE", QMetaType::Double);
    add("NOTE", QMetaType::QString, 4000);
    cdsQuantitesShow.OnNewRecord = [](CachedDataSet &row) {
        row.SetValue(QStringLiteral("FDC"), 0);
        for (const QString &field : HoldingQuantityFields())
            row.SetValue(field, 0);
        for (const QString &field : HoldingValueFields())
            row.SetValue(field, 0.0);
    };
    // Without a data module there is nobody to ask, so the failed row is skipped.
    tabQuantites.OnReconcileError = [](CachedDataSet &dataSet, const QString &message, TRowState kind) {
        return DMVorelon ? DMVorelon->ReconcileErrorHandler(dataSet, message, kind) : TReconcileAction::Skip;
    };
}

// Nulls count as empty, since QVariant turns them into 0 or an empty text. FDC is compared with 0
// because a ticked one may be stored as -1. The note is trimmed but the place fields are not, so a
// note of blanks is empty while a place of one blank is content. BulkHoldingsEdit passes its own
// data set, which therefore needs the same column names.
bool BrowserQuantitiesView::RowIsEmpty(const CachedDataSet &row)
{
    for (const QString &field : HoldingQuantityFields())
        if (row.Value(field).toLongLong() != 0)
            return false;
    for (const QString &field : HoldingValueFields())
        if (row.Value(field).toDouble() != 0)
            return false;
    if (row.Value(QStringLiteral("FDC")).toInt() != 0 || !row.Value(QStringLiteral("POSTMARK_DATE")).isNull())
        return false;
    for (const QString &field : HoldingPlaceFields())
        if (!row.Value(field).toString().isEmpty())
            return false;
    return row.Value(QStringLiteral("NOTE")).toString().trimmed().isEmpty();
}

void BrowserQuantitiesView::LoadQuantitiesView(qint64 recordId, bool hideEmpty)
{
    cdsQuantitesShow.DisableControls();
    // The AfterPost handler is taken off so that the Post calls below do not run it for rows that
    // are merely being loaded. The guard puts it back and enables the controls on every way out,
    // including the early return and an exception.
    const auto afterPost = std::exchange(cdsQuantitesShow.AfterPost, nullptr);
    const auto finally = qScopeGuard([this, &afterPost] {
        cdsQuantitesShow.AfterPost = afterPost;
        cdsQuantitesShow.EnableControls();
    });
    if (!cdsQuantitesShow.Active())
        cdsQuantitesShow.CreateDataSet();
    // A filter left from the previous load would hide the kinds, whose ID is still null, from the
    // matching below.
    cdsQuantitesShow.SetFiltered(false);
    // Emptying drops the index.
    cdsQuantitesShow.EmptyDataSet();
    cdsQuantitesShow.AddIndex(QStringLiteral("SortFields"), {QStringLiteral("POS")}, {}, false);
    if (recordId <= 0) {
        tabQuantites.Close();
        return;
    }

    tabTemp.Close();
    tabTemp.SetConnection(&FConnection);
    tabTemp.SetUpdateTable(QStringLiteral("VRL_QUANTITES"));
    tabTemp.SetKeyField(QStringLiteral("ID"));
    tabTemp.SetGenerator(QStringLiteral("VRL_QUANTITES_ID_GEN"));
    tabTemp.SetSQL(QStringLiteral("SELECT   * FROM   VRL_QUANTITES"));
    tabTemp.SetParams({});
    tabTemp.Open();
    // ID is not copied from the kind, so it stays null until a holding claims the row.
    for (tabTemp.First(); !tabTemp.Eof(); tabTemp.Next()) {
        cdsQuantitesShow.Append();
        for (const char *field : {"POS", "LETTER", "CON_ID", "CONDITION", "GUM_CON_ID", "GUM_CONDITION"})
            cdsQuantitesShow.SetValue(QLatin1String(field), tabTemp.Value(QLatin1String(field)));
        cdsQuantitesShow.Post();
    }
    tabTemp.Close();

    tabQuantites.Close();
    tabQuantites.SetConnection(&FConnection);
    tabQuantites.SetUpdateTable(QStringLiteral("VRL_COLLECTION_QUANTITES"));
    tabQuantites.SetKeyField(QStringLiteral("ID"));
    tabQuantites.SetGenerator(QStringLiteral("VRL_COLLECTION_QUANTITES_ID_GEN"));
    tabQuantites.SetSQL(QStringLiteral(
        "SELECT   * FROM   VRL_COLLECTION_QUANTITES WHERE   (COL_ID = ?) ORDER BY    CONDITION, GUM_CONDITION "));
    tabQuantites.SetParams({recordId});
    tabQuantites.Open();

    // The count gives appended rows their negative POS. With three holdings, the first gets 1 - 3
    // - 1 = -3 and the last 3 - 3 - 1 = -1, which sorts them before kinds with a POS from 0 up and
    // keeps their own order.
    const int holdings = tabQuantites.RecordCount();
    const int condition = cdsQuantitesShow.FieldIndex(QStringLiteral("CONDITION"));
    const int gumCondition = cdsQuantitesShow.FieldIndex(QStringLiteral("GUM_CONDITION"));
    for (tabQuantites.First(); !tabQuantites.Eof(); tabQuantites.Next()) {
        const QString storedCondition = tabQuantites.Value(QStringLiteral("CONDITION")).toString().trimmed();
        const QString storedGum = tabQuantites.Value(QStringLiteral("GUM_CONDITION")).toString().trimmed();
        int match = -1;
        // The loop ends at the first row whose two trimmed texts agree; a null compares as an
        // empty text.
        for (int row = 0; row < cdsQuantitesShow.RecordCount() && match < 0; ++row)
            if (cdsQuantitesShow.ValueAt(row, condition).toString().trimmed() == storedCondition
                && cdsQuantitesShow.ValueAt(row, gumCondition).toString().trimmed() == storedGum)
                match = row;
        // Despite its name, this is true when the matching row is still empty and can take the
        // holding. A row already taken leads to an appended one, so a second holding of the same
        // pair does not overwrite the first.
        bool filled = false;
        if (match >= 0) {
            cdsQuantitesShow.SetRecNo(match + 1);
            filled = RowIsEmpty(cdsQuantitesShow);
        }
        if (filled) {
            cdsQuantitesShow.Edit();
        } else {
            cdsQuantitesShow.Append();
            cdsQuantitesShow.SetValue(QStringLiteral("POS"), tabQuantites.RecNo() - holdings - 1);
            // An appended row has no kind to take its condition from, so the holding's own texts
            // and IDs are used.
            for (const char *field : {"CON_ID", "CONDITION", "GUM_CON_ID", "GUM_CONDITION"})
                cdsQuantitesShow.SetValue(QLatin1String(field), tabQuantites.Value(QLatin1String(field)));
        }
        for (const QString &field : CopiedFields())
            cdsQuantitesShow.SetValue(field, tabQuantites.Value(field));
        if (!tabQuantites.IsNull(QStringLiteral("POSTMARK_DATE")))
            cdsQuantitesShow.SetValue(QStringLiteral("POSTMARK_DATE"), tabQuantites.Value(QStringLiteral("POSTMARK_DATE")));
        cdsQuantitesShow.Post();
    }
    // The filter comes last, when the holdings have brought their IDs into the rows.
    SetHideEmpty(hideEmpty);
}

void BrowserQuantitiesView::SetHideEmpty(bool hideEmpty)
{
    if (!cdsQuantitesShow.Active())
        return;
    // Kinds without a holding have a null ID and drop out. An empty filter text goes with
    // switching filtering off.
    cdsQuantitesShow.SetFilter(hideEmpty ? QStringLiteral("(ID <> null)") : QString());
    cdsQuantitesShow.SetFiltered(hideEmpty);
    // The current row may just have been hidden, so the cursor goes to the first one showing.
    cdsQuantitesShow.First();
}
