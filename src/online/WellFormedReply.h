#pragma once

#include <QString>

#include <functional>
#include <optional>

// A GET of a web action: the reply, or no value when the user gave up at a
// failed transport.
using TWebGet = std::function<std::optional<QString>(const QString &url)>;

// The reply of `url` once it passes `wellFormed`. A reply that does not (an
// error page, a rate limit) fails as an unreachable server does: the warning
// "Server unavailable. Please check your internet connection." with Cancel and
// Retry, Retry asking again. No value when the user cancels.
std::optional<QString> GetWellFormedReply(const TWebGet &get, const QString &url,
                                          const std::function<bool(const QString &reply)> &wellFormed);
