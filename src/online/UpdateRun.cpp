/*
 * Turns a pending stop request into a confirmed stop or withdraws it; without a request it returns
 * at once and asks nothing.
 */
#include "online/UpdateRun.h"

#include "framework/TarnResourceString.h"
#include "framework/UserPrompt.h"

bool ConfirmUpdateStop(TUpdateRun &run)
{
    if (!run.FForcedStop)
        return false;
    if (UserPrompt::current().askYesNo(ResString(rsCancelUpdate)))
        return true;
    run.FForcedStop = false;
    return false;
}
