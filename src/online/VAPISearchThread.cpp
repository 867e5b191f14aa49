/*
 * Runs one catalogue search on a worker thread: it asks for the page size and record count, then
 * fetches, decodes and hands over one page after another. Each page is appended on the UI thread,
 * and the worker waits for that before it fetches the next, so at most one page is in transit.
 * Captions pass between the threads under FLock, while counters and stop flags are atomics. FStop
 * ends the run between pages; FForcedStop also ends it between rows, during the wait for the UI
 * thread and through the flag given to the HTTP calls.
 */
#include "online/VAPISearchThread.h"

#include "database/DataModuleVorelTemp.h"
#include "framework/PictureFunctions.h"
#include "framework/TarnResourceString.h"
#include "framework/VapiReplyParsers.h"
#include "online/AbortableHttpGet.h"

#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QWaitCondition>

#include <cmath>
#include <memory>

namespace {

// Milliseconds the worker waits between looks at the force-stop flag while the UI
// thread appends a page.
constexpr int HandOverCheckMs = 20;

QString unit(qint64 value, const char *name)
{
    return QString::number(value) + QLatin1Char(' ') + QLatin1String(name) + (value == 1 ? QString() : QStringLiteral("s"));
}

// A page waiting on the UI thread, and its outcome.
struct TPageHandOver {
    QVector<TVAPISearchRow> Rows;
    QMutex Lock;
    QWaitCondition Done;
    bool Finished = false;
    QString Error;
};

} // namespace

TVAPISearchThread::TVAPISearchThread(const QString &ACountry, const QString &AKeywords, const QString &AIssuedYears,
                                     bool AAdditionalImages, int AImportType, const TVAPISearchStartData &start,
                                     TDMVorelTemp &temp, QObject *parent)
    : QThread(parent)
    , FCountry(ACountry)
    , FKeywords(AKeywords)
    , FIssuedYears(AIssuedYears)
    , FAdditionalImages(AAdditionalImages)
    , FImportType(AImportType)
    , FStartData(start)
    , FTemp(temp)
{
    // A provisional figure for the polling window until search stores the server's own count.
    FStampCount = start.ExpectedCount;
    if (!FTemp.FbVAPIResume)
        FTemp.FiVAPIDetailsCount = 0;
    // A resumed run may fetch a partly done page again.
    TMemTable &results = FTemp.cdsImportStampData;
    if (start.Resume && results.Active())
        for (int row = 0; row < results.RecordCount(); ++row)
            FAppendedNumbers.insert(results.ValueAt(row, results.FieldIndex(QStringLiteral("UNIQUE_NUMBER"))).toString());
    // Must stay last: run may begin at once and reads the members set above.
    QThread::start();
}

TVAPISearchThread::~TVAPISearchThread()
{
    if (isRunning()) {
        // A QThread must not be destroyed while it runs. The flag has to be set before wait,
        // because this thread cannot append a queued page while it is blocked here.
        FForcedStop = true;
        wait();
    }
}

QString TVAPISearchThread::RemainingTimeCaption() const
{
    QMutexLocker locker(&FLock);
    return FRemainingTimeCaption;
}

QString TVAPISearchThread::Progress() const
{
    QMutexLocker locker(&FLock);
    return FProgress;
}

QString TVAPISearchThread::ErrorText() const
{
    QMutexLocker locker(&FLock);
    return FErrorText;
}

void TVAPISearchThread::setCaption(QString &caption, const QString &text)
{
    QMutexLocker locker(&FLock);
    caption = text;
}

QString TVAPISearchThread::RemainingTimeText(qint64 seconds)
{
    // For example, 3725 seconds give 1 hour, 62 % 60 = 2 minutes and 5 seconds; 45 seconds give "0
    // Minutes and 45 Seconds" with no hour part.
    const qint64 hours = seconds / 3600;
    const qint64 minutes = seconds / 60 % 60;
    QString text = ResString(rsRemainingTimeAbout) + QLatin1Char(' ');
    if (hours > 0)
        text += unit(hours, "Hour") + QStringLiteral(", ");
    return text + unit(minutes, "Minute") + QStringLiteral(" and ") + unit(seconds % 60, "Second");
}

void TVAPISearchThread::run()
{
    setCaption(FRemainingTimeCaption, ResString(rsUpdatingLookupData));
    try {
        QNetworkAccessManager http;
        if (FImportType == VAPIImportTypeStamps)
            SearchStamps(http);
        else if (FImportType == VAPIImportTypeProducts)
            SearchPhilatelicProducts(http);
    } catch (const EError &error) {
        // The text is stored before the flag is raised, so a poll that sees FError also finds the
        // message.
        setCaption(FErrorText, error.message());
        FError = true;
    } catch (const std::exception &error) {
        setCaption(FErrorText, QString::fromLocal8Bit(error.what()));
        FError = true;
    }
    // A forced stop can make a request fail, and such a failure is not reported as an error.
    if (FForcedStop)
        FError = false;
    // Set last, so whoever sees it true also sees the final FError.
    FFinished = true;
}

void TVAPISearchThread::SearchStamps(QNetworkAccessManager &http)
{
    search(http, QStringLiteral("/VAPI/VAPIStampSearchRecCount.php"), QStringLiteral("/VAPI/VAPIStampMainSearch.php"));
}

void TVAPISearchThread::SearchPhilatelicProducts(QNetworkAccessManager &http)
{
    search(http, QStringLiteral("/VAPI/VAPIPhilatelicProductSearchRecCount.php"),
           QStringLiteral("/VAPI/VAPIPhilatelicProductMainSearch.php"));
}

void TVAPISearchThread::search(QNetworkAccessManager &http, const QString &countPath, const QString &pagePath)
{
    setCaption(FRemainingTimeCaption, ResString(rsRemainingTimeCalculating));
    const QString countReply = AbortableHttpGetText(
        http, FStartData.WebApiAddress + countPath + BuildSearchCountQuery(FCountry, FKeywords, FIssuedYears), FForcedStop);
    // The reply is "page size;record count". The page size has to be above 0 because it is used as
    // a divisor below.
    const QStringList counts = countReply.split(QLatin1Char(';'));
    bool pageSizeOk = false;
    bool recordCountOk = false;
    const int pageSize = counts.value(0).toInt(&pageSizeOk);
    const int recordCount = counts.value(1).toInt(&recordCountOk);
    if (counts.size() != 2 || !pageSizeOk || !recordCountOk || pageSize <= 0 || recordCount < 0)
        throw EError(QStringLiteral("Unexpected record count reply: %1").arg(countReply.left(100)));
    FStampCount = recordCount;
    // Rounds up for a partly filled last page: 1234 records at 50 per page make 24 full pages plus
    // 1, so 25. With 0 records the page loop does not run and the search ends without an error.
    FPacketCount = recordCount / pageSize + (recordCount % pageSize > 0 ? 1 : 0);
    if (recordCount > 0)
        setCaption(FProgress, QString::number(recordCount) + QLatin1Char(' ') + ResString(rsRecordsFound));

    FElapsedSeconds = 0;
    FClock.start();
    FStart = quint32(FClock.elapsed());
    FRecordsDone = FStartData.Resume ? FStartData.RecordsDone : 0;
    // With 120 records done and 50 per page the run starts again at index 2, which is requested as
    // page 3 because the server counts from 1. Rows of that page already in the table are skipped
    // in AppendPage.
    const int startPage = FRecordsDone / pageSize;
    FPacketNoProgress = startPage;
    const int minimumFields = VAPIMinimumFieldCount(FImportType);

    for (int page = startPage; page < FPacketCount; ++page) {
        if (FStop || FForcedStop)
            return;
        const QString reply = AbortableHttpGetText(
            http,
            FStartData.WebApiAddress + pagePath
                + BuildSearchQuery(FStartData.Identity, FStartData.LanguageCode, FCountry, FKeywords, FIssuedYears,
                                   FAdditionalImages, page + 1),
            FForcedStop);
        // An error page read as rows would end the run as if complete, with no resume.
        if (!IsBracketListReply(reply))
            throw EError(QStringLiteral("Unexpected page reply: %1").arg(reply.left(100)));
        QStringList rows;
        ParseBracketList(reply, rows);
        QVector<TVAPISearchRow> decoded;
        decoded.reserve(rows.size());
        for (const QString &rowText : std::as_const(rows)) {
            QStringList fields;
            SplitToList(rowText, fields, QLatin1Char(','));
            // A shorter row is skipped and not counted; the minimum ensures that each position in
            // the layout exists.
            if (fields.size() >= minimumFields) {
                // Leaving here drops the rows of this page decoded so far, as they have not been
                // handed over.
                if (FForcedStop)
                    return;
                decoded.append(DecodeVAPISearchRow(fields, FImportType, FStartData.Lookups));
                ++FRecordsDone;
            }
            UpdateRemainingTime();
        }
        handOver(decoded);
        ++FPacketNoProgress;
        UpdateRemainingTime();
        if (FRecordsDone == FStampCount)
            return;
    }
}

void TVAPISearchThread::handOver(const QVector<TVAPISearchRow> &rows)
{
    // Shared ownership, because after a force stop the worker may leave while the queued call
    // still holds the page.
    auto page = std::make_shared<TPageHandOver>();
    page->Rows = rows;
    // The thread object belongs to the thread that created it, so the queued call runs there and
    // not on the worker. Errors are caught and carried back in the page, to be raised again on the
    // worker and end the run.
    QMetaObject::invokeMethod(this, [this, page] {
        QString error;
        try {
            AppendPage(page->Rows);
        } catch (const EError &failure) {
            error = failure.message();
        }
        QMutexLocker locker(&page->Lock);
        page->Error = error;
        page->Finished = true;
        page->Done.wakeAll();
    }, Qt::QueuedConnection);
    QMutexLocker locker(&page->Lock);
    // A force stop never waits for a UI thread that may itself be waiting
    // for this thread to end.
    while (!page->Finished && !FForcedStop)
        page->Done.wait(&page->Lock, HandOverCheckMs);
    if (!page->Error.isEmpty())
        throw EError(page->Error);
}

void TVAPISearchThread::AppendPage(const QVector<TVAPISearchRow> &rows)
{
    // A page still queued when the force stop came is not added any more.
    if (FForcedStop)
        return;
    TMemTable &results = FTemp.cdsImportStampData;
    if (!results.Active())
        results.Open();
    bool sampleTaken = false;
    for (const TVAPISearchRow &row : rows) {
        const QString number = row.Value(QStringLiteral("UNIQUE_NUMBER")).toString();
        // Only a resumed run skips known numbers; rows without a number are always appended.
        if (FStartData.Resume && !number.isEmpty() && FAppendedNumbers.contains(number))
            continue;
        results.Append();
        for (const auto &[column, value] : row.Values)
            results.SetValue(column, value);
        if (!row.Image.isEmpty())
            results.SetValue(QStringLiteral("IMAGE"), row.Image);
        if (!row.ImageAdd.isEmpty())
            results.SetValue(QStringLiteral("IMAGE_ADD"), row.ImageAdd);
        results.Post();
        FAppendedNumbers.insert(number);
        // Counted after Post, so the counter that a later resume starts from includes only rows
        // really in the table.
        ++FTemp.FiVAPIDetailsCount;
        // The first row with a picture in each page supplies the preview image and its name, so
        // only one picture per page is decoded here.
        if (!sampleTaken && results.Value(QStringLiteral("IMAGE_EXISTS")).toBool()) {
            sampleTaken = true;
            LoadPictureFromBlob(results.Value(QStringLiteral("IMAGE")), FPicture);
            FStampName = results.Value(QStringLiteral("NAME")).toString();
        }
    }
}

void TVAPISearchThread::UpdateRemainingTime()
{
    // Refreshes only when the count is a multiple of 20; the test for 0 also protects the division
    // below.
    if (FRecordsDone <= 0 || FRecordsDone % 20 != 0)
        return;
    const quint32 now = quint32(FClock.elapsed());
    FElapsedSeconds += float(now - FStart) / 1000.0f;
    // Average time per record times the records left: 100 of 500 done in 50 seconds gives 400 *
    // 0.5 = 200 seconds.
    const double remaining = std::nearbyint((FStampCount - FRecordsDone) * (double(FElapsedSeconds) / FRecordsDone));
    setCaption(FRemainingTimeCaption, RemainingTimeText(qint64(remaining)));
    FStart = quint32(FClock.elapsed());
}
