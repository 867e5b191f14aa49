/*
 * Fetches the catalogue pictures queued during a synchronisation and puts them into the
 * collection's records. The stamp and product numbers are requested in batches, and the pictures
 * gather in a buffer table keyed by number. Afterwards each queued record is matched to the buffer
 * by its number and gets its picture, or has its picture mark put back. The buffer is scratch
 * space, emptied before and after.
 */
#include "cloudsync/SyncCatalogPictures.h"

#include "cloudsync/SyncFileCodec.h"
#include "database/CachedDataSet.h"
#include "framework/VapiFieldDecoding.h"
#include "framework/VapiQueryBuilders.h"
#include "framework/VapiReplyParsers.h"
#include "framework/WebServiceAddress.h"

namespace {
const int numbersPerRequest = 10;

// Each row holds the number and the picture, both in Base64. Rows with fewer than two fields, or
// with either one empty, are passed over, so their records count as having no picture.
void readReply(const QString &reply, TMemTable &buffer)
{
    QStringList rows;
    ParseBracketList(reply, rows);
    for (const QString &row : std::as_const(rows)) {
        if (row.trimmed().isEmpty())
            continue;
        QStringList fields;
        SplitToList(row, fields, QLatin1Char(','));
        if (fields.size() < 2)
            continue;
        const QString number = DecodeJsonText(DecodeBase64Text(fields.at(0))).trimmed();
        const QString picture = fields.at(1).trimmed();
        if (number.isEmpty() || picture.isEmpty())
            continue;
        buffer.Append();
        buffer.SetValue(QStringLiteral("UNIQUE_NUMBER"), number);
        buffer.SetValue(QStringLiteral("IMAGE"), QByteArray::fromBase64(picture.toLatin1()));
        buffer.Post();
    }
}

void fetchPage(const QString &page, const QStringList &numbers, TMemTable &buffer, SyncProgress &progress,
               const SyncHttpGet &get)
{
    QStringList batch;
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        batch << numbers.at(i);
        // Sends on every tenth number and on the last one: 25 numbers go out as 10, 10 and 5.
        if (batch.size() == numbersPerRequest || i == numbers.size() - 1) {
            try {
                readReply(get(WebServiceUrl(page + BuildReturnImageQuery(batch.join(QLatin1Char(','))))), buffer);
            } catch (const std::exception &) {
                // A batch the web API does not deliver leaves its records as they are.
            }
            batch.clear();
        }
        // Counted for each number and outside the try, so the bar moves on evenly even when a
        // batch fails.
        progress.Advance(SyncProgress::LineBar, 0.4);
        progress.ProcessEvents();
    }
}

// Undoes the mark of a record whose picture did not come.
void keepPictureMark(CachedDataSet &collection)
{
    const QString field = QStringLiteral("COLNECT_IMAGE_EXISTS");
    // A newly inserted record has no earlier value to go back to, so its mark becomes null.
    const QVariant before = collection.UpdateStatus() == rsInserted ? QVariant() : collection.OldValue(field);
    // Leaves a record whose mark has not changed out of editing altogether.
    if (CachedDataSet::ValuesEqual(before, collection.Value(field)))
        return;
    collection.Edit();
    collection.SetValue(field, before);
    collection.Post();
}
}

void DownloadCatalogImages(SyncImportState &state, TMemTable &buffer, SyncProgress &progress, const SyncHttpGet &get)
{
    if (state.SyncImageStampNumbers.isEmpty() && state.SyncImageProductNumbers.isEmpty())
        return;
    // Rows left from an earlier use could otherwise be found by Locate and pass for fresh
    // pictures.
    buffer.EmptyDataSet();
    try {
        fetchPage(QStringLiteral("/VAPI/VAPIStampReturnImage.php"), state.SyncImageStampNumbers, buffer, progress, get);
        fetchPage(QStringLiteral("/VAPI/VAPIPhilatelicProductReturnImage.php"), state.SyncImageProductNumbers, buffer,
                  progress, get);
        SyncDataSet &collection = state.Records->SyncCollection;
        // Runs after both fetches, since a queued record may need a picture from either of them.
        for (const QString &guid : std::as_const(state.SyncImageRecordGuids)) {
            if (!collection.Find(QStringLiteral("UNIQUE_GUID"), guid))
                continue;
            const QString number = collection.Value(QStringLiteral("UNIQUE_NUMBER")).toString();
            // A number is absent from the buffer when its batch failed or its row was passed over.
            if (buffer.Locate(QStringLiteral("UNIQUE_NUMBER"), {number}) && !buffer.IsNull(QStringLiteral("IMAGE"))) {
                collection.Edit();
                collection.SetValue(QStringLiteral("COLNECT_IMAGE_EXISTS"), 1);
                collection.SetValue(QStringLiteral("IMAGE"), buffer.Value(QStringLiteral("IMAGE")));
                collection.Post();
            } else {
                keepPictureMark(collection);
            }
            progress.Advance(SyncProgress::LineBar, 0.1);
        }
    } catch (...) {
        // The buffer is emptied on failure too, and the exception then goes on to the caller.
        buffer.EmptyDataSet();
        throw;
    }
    buffer.EmptyDataSet();
}
