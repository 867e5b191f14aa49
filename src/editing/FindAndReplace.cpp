/*
 * Replaces text in chosen columns of many records, in steps the caller drives. OpenCandidates runs
 * the query from CandidateSql and loads the matching rows; ReplaceRow then handles one row at a
 * time, changing only the cached data. Each Post passes through keepDerivedColumns, which keeps
 * the sort columns in step. Save writes the collected edits together, Discard drops them, and
 * Close comes last.
 */
#include "editing/FindAndReplace.h"

#include "collection/BrowserDataSetRules.h"
#include "collection/SqlLiterals.h"
#include "database/DataModuleVorelon.h"
#include "framework/SqlQuote.h"
#include "framework/TarnResourceString.h"
#include "framework/TarnTypes.h"

namespace {

const QString kFormName = QStringLiteral("frmVorelCollectionFindAndReplace");

// Finding "red" gives "red%", "%red" or "%red%". A % or _ typed by the user still works as a
// wildcard in the query, but ReplaceRow looks for the literal text, so extra rows found that way
// stay unchanged.
QString likePattern(const QString &find, TReplaceType type)
{
    switch (type) {
    case TReplaceType::BeginsWith:
        return find + QLatin1Char('%');
    case TReplaceType::EndsWith:
        return QLatin1Char('%') + find;
    case TReplaceType::Contains:
        break;
    }
    return QLatin1Char('%') + find + QLatin1Char('%');
}

// The stored columns that follow a replaced one.
QStringList derivedColumns(const QString &field)
{
    // NAME leads to NAME_SORT, and a catalog number field to its own name with "_K". These columns
    // must be loaded with the field, or the hook before posting could not update them.
    if (field == QLatin1String("NAME") || field == QLatin1String("SERIES"))
        return {field + QStringLiteral("_SORT")};
    if (CatalogNumberFields().contains(field))
        return {field + QStringLiteral("_K")};
    return {};
}

}

FindAndReplace::FindAndReplace(TDMVorelon &vorelon) : FVorelon(vorelon)
{
    // The hook captures this object, so the object must stay at its address as long as the data
    // set can post.
    tabCollectionList.BeforePost = [this](CachedDataSet &record) { keepDerivedColumns(record); };
}

// An empty result means the request was refused: no fields, an unusable field name or a selected
// ID that is not a number. OpenCandidates turns it into an error.
QString FindAndReplace::CandidateSql(const FindAndReplaceRequest &request)
{
    if (request.fields.isEmpty())
        return {};
    const QString pattern = SqlQuoted(likePattern(request.find.trimmed(), request.type).trimmed());
    QStringList conditions;
    QStringList columns{QStringLiteral("ID"), QStringLiteral("SYNC"), QStringLiteral("RECORD_LAST_EDIT")};
    for (const QString &field : request.fields) {
        // Field names enter the SQL unquoted, so only plain identifiers pass. The second test
        // refuses repeated fields and the three fixed columns.
        if (!IsPlainIdentifier(field) || columns.contains(field))
            return {};
        conditions << QStringLiteral(" (") + field + QStringLiteral(" COLLATE UNICODE_CI LIKE ") + pattern
                          + QStringLiteral(") ");
        columns << field;
    }
    // A second pass, after all chosen fields are listed. Adding NAME_SORT during the first pass
    // would make a later choice of NAME_SORT look like a repeat and refuse the request.
    for (const QString &field : request.fields)
        for (const QString &derived : derivedColumns(field))
            if (!columns.contains(derived))
                columns << derived;
    // The outer brackets hold the OR terms together; without them a following AND would bind to
    // the first term only.
    const QString matches = QLatin1Char('(') + conditions.join(QStringLiteral(" OR ")) + QLatin1Char(')');

    QString where;
    switch (request.scope) {
    case TReplaceScope::MainFormRecords: {
        // A filter that is not empty must bring its own WHERE, since only the empty case adds one.
        const QString filter = request.mainFormFilter.trimmed();
        where = filter.isEmpty() ? QStringLiteral(" WHERE ") + matches : filter + QStringLiteral(" AND ") + matches;
        break;
    }
    case TReplaceScope::AllRecords:
        where = QStringLiteral(" WHERE ") + matches;
        break;
    case TReplaceScope::SelectedRecords: {
        QStringList ids;
        for (const QString &id : request.selectedIds) {
            bool number = false;
            id.toLongLong(&number);
            // One bad ID refuses the whole request instead of quietly working on a smaller
            // selection.
            if (!number)
                return {};
            ids << id.trimmed();
        }
        // Without a selection nothing may be touched.
        const QString selection = ids.isEmpty() ? QStringLiteral("1 = 0") : SqlInList(QStringLiteral("COL.ID"), ids);
        where = QStringLiteral(" WHERE (") + selection + QStringLiteral(") AND ") + matches;
        break;
    }
    }
    // The alias COL is what the selection's COL.ID refers to. The main form's filter lost its
    // leading blank when trimmed, so one is put back before it is joined on.
    return QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM VRL_COLLECTION COL")
           + (where.startsWith(QLatin1Char(' ')) ? where : QLatin1Char(' ') + where);
}

void FindAndReplace::OpenCandidates(const FindAndReplaceRequest &request)
{
    const QString sql = CandidateSql(request);
    // Thrown before any member is set, so a refused request leaves the previous fields, texts and
    // count in place.
    if (sql.isEmpty())
        throw EError(ResString(rsNoFieldsSelected));
    FstSelectedFields = request.fields;
    FFind = request.find.trimmed();
    FReplace = request.replace.trimmed();
    FiRecEditedCount = 0;
    FVorelon.PrepareDataSet(tabCollectionList, QStringLiteral("VRL_COLLECTION"), QStringLiteral("VRL_COLLECTION_ID_GEN"),
                            sql, &FVorelon.FDConnection2);
}

bool FindAndReplace::ReplaceRow(int row)
{
    // Rows are passed counting from 0, while record numbers start at 1.
    tabCollectionList.SetRecNo(row + 1);
    bool changed = false;
    for (const QString &field : std::as_const(FstSelectedFields)) {
        QString text = tabCollectionList.Value(field).toString();
        // The query ignores case but this test does not: finding "Red" also loads a row with
        // "red", which is then left alone. The replace type matters to the query only; here all
        // occurrences in the field change.
        if (FFind.isEmpty() || !text.contains(FFind, Qt::CaseSensitive))
            continue;
        // Edit starts at the first real change, so an untouched row leaves no pending update.
        if (!changed)
            tabCollectionList.Edit();
        tabCollectionList.SetValue(field, text.replace(FFind, FReplace, Qt::CaseSensitive));
        changed = true;
    }
    if (!changed)
        return false;
    // Set before Post, so the mark belongs to the same cached edit as the new texts.
    tabCollectionList.SetValue(QStringLiteral("SYNC"), 1);
    tabCollectionList.Post();
    ++FiRecEditedCount;
    return true;
}

void FindAndReplace::keepDerivedColumns(CachedDataSet &record)
{
    CollectionBeforePost(record, {});
    for (const QString &field : CatalogNumberFields()) {
        // The query loads only the requested catalog fields, so the others are absent here. An
        // unchanged number keeps its stored twin.
        if (!record.HasField(field)
            || CachedDataSet::ValuesEqual(record.Value(field), record.OldValue(field)))
            continue;
        record.SetValue(field + QStringLiteral("_K"), CatalogSortTwin(record.Value(field).toString(), false));
    }
}

bool FindAndReplace::Save()
{
    // On failure the set stays open with its edits, so the caller can try again or call Discard.
    if (!FVorelon.ApplyUpdates(kFormName, {&tabCollectionList}, &FVorelon.FDConnection2))
        return false;
    tabCollectionList.Close();
    FbDataSetRefresh = true;
    return true;
}

void FindAndReplace::Discard()
{
    // Cancel ends an edit still in progress; CancelUpdates then drops those already posted to the
    // cache.
    tabCollectionList.Cancel();
    tabCollectionList.CancelUpdates();
    FiRecEditedCount = 0;
}

void FindAndReplace::Close()
{
    tabCollectionList.Close();
    // Nothing edited and nothing saved means there is no reason to reopen. After Discard the count
    // is 0, so discarded edits alone do not cause it either.
    if (FiRecEditedCount <= 0 && !FbDataSetRefresh)
        return;
    FVorelon.FDConnection2.Close();
    FVorelon.FDConnection2.Open();
}
