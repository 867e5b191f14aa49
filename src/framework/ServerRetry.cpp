#include "ServerRetry.h"

#include "HttpTransport.h"
#include "ServerChecks.h"
#include "TarnResourceString.h"
#include "TarnTypes.h"
#include "UserPrompt.h"

namespace {

bool userWantsRetry()
{
    return UserPrompt::current().askCancelRetry(ResString(rsServerUnavailableCheckInternet))
           == UserPrompt::Answer::Retry;
}

}

bool WaitForInternetConnection()
{
    while (!IsInternetConnected()) {
        if (!userWantsRetry())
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
            if (!userWantsRetry())
                return std::nullopt;
        }
    }
}
