/*
 * Fetches a text by trying two transports in turn and asking the user after both have failed, in a
 * loop that ends with a text or a Cancel.
 */
#include "online/ColnectTransport.h"

#include "framework/HttpTransport.h"
#include "framework/TarnResourceString.h"
#include "framework/TarnTypes.h"
#include "framework/UserPrompt.h"

std::optional<QString> ColnectGetText(const QString &url, const TTextTransport &first, const TTextTransport &second)
{
    for (;;) {
        try {
            return first ? first(url) : HttpGetText(url);
        } catch (const EError &) {
        }
        // Reached only when the first transport raised EError; other exception types pass through
        // to the caller.
        try {
            return second ? second(url) : ReadUrlText(url);
        } catch (const EError &) {
        }
        if (UserPrompt::current().askCancelRetry(ResString(rsServerUnavailableCheckInternet))
            != UserPrompt::Answer::Retry)
            return std::nullopt;
    }
}
