/*
 * Settles a requested stop by asking the user: Yes commits it, No withdraws it so the caller
 * carries on.
 */
#include "online/ColnectImportRun.h"

#include "framework/TarnResourceString.h"
#include "framework/UserPrompt.h"

bool ConfirmColnectImportStop(TColnectImportRun &run)
{
    if (!run.FForcedStop)
        return false;
    if (UserPrompt::current().askYesNo(ResString(rsCancelImport))) {
        run.FForcedStopCommitted = true;
        return true;
    }
    run.FForcedStop = false;
    return false;
}
