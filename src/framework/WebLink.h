#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// The address a web-link field opens: http, https and mailto links as they
// are (a mail link with its address, subject and body only), a text without a scheme that is not a path as an http link; nothing
// for anything else (files, other schemes) or a blank text.
std::optional<QUrl> WebLinkUrl(const QString &text);
