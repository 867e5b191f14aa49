/*
 * Reads which stamps and products a Colnect account lists and then brings the chosen lists into
 * the local records. CheckColnectAccount must come first: it fills TColnectAccountLists with the
 * decoded per-country replies and totals, and Import works from those kept replies instead of
 * asking for the countries again. Import reports the chosen totals to the web service, then
 * importPhase fetches the items country by country and hands them to one ColnectItemInsertion
 * shared by both phases. A stop or failed request is passed on through FForcedStopCommitted of the
 * run object.
 */
#include "online/ColnectAccountImport.h"

#include "framework/QueryValueEncoding.h"
#include "framework/TarnResourceString.h"
#include "framework/TarnSettings.h"
#include "framework/UserPrompt.h"
#include "framework/VapiQueryBuilders.h"
#include "framework/WebServiceAddress.h"
#include "online/ColnectItemInsertion.h"
#include "online/VAPISearchRow.h"
#include "online/WellFormedReply.h"

namespace {

QString countryListPath(int importType)
{
    return importType == VAPIImportTypeProducts ? QStringLiteral("/VAPI/VAPIPhilatelicProductUsersCountryList.php")
                                                : QStringLiteral("/VAPI/VAPIStampUsersCountryList.php");
}

QString itemListPath(int importType)
{
    return importType == VAPIImportTypeProducts ? QStringLiteral("/VAPI/VAPIPhilatelicProductUsersProductList.php")
                                                : QStringLiteral("/VAPI/VAPIStampUsersStampList.php");
}

QString importLogPath(int importType)
{
    return importType == VAPIImportTypeProducts ? QStringLiteral("/VAPI/VAPIPhilatelicProductImportFromColnectLog.php")
                                                : QStringLiteral("/VAPI/VAPIStampImportFromColnectLog.php");
}

// Sums the totals of the ticked lists of one kind. Ticked lists with 10 and 5 items give 15; a
// ticked but empty list adds 0, so it counts like one not ticked.
int chosenTotal(const TColnectAccountLists &account, const TColnectImportChoices &choices, int kind)
{
    int total = 0;
    for (int list = 0; list < ColnectListCount; ++list)
        if (choices.Ticked[kind][list])
            total += account.Lists[kind][list].Total;
    return total;
}

} // namespace

TColnectAccountOutcome CheckColnectAccount(const QString &typedName, const TColnectGet &get,
                                           const std::function<void()> &refreshLookups,
                                           const std::function<void()> &listRead, TColnectAccountLists &result)
{
    UserPrompt &prompt = UserPrompt::current();
    if (typedName.trimmed().isEmpty()) {
        prompt.showInformation(ResString(rsPleaseDoNotLeaveTheFieldEmpty));
        return TColnectAccountOutcome::EmptyName;
    }
    // Cleared only after the empty-name check, so an empty name leaves the lists of an earlier
    // check as they were.
    result = {};
    result.AccountName = ColnectAccountName(typedName);
    // The name is sent with a blank in front of it here, unlike in the list requests below.
    const std::optional<QString> user = get(WebServiceUrl(QStringLiteral("/VAPI/GetColnectUserInfo.php?&p1=")
                                                          + EncodeQueryValue(QLatin1Char(' ') + result.AccountName)));
    if (!user)
        return TColnectAccountOutcome::Cancelled;
    if (user->contains(QLatin1String("Collector Not Found")) || user->contains(QLatin1String("404 Page not found"))) {
        prompt.showInformation(ResString(rsCollectorNotFoundOnColnectMight));
        return TColnectAccountOutcome::NotFound;
    }
    // Kept as soon as the account is known to exist, so it stays set even when reading the lists
    // is cancelled or fails later.
    Settings.ColnectUsername = result.AccountName;
    if (refreshLookups)
        refreshLookups();
    // The two kinds also serve as the first index of Lists, so their values must stay 0 and 1.
    for (int kind : {VAPIImportTypeStamps, VAPIImportTypeProducts}) {
        for (int list = 0; list < ColnectListCount; ++list) {
            const std::optional<QString> reply =
                get(WebServiceUrl(countryListPath(kind)
                                  + BuildUserCountryListQuery(result.AccountName, ColnectListName(list))));
            if (!reply)
                return TColnectAccountOutcome::Cancelled;
            // A reply that is not Base64 becomes an empty text, which ReadColnectCountryReply
            // reports as Error because it is no array. An error page of the web server thus ends
            // in ServerError and not in an empty list.
            const QString decoded = DecodeColnectReply(*reply).value_or(QString());
            const TColnectCountryReply read = ReadColnectCountryReply(decoded);
            if (read.ReplyKind == TColnectCountryReply::Kind::Error) {
                prompt.showWarning(ResString(rsServerUnavailableCheckInternet));
                return TColnectAccountOutcome::ServerError;
            }
            TColnectList &kept = result.Lists[kind][list];
            kept.Reply = decoded;
            kept.Total = read.Total;
            kept.Private = read.ReplyKind == TColnectCountryReply::Kind::Private;
            result.AnyPrivate = result.AnyPrivate || kept.Private;
            if (listRead)
                listRead();
        }
    }
    if (result.AnyPrivate)
        prompt.showInformation(ResString(rsColnectAccountSomeDataMarkedAs));
    return TColnectAccountOutcome::Found;
}

ColnectAccountImport::ColnectAccountImport(TDMVorelon &vorelon, TDMVorelList &lists, TColnectImportRun &run,
                                           TColnectGet get, TColnectImportProgress progress)
    : FVorelon(vorelon), FLists(lists), FRun(run), FGet(std::move(get)), FProgress(std::move(progress))
{
}

bool ColnectAccountImport::Import(const TColnectAccountLists &account, const TColnectImportChoices &choices)
{
    // The counters belong to the caller's run object, so they start again from zero with each
    // import.
    FRun.FiRecInsertCount = 0;
    FRun.FiRecEditCount = 0;
    FRun.FiRecApplyCount = 0;
    const int stamps = chosenTotal(account, choices, VAPIImportTypeStamps);
    const int products = chosenTotal(account, choices, VAPIImportTypeProducts);
    if (stamps == 0 && products == 0) {
        UserPrompt::current().showInformation(ResString(rsNoRecordsForImport));
        return false;
    }
    for (const auto &[kind, total] : {std::pair{VAPIImportTypeStamps, stamps}, std::pair{VAPIImportTypeProducts, products}}) {
        // Both log requests go out before any item is fetched, and a kind with nothing chosen is
        // skipped. Without an answer the import ends before the insertion is even opened; the
        // result is still true, because false is kept for "nothing to import" and the flag tells
        // of the stop.
        if (total > 0 && !FGet(WebServiceUrl(importLogPath(kind) + BuildImportLogQuery(account.AccountName, total)))) {
            FRun.FForcedStopCommitted = true;
            return true;
        }
    }
    ColnectItemInsertion insertion(FVorelon, FLists, FRun, choices, FGet, FProgress);
    insertion.Open();
    insertion.SetTotal(stamps + products);
    for (int kind : {VAPIImportTypeStamps, VAPIImportTypeProducts}) {
        // A stopped phase returns past SaveImportedRecords, so rows added since the last save are
        // not saved by this method, and the products phase does not start after a stopped stamps
        // phase.
        if (!importPhase(account, kind, insertion, choices))
            return true;
        insertion.SaveImportedRecords();
    }
    return true;
}

bool ColnectAccountImport::importPhase(const TColnectAccountLists &account, int importType,
                                       ColnectItemInsertion &insertion, const TColnectImportChoices &choices)
{
    const QString kindCaption = ResString(importType == VAPIImportTypeProducts ? rsPhilatelicProducts : rsStamps);
    for (int list = 0; list < ColnectListCount; ++list) {
        // Asked before the ticked check, so a stop is noticed even in front of a list that is
        // skipped.
        if (ConfirmColnectImportStop(FRun))
            return false;
        const TColnectList &kept = account.Lists[importType][list];
        if (!choices.Ticked[importType][list] || kept.Total <= 0)
            continue;
        if (FProgress.ListStarted)
            FProgress.ListStarted(ResString(rsImportingUsersData) + QLatin1Char(' ') + kindCaption + QStringLiteral(" (")
                                      + ColnectListCaption(list) + QLatin1Char(')'),
                                  kept.Total);
        insertion.StartList(kept.Total);
        // These are the country rows from the account check; a row without a country number cannot
        // form a request and is passed over.
        for (const QString &countryRow : ColnectItemRows(kept.Reply)) {
            const QString country = ColnectCountryNumber(countryRow);
            if (country.isEmpty())
                continue;
            // The check accepts only Base64 that decodes to a bracketed array. "[]" passes and
            // simply yields no items, while a reply that stays unusable ends the whole import.
            const std::optional<QString> reply = GetWellFormedReply(
                FGet,
                WebServiceUrl(itemListPath(importType) + QStringLiteral("?&p1=")
                              + EncodeQueryValue(account.AccountName.trimmed()) + QStringLiteral("&p2=")
                              + EncodeQueryValue(country) + QStringLiteral("&p3=") + QString::number(list)),
                [](const QString &text) {
                    const std::optional<QString> decoded = DecodeColnectReply(text);
                    return decoded && IsColnectArray(*decoded);
                });
            if (!reply) {
                FRun.FForcedStopCommitted = true;
                return false;
            }
            if (FProgress.ProcessEvents)
                FProgress.ProcessEvents();
            insertion.ImportUserItems(ColnectItemRows(DecodeColnectReply(*reply).value_or(QString())), list, importType);
            // ImportUserItems returns nothing, so the flag is the only sign here that it was
            // stopped inside a country.
            if (FRun.FForcedStopCommitted)
                return false;
            // Bounds the rows held in memory. The test runs after a whole country: with 480 rows
            // held, a country adding 60 makes 540 and triggers a save, while exactly 500 does not.
            if (insertion.tabCollectionList.RecordCount() > 500)
                insertion.SaveImportedRecords();
        }
        if (FProgress.ProcessEvents)
            FProgress.ProcessEvents();
    }
    return true;
}
