/*
 * Collects the local catalogue numbers that need an update. One query reads the candidates, which
 * are then either taken as they are or sent in batches to the web service, whose replies fill the
 * result. The run's FForcedStop flag is shared with the caller: it ends the loop after a
 * confirmation, and a cancelled call sets it.
 */
#include "online/RecordsForUpdateSearch.h"

#include "database/FDConnection.h"
#include "framework/TarnTypes.h"
#include "framework/VapiReplyParsers.h"
#include "framework/WebServiceAddress.h"
#include "online/UpdateRequests.h"
#include "online/VAPISearchRow.h"
#include "online/WellFormedReply.h"

#include <QSqlError>
#include <QSqlQuery>

RecordsForUpdateSearch::RecordsForUpdateSearch(TFDConnection &connection, TUpdateRun &run, TUpdateHttpGet get)
    : FConnection(connection), FRun(run), FGet(std::move(get))
{
}

void RecordsForUpdateSearch::Search(int importType, const QString &condition, int days, QStringList &found,
                                    const TUpdateProgress &progress, const std::function<void(int)> &onCount)
{
    QSqlQuery query(FConnection.Db());
    query.setForwardOnly(true);
    if (!query.exec(UpdateSearchSql(condition)))
        throw EError(SqlErrorText(query.lastError()));
    // All numbers are read before the first web call, so the query is finished early and the total
    // is known for onCount.
    QStringList numbers;
    while (query.next())
        numbers << query.value(0).toString();
    query.finish();
    found.clear();
    if (onCount)
        onCount(int(numbers.size()));

    QStringList batch;
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        // Checked before each number; answering No clears the flag and the loop goes on. After a
        // Yes, found keeps what earlier batches added.
        if (ConfirmUpdateStop(FRun))
            return;
        if (days == -1) {
            found << numbers.at(i);
        } else {
            batch << numbers.at(i);
            // The second test sends the incomplete last batch: 2500 numbers go out as 1000, 1000
            // and 500.
            if (batch.size() == BatchSize || i == numbers.size() - 1) {
                if (!send(importType, batch.join(QLatin1Char(',')), days, found))
                    return;
                batch.clear();
                // Lets a pending Cancel click set the stop flag, which the next pass of the loop
                // then sees.
                if (progress.ProcessEvents)
                    progress.ProcessEvents();
            }
        }
        if (progress.Advance)
            progress.Advance();
    }
}

void RecordsForUpdateSearch::SearchStampsAndProducts(TUpdateScope scope, const QString &mainFormFilter,
                                                     const QStringList &selectedIds, int days, QStringList &stamps,
                                                     QStringList &products, const TUpdateProgress &progress,
                                                     const std::function<void(int)> &onCount)
{
    stamps.clear();
    products.clear();
    Search(VAPIImportTypeStamps, UpdateSearchCondition(scope, mainFormFilter, selectedIds, VAPIImportTypeStamps), days,
           stamps, progress, onCount);
    // Search returns nothing, so the flag is the only sign that the stamps' search was broken off.
    if (FRun.FForcedStop)
        return;
    Search(VAPIImportTypeProducts, UpdateSearchCondition(scope, mainFormFilter, selectedIds, VAPIImportTypeProducts),
           days, products, progress, onCount);
}

bool RecordsForUpdateSearch::send(int importType, const QString &batch, int days, QStringList &found)
{
    const QString url =
        WebServiceUrl(RecordsForUpdatePath(importType) + BuildRecordsForUpdateQuery(CurrentApiIdentity(), batch, days));
    // Parsed into a list of its own, so that found grows only after a reply was accepted.
    QStringList changed;
    // A reply that is not the list (an error page) fails as an unreachable server does.
    if (!GetWellFormedReply(FGet, url, [&changed](const QString &reply) { return ParseBase64NumberList(reply, changed); })) {
        FRun.FForcedStop = true;
        return false;
    }
    found << changed;
    return true;
}
