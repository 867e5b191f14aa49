#pragma once

#include <QString>

#include <functional>
#include <optional>

// A GET of a complete URL for the account import; no value when the user gave up.
using TColnectGet = std::function<std::optional<QString>(const QString &url)>;

// HttpGetText, then once the second transport; when both fail, the warning
// "Server unavailable. Please check your internet connection." with Cancel
// and Retry: Retry starts again from HttpGetText, Cancel gives no value.
// The transports may be replaced (each raises EError on a failure).
using TTextTransport = std::function<QString(const QString &url)>;
std::optional<QString> ColnectGetText(const QString &url, const TTextTransport &first = {},
                                      const TTextTransport &second = {});
