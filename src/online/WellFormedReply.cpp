/*
 * Repeats a GET until the reply passes the caller's check, the transport yields no value, or the
 * user declines another try.
 */
#include "online/WellFormedReply.h"

#include "framework/ServerRetry.h"

std::optional<QString> GetWellFormedReply(const TWebGet &get, const QString &url,
                                          const std::function<bool(const QString &reply)> &wellFormed)
{
    for (;;) {
        const std::optional<QString> reply = get(url);
        if (!reply || wellFormed(*reply))
            return reply;
        if (!AskServerRetry())
            return std::nullopt;
    }
}
