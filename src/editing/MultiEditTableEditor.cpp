/*
 * Keeps edited collection rows consistent and writes them to the database. KeepDerivedFields runs
 * before a row is posted, compares its values with the old ones, fills the dependent columns and
 * notes in FChangedLists which pick lists are affected. SaveChanges later applies the cached rows
 * in one transaction and uses that set to reload those lists. LoadLookupLists should run before
 * editing starts, because the country lookup needs its table open. The picture and keyword reads
 * use the same connection but take no part in saving.
 */
#include "editing/MultiEditTableEditor.h"

#include "collection/BrowserDataSetRules.h"
#include "database/DataModuleVorelList.h"
#include "database/DataModuleVorelon.h"
#include "database/DistinctValueLists.h"
#include "framework/BusyIndicator.h"
#include "framework/TarnResourceString.h"
#include "framework/TarnTypes.h"
#include "framework/TextFunctions.h"
#include "framework/UserPrompt.h"

#include <QCoreApplication>

#include <functional>

namespace {

// Passed to ApplyOrRaise and shown in the message that SaveChanges builds from reconcile errors.
const QString kFormName = QStringLiteral("frmVorelCollectionMultiEditTable");

using Column = MultiEditTableColumn;

// The columns whose change counts as a change of catalogue data here.
const QStringList &catalogueDataFields()
{
    // One changed column from this list makes KeepDerivedFields stamp
    // RECORD_LAST_COLNECT_DATA_EDIT. COLOR and SCOTT_NUMBER, for example, are absent, so editing
    // only those leaves the stamp as it was.
    static const QStringList fields{
        QStringLiteral("COU_ID"),      QStringLiteral("SERIES"),        QStringLiteral("ISSUED_YEAR"),
        QStringLiteral("EMISSION"),    QStringLiteral("FORMAT"),        QStringLiteral("SUBFORMAT"),
        QStringLiteral("PERFORATION"), QStringLiteral("PRINTING_TYPE"), QStringLiteral("MICHEL_NUMBER"),
        QStringLiteral("STANLEY_GIBBONS_NUMBER"), QStringLiteral("NAME"), QStringLiteral("ISSUED_DATE"),
        QStringLiteral("EXPIRY_DATE"), QStringLiteral("EXPIRY_YEAR"),   QStringLiteral("PRINT_RUN"),
        QStringLiteral("DENOMINATION")};
    return fields;
}

// False for a column the record does not have, so callers can test fields without knowing which
// ones the query selects.
bool changed(const CachedDataSet &record, const QString &field)
{
    return record.HasField(field) && !CachedDataSet::ValuesEqual(record.Value(field), record.OldValue(field));
}

// The text with its first letter a to z upper-cased when it is not blank.
QString capitalised(const QString &text)
{
    return text.trimmed().isEmpty() ? text : UpperFirstAscii(text);
}

}

MultiEditTableEditor::MultiEditTableEditor(TDMVorelon &vorelon, TDMVorelList &lists)
    : FVorelon(vorelon), FLists(lists)
{
}

const QVector<MultiEditTableColumn> &MultiEditTableEditor::Columns()
{
    // The values follow the struct's order: caption, field, kind, maximum length, shown at start,
    // read-only. NAME, for example, takes up to 200 characters, is shown at start and can be
    // edited. QT_TRANSLATE_NOOP only marks a caption for translation and yields the source text,
    // so the code that displays it has to translate it with the same context.
    static const QVector<Column> columns{
        {"", "ID", Column::Number, 0, false, true},
        {QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEditTable", "Image"), "IMAGE", Column::Picture, 0, false, true},
        {QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEditTable", "Auto Index"), "INDEX_AUTO_SHOW", Column::Text, 0, false, true},
        {QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEditTable", "Name"), "NAME", Column::Text, 200, true, false},
        {QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEditTable", "Custom Index"), "INDEX_CUSTOM", Column::Text, 30, false, false},
        {QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEditTable", "Country"), "COU_ID", Column::CountryList, 0, true, false},
        {QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEditTable", "Series"), "SERIES", Column::ValueList, 200, true, false},
        {QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEditTable", "Year of Issue"), "ISSUED_YEAR", Column::Number, 4, true, false},
        {QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEditTable", "Denomination"), "DENOMINATION", Column::Text, 150, true, false},
        {QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEditTable", "Print Run"), "PRINT_RUN", Column::Number, 18, true, false},
        {QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEditTable", "Color"), "COLOR", Column::ValueList, 150, true, false},
        {QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEditTable", "Format"), "FORMAT", Column::ValueList, 150, true, false},
        {QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEditTable", "Subformat"), "SUBFORMAT", Column::ValueList, 150, true, false},
        {QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEditTable", "Emission"), "EMISSION", Column::ValueList, 150, true, false},
        {QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEditTable", "Michel No."), "MICHEL_NUMBER", Column::Text, 100, true, false},
        {QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEditTable", "Stanley G. No."), "STANLEY_GIBBONS_NUMBER", Column::Text, 100, true, false},
        {QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEditTable", "Scott No."), "SCOTT_NUMBER", Column::Text, 100, true, false},
        {QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEditTable", "Yvert et Tellier No."), "YVERT_ET_TELLIER_NUMBER", Column::Text, 100, true, false},
        {QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEditTable", "AFA No."), "AFA_NUMBER", Column::Text, 100, true, false},
        {QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEditTable", "WADP (WNS) No."), "WADP_WNS_NUMBER", Column::Text, 100, true, false},
        {QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEditTable", "Catalog No."), "CATALOG_NUMBER", Column::Text, 100, true, false},
        {QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEditTable", "Catalog 2 No."), "CATALOG_NUMBER_2", Column::Text, 100, true, false},
        {QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEditTable", "Date of Issue"), "ISSUED_DATE", Column::Date, 0, false, false},
        {QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEditTable", "Issued By"), "ISSUED_BY", Column::ValueList, 150, false, false},
        {QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEditTable", "Printed By"), "PRINTING_BY", Column::ValueList, 150, false, false},
        {QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEditTable", "Year of Expiry"), "EXPIRY_YEAR", Column::Number, 4, false, false},
        {QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEditTable", "Date of Expiry"), "EXPIRY_DATE", Column::Date, 0, false, false},
        {QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEditTable", "Overprint"), "OVERPRINT", Column::Check, 0, false, false},
        {QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEditTable", "Overprint Type"), "OVERPRINT_TYPE", Column::ValueList, 150, true, false},
        {QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEditTable", "Perforation"), "PERFORATION", Column::ValueList, 150, false, false},
        {QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEditTable", "Size"), "SIZE", Column::ValueList, 50, false, false},
        {QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEditTable", "Shape"), "SHAPE", Column::ValueList, 50, false, false},
        {QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEditTable", "Material"), "MATERIAL", Column::ValueList, 50, false, false},
        {QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEditTable", "Printing Type"), "PRINTING_TYPE", Column::ValueList, 100, false, false},
        {QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEditTable", "Watermarked"), "WATERMARKED", Column::Check, 0, false, false},
        {QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEditTable", "Watermark Type"), "WATERMARK_TYPE", Column::ValueList, 150, true, false},
        {QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEditTable", "Group"), "GROUP_NAME", Column::ValueList, 100, false, false},
        {QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEditTable", "Custom 1"), "CUSTOM1", Column::Text, 50, false, false},
        {QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEditTable", "Custom 2"), "CUSTOM2", Column::Text, 50, false, false},
        {QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEditTable", "Custom 3"), "CUSTOM3", Column::ValueList, 150, false, false},
        {QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEditTable", "Record Added"), "RECORD_ADDED", Column::Date, 0, false, true},
        {QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEditTable", "Record Last Edited"), "RECORD_LAST_EDIT", Column::Date, 0, false, true},
        {QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEditTable", "Web Link 1"), "WEB_LINK1", Column::Link, 350, false, false},
        {QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEditTable", "Web Link 2"), "WEB_LINK2", Column::Link, 350, false, false},
        {QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEditTable", "Colnect No."), "UNIQUE_NUMBER", Column::Text, 0, false, true},
    };
    return columns;
}

CachedDataSet *MultiEditTableEditor::ListOf(const QString &field) const
{
    // The country column holds an id from a table of its own, so it is answered before the
    // distinct value lists are searched.
    if (field == QLatin1String("COU_ID"))
        return &FLists.tabCountry;
    const TDistinctValueList *list = FindDistinctValueList(field);
    // dataSet is a pointer to member, so the shared list description resolves to the data set
    // inside this editor's FLists. The data module keeps ownership of what is returned.
    return list ? &(FLists.*(list->dataSet)) : nullptr;
}

void MultiEditTableEditor::LoadLookupLists(const QStringList &visibleFields, BusyIndicator &progress)
{
    // Collected first so that the indicator's maximum is the number of lists that really get
    // opened. With three visible list columns, one of them already active, the maximum is 2 and
    // the position steps through 1 and 2.
    QList<const TDistinctValueList *> closed;
    for (const TDistinctValueList &list : DistinctValueLists())
        if (visibleFields.contains(QLatin1String(list.field)) && !(FLists.*(list.dataSet)).Active())
            closed << &list;
    progress.setMaximum(int(closed.size()));
    int done = 0;
    for (const TDistinctValueList *list : closed) {
        (FLists.*(list->refresh))(true);
        progress.setPosition(++done);
    }
    // Opened whichever columns are visible, because KeepDerivedFields looks up country names here.
    // Without rows to match, it would reset a changed COU_ID to null.
    if (!FLists.tabCountry.Active())
        FLists.SetDataSetCountry(true);
}

void MultiEditTableEditor::KeepDerivedFields(CachedDataSet &record, const QDateTime &now)
{
    // These two are written on every call, before any test for changes, so a post that alters
    // nothing else still sets them.
    record.SetValue(QStringLiteral("RECORD_LAST_EDIT"), now.date());
    record.SetValue(QStringLiteral("SYNC"), 1);

    if (changed(record, QStringLiteral("COU_ID"))) {
        const QVariant id = record.Value(QStringLiteral("COU_ID"));
        CachedDataSet &countries = FLists.tabCountry;
        const int key = countries.FieldIndex(QStringLiteral("ID"));
        const int name = countries.FieldIndex(QStringLiteral("NAME"));
        // Stays invalid when the id is null, when a column is missing or when no row matches; all
        // three end in the else branch below.
        QVariant found;
        for (int row = 0; !id.isNull() && key >= 0 && name >= 0 && row < countries.RecordCount(); ++row)
            if (countries.ValueAt(row, key).toLongLong() == id.toLongLong())
                found = countries.ValueAt(row, name);
        if (found.isValid()) {
            record.SetValue(QStringLiteral("COU_NAME"), found);
        } else {
            // A cleared or unknown country empties both columns, so the record never keeps an id
            // beside another country's name. The nulls carry their column types.
            record.SetValue(QStringLiteral("COU_ID"), QVariant(QMetaType(QMetaType::LongLong)));
            record.SetValue(QStringLiteral("COU_NAME"), QVariant(QMetaType(QMetaType::QString)));
        }
        FChangedLists.insert(QStringLiteral("COU_ID"));
    }

    // Remembered before the loop below rewrites NAME. If "Red" was changed to "red", capitalising
    // restores "Red" and changed() would then answer false, although NAME_YEAR still has to be
    // worked out again.
    const bool nameChanged = changed(record, QStringLiteral("NAME"));
    for (const QString &field : {QStringLiteral("NAME"), QStringLiteral("SERIES")}) {
        if (!changed(record, field))
            continue;
        const QString text = capitalised(record.Value(field).toString());
        // A null stays null instead of turning into empty text. The sort column is still
        // rewritten, from the empty text, so that no old sort name remains.
        if (!record.IsNull(field))
            record.SetValue(field, text);
        if (record.HasField(field + QStringLiteral("_SORT")))
            record.SetValue(field + QStringLiteral("_SORT"), capitalised(GetSortName(text)));
    }

    // Runs after the capitalising above, so a changed SERIES reaches its pick list in its final
    // spelling.
    for (const TDistinctValueList &list : DistinctValueLists()) {
        const QString field = QLatin1String(list.field);
        if (!changed(record, field))
            continue;
        // Noted before the checks below, so a cleared value or a closed list still leads to a
        // refresh after saving.
        FChangedLists.insert(field);
        const QVariant value = record.Value(field);
        CachedDataSet &values = FLists.*(list.dataSet);
        if (!values.Active() || value.isNull() || value.toString().isEmpty())
            continue;
        // The list has no update table: the row stays a cached change that
        // nothing applies, and the drop-down offers it at once.
        const TBookmark current = values.IsEmpty() ? 0 : values.GetBookmark();
        // Appends only a value the list does not hold yet, so entering the same text in several
        // records adds it once.
        if (!values.Locate(field, {value})) {
            values.Append();
            values.SetValue(field, value);
            values.Post();
        }
        // Locate and Append move the list's current row, so the earlier one is restored. A
        // bookmark of 0 means the list was empty and there is nothing to go back to.
        if (current && values.BookmarkValid(current))
            values.GotoBookmark(current);
    }

    // Comes after the name loop because the text is built from the capitalised NAME. A query
    // without NAME_YEAR is skipped.
    if ((nameChanged || changed(record, QStringLiteral("ISSUED_YEAR"))) && record.HasField(QStringLiteral("NAME_YEAR")))
        record.SetValue(QStringLiteral("NAME_YEAR"),
                        NameYearText(record.Value(QStringLiteral("NAME")), record.Value(QStringLiteral("ISSUED_YEAR"))));

    // The twin is addressed by name, the field plus "_K", and is renewed only when its number
    // changed.
    for (const QString &field : CatalogNumberFields())
        if (changed(record, field))
            record.SetValue(field + QStringLiteral("_K"), CatalogSortTwin(record.Value(field).toString(), false));

    // One changed column is enough, hence the break. The test sees the values as rewritten above,
    // so a NAME that capitalising has turned back into its old text no longer counts. Unlike
    // RECORD_LAST_EDIT, this stamp keeps the time of day.
    for (const QString &field : catalogueDataFields())
        if (changed(record, field)) {
            record.SetValue(QStringLiteral("RECORD_LAST_COLNECT_DATA_EDIT"), now);
            break;
        }
}

bool MultiEditTableEditor::SaveChanges(CachedDataSet &records)
{
    // Stands outside the try block, so an exception raised here reaches the caller before a
    // transaction is started or the controls are disabled.
    records.CheckBrowseMode();
    TFDConnection &connection = FVorelon.FDConnection1;
    // The catch block picks its message by whether this list is empty, so entries left from an
    // earlier save would be reported as errors of this one.
    FVorelon.FReconcileErrors.clear();
    records.DisableControls();
    bool saved = false;
    try {
        connection.StartTransaction();
        TDMVorelon::ApplyOrRaise(records, kFormName);
        connection.Commit();
        // Follows Commit so that the cached changes are given up only once the database has them.
        // If Commit throws, this line is skipped and the changes remain for another try.
        records.CommitUpdates();
        saved = true;
    } catch (const std::exception &e) {
        // StartTransaction itself may have thrown, and then there is nothing to roll back.
        if (connection.InTransaction())
            connection.Rollback();
        // Every change stays to be saved again.
        records.RevertAppliedMarks();
        QString text;
        // Without reconcile errors the exception's own text is shown. With them, the message is a
        // heading, the form name and then one error per line.
        if (FVorelon.FReconcileErrors.isEmpty()) {
            const auto *error = dynamic_cast<const EError *>(&e);
            text = error ? error->message() : QString::fromLocal8Bit(e.what());
        } else {
            text = ResString(rsErrorAtApplyingData) + QLatin1Char('\n') + ResString(rsForm) + kFormName
                   + QLatin1Char('\n') + FVorelon.FReconcileErrors.join(QLatin1Char('\n'));
        }
        UserPrompt::current().showError(text);
    }
    FVorelon.FReconcileErrors.clear();
    records.EnableControls();
    // FChangedLists is kept on failure, so the next successful save still refreshes the lists
    // noted so far.
    if (!saved)
        return false;
    // Done after the commit, so the reloaded lists are read with the saved values already in the
    // database.
    for (const QString &field : std::as_const(FChangedLists))
        refreshList(field);
    FChangedLists.clear();
    return true;
}

void MultiEditTableEditor::refreshList(const QString &field)
{
    // The rows are already saved at this point, so an EError is shown and goes no further;
    // SaveChanges moves on to the next list and still returns true.
    try {
        if (field == QLatin1String("COU_ID")) {
            FLists.SetDataSetCountry(true);
            FLists.SetDataSetCountryInColl(true);
        } else if (const TDistinctValueList *list = FindDistinctValueList(field)) {
            (FLists.*(list->refresh))(true);
        }
    } catch (const EError &error) {
        UserPrompt::current().showError(error.message());
    }
}

bool MultiEditTableEditor::RefreshImages(const QVariant &id)
{
    // The Active test covers the first call and a read that failed after the Close below. A caller
    // can also close tabImages to force a new read for the same record.
    if (tabImages.Active() && CachedDataSet::ValuesEqual(FImagesOf, id))
        return false;
    tabImages.Close();
    tabImages.SetConnection(&FVorelon.FDConnection1);
    // A null id needs no special case: in SQL, COL_ID = NULL matches no row, so the set opens
    // empty.
    tabImages.SetSQL(QStringLiteral("SELECT * FROM VRL_IMAGE WHERE COL_ID = ? ORDER BY POS"));
    tabImages.SetParams({id});
    tabImages.Open();
    // Stored only after Open has succeeded, so an id whose read failed is not remembered as
    // loaded.
    FImagesOf = id;
    return true;
}

QString MultiEditTableEditor::RefreshKeywords(const QVariant &id)
{
    // Closed before the null test, so a null id does not leave the previous record's keywords in
    // the set.
    tabKeywords.Close();
    if (id.isNull())
        return {};
    tabKeywords.SetConnection(&FVorelon.FDConnection1);
    tabKeywords.SetSQL(QStringLiteral("SELECT K_LINK.ID, K_LINK.KEY_ID, K_LINK.COL_ID, KEYW.NAME AS KEY_NAME"
                                      " FROM VRL_KEYWORDS KEYW INNER JOIN VRL_COL_KEY_LINK K_LINK ON (KEYW.ID = K_LINK.KEY_ID)"
                                      " WHERE K_LINK.COL_ID = ? ORDER BY KEYW.NAME"));
    tabKeywords.SetParams({id});
    tabKeywords.Open();
    // Names are collected by row index in the query's order. Keywords A and B give "A, B", and a
    // record without keywords gives empty text.
    QStringList names;
    const int name = tabKeywords.FieldIndex(QStringLiteral("KEY_NAME"));
    for (int row = 0; row < tabKeywords.RecordCount(); ++row)
        names << tabKeywords.ValueAt(row, name).toString();
    return names.join(QStringLiteral(", "));
}

void MultiEditTableEditor::CancelChanges(CachedDataSet &records)
{
    // Cancel ends the edit in progress on the current row, then CancelUpdates drops the posted
    // rows still cached. FChangedLists is not touched, so lists noted earlier are still refreshed
    // by the next successful save.
    records.Cancel();
    records.CancelUpdates();
}
