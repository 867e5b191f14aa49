/*
 * Fills a new collection record from a stored one, together with its keyword links and pictures.
 * CopyFromSourceRecord reads the source straight from the database, puts the main row into insert
 * state, opens the detail lists for it and appends the copied children. The result stays in the
 * datasets' caches until a later SaveRecordEdits writes it. SaveAndNewClone saves the current
 * record first, so the clone starts from what was just stored.
 */
#include "editing/RecordEditor.h"

#include "database/DataModuleVorelon.h"
#include "database/DataSetFunctions.h"
#include "framework/TarnTypes.h"
#include "framework/UserPrompt.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// A clone is a new record, not a copy of the original's identity, its
// link to the online catalogue or its history.
const QStringList &notCloned()
{
    // The names are in upper case because the copy loop compares them with upper-cased column
    // names; an entry in lower case would never match.
    static const QStringList columns{
        QStringLiteral("ID"),           QStringLiteral("UNIQUE_GUID"),         QStringLiteral("INDEX_AUTO_SHOW"),
        QStringLiteral("UNIQUE_NUMBER"), QStringLiteral("COLNECT_IMAGE_EXISTS"), QStringLiteral("COLNECT_IMAGE_URL"),
        QStringLiteral("RECORD_ADDED"), QStringLiteral("RECORD_LAST_EDIT")};
    return columns;
}

// Runs a query with a single positional parameter and returns it standing before its first row, so
// the caller has to call next(). A failure is thrown as EError, which the caller's catch turns
// into a message.
QSqlQuery runSelect(TFDConnection &connection, const QString &sql, const QVariant &id)
{
    QSqlQuery query(connection.Db());
    query.setForwardOnly(true);
    query.prepare(sql);
    query.addBindValue(id);
    if (!query.exec())
        throw EError(SqlErrorText(query.lastError()));
    return query;
}

}

bool RecordEditor::CopyFromSourceRecord(const QString &sourceId)
{
    CachedDataSet &record = *dsCollectionList;
    // Remembers which dataset is being filled, so that the catch below can name it in the error
    // text.
    CachedDataSet *posting = &record;
    record.DisableControls();
    tabKeywordsAlready.DisableControls();
    tabImages.DisableControls();
    bool copied = true;
    try {
        QSqlQuery source = runSelect(
            FVorelon.FDConnection1,
            QStringLiteral("SELECT C.*, COALESCE(C.NAME, '') || '  (' || COALESCE(CAST(C.ISSUED_YEAR AS VARCHAR(11)), '') "
                           "|| ')' AS NAME_YEAR, 0 AS NEW_SORT FROM VRL_COLLECTION C WHERE C.ID = ?"),
            sourceId.toLongLong());
        if (!source.next())
            throw EError(QStringLiteral("Record %1 not found").arg(sourceId));
        // A row already being inserted is reused; in any other state the open edit is dropped and
        // a fresh row appended, so the original is not overwritten.
        if (record.State() != dsInsert) {
            record.Cancel();
            record.Append();
        }
        const QSqlRecord columns = source.record();
        for (int column = 0; column < columns.count(); ++column) {
            const QString name = columns.fieldName(column).toUpper();
            // Columns the record dataset does not have are passed over, so the query may return
            // more than the dataset shows.
            if (!notCloned().contains(name) && record.HasField(name))
                record.SetValue(name, source.value(column));
        }
        // The details are opened only now, when the new row is current, so they are keyed to the
        // clone. Children appended before this call would be lost when the lists are read again.
        OpenRecordDetailSets();

        posting = &tabKeywordsAlready;
        QSqlQuery links = runSelect(FVorelon.FDConnection1,
                                    QStringLiteral("SELECT L.KEY_ID, K.NAME FROM VRL_COL_KEY_LINK L "
                                                   "LEFT JOIN VRL_KEYWORDS K ON K.ID = L.KEY_ID "
                                                   "WHERE L.COL_ID = ? ORDER BY K.NAME"),
                                    sourceId.toLongLong());
        while (links.next()) {
            tabKeywordsAlready.Append();
            tabKeywordsAlready.SetValue(QStringLiteral("KEY_ID"), links.value(0));
            // The name normally comes from the join in the list's own query; a row appended by
            // hand has to be given it to show one.
            tabKeywordsAlready.SetValue(QStringLiteral("KEY_NAME"), links.value(1));
            tabKeywordsAlready.Post();
        }

        posting = &tabImages;
        QSqlQuery pictures = runSelect(FVorelon.FDConnection1,
                                       QStringLiteral("SELECT * FROM VRL_IMAGE WHERE COL_ID = ? ORDER BY POS"),
                                       sourceId.toLongLong());
        while (pictures.next()) {
            tabImages.Append();
            const QSqlRecord picture = pictures.record();
            for (int column = 0; column < picture.count(); ++column) {
                const QString name = picture.fieldName(column).toUpper();
                // Copying COL_ID would tie the picture to the original record, and ID and
                // UNIQUE_GUID would repeat its identity. PRIMAR is copied, replacing the 0 that a
                // new picture starts with.
                if (name != QLatin1String("ID") && name != QLatin1String("UNIQUE_GUID")
                    && name != QLatin1String("COL_ID") && tabImages.HasField(name))
                    tabImages.SetValue(name, pictures.value(column));
            }
            tabImages.Post();
        }
        tabKeywordsAlready.First();
        tabImages.First();
    } catch (const EError &error) {
        UserPrompt::current().showError(
            posting == &record ? error.message()
                               : TDMVorelon::PostErrorText(FormName, posting->Name(), error.message()));
        // A failure halfway takes back all three datasets, so no clone with only some of its
        // keywords or pictures is left behind.
        for (CachedDataSet *dataSet : {&record, &tabKeywordsAlready, &tabImages}) {
            dataSet->Cancel();
            dataSet->CancelUpdates();
        }
        copied = false;
    }
    tabImages.EnableControls();
    tabKeywordsAlready.EnableControls();
    record.EnableControls();
    // OpenRecordDetailSets has already called this once, but before the copied keywords and
    // pictures were appended, so the listeners are told again.
    if (DetailSetsOpened)
        DetailSetsOpened();
    return copied;
}

void RecordEditor::SaveAndNewClone()
{
    if (!SaveRecordEdits(false, false)) {
        editCurrentRow();
        return;
    }
    // RecordId is read while the saved record is still current; the copy then moves to the new
    // row.
    CopyFromSourceRecord(RecordId().toString());
}
