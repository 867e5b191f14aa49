#pragma once

#include "online/ColnectAccountLists.h"
#include "online/ColnectImportRun.h"
#include "online/ColnectTransport.h"

#include <QString>

#include <functional>

class TDMVorelList;
class TDMVorelon;

// The lists of one Colnect account as the account check read them:
// [0] stamps, [1] philatelic products, each list index 0 to 3.
struct TColnectAccountLists {
    QString AccountName; // as sent and shown
    TColnectList Lists[2][ColnectListCount];
    bool AnyPrivate = false;
};

// How the account check ended.
enum class TColnectAccountOutcome { EmptyName, NotFound, Cancelled, ServerError, Found };

// The account check of the wizard's first page: the account must exist,
// then the lookup lists are refreshed and the eight per-country lists read.
// Shows its own messages (the private-data note once, after all lists).
// A refresh of the lookup lists that fails raises EError to the caller;
// listRead is called after each of the eight requests.
TColnectAccountOutcome CheckColnectAccount(const QString &typedName, const TColnectGet &get,
                                           const std::function<void()> &refreshLookups,
                                           const std::function<void()> &listRead, TColnectAccountLists &result);

// The import of the wizard's second page, both phases country by country.
class ColnectAccountImport {
public:
    ColnectAccountImport(TDMVorelon &vorelon, TDMVorelList &lists, TColnectImportRun &run, TColnectGet get,
                         TColnectImportProgress progress);

    // Runs the import of the ticked lists. False when nothing was ticked
    // ("No records for import." shown); the run's flags tell how it ended.
    bool Import(const TColnectAccountLists &account, const TColnectImportChoices &choices);

private:
    bool importPhase(const TColnectAccountLists &account, int importType, class ColnectItemInsertion &insertion,
                     const TColnectImportChoices &choices);

    TDMVorelon &FVorelon;
    TDMVorelList &FLists;
    TColnectImportRun &FRun;
    TColnectGet FGet;
    TColnectImportProgress FProgress;
};
