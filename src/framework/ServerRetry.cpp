/*
 * Repeats a failing web request for as long as the user answers Retry, with no limit on attempts.
 * WaitForInternetConnection repeats a probe, HttpGetTextWithRetry the request itself.
 */
#include "ServerRetry.h"

#include "HttpTransport.h"
#include "ServerChecks.h"
#include "TarnResourceString.h"
#include "TarnTypes.h"
#include "UserPrompt.h"

bool AskServerRetry()
{
    return UserPrompt::current().askCancelRetry(ResString(rsServerUnavailableCheckInternet))
           == UserPrompt::Answer::Retry;
}

bool WaitForInternetConnection()
{
    while (!IsInternetConnected()) {
        if (!AskServerRetry())
            return false;
    }
    return true;
}

std::optional<QString> HttpGetTextWithRetry(const QString &url)
{
    for (;;) {
        try {
            return HttpGetText(url);
        } catch (const EError &) {
            // Cancel gives no value, which stays distinct from an empty reply.
            if (!AskServerRetry())
                return std::nullopt;
        }
    }
}
