#pragma once

#include "framework/HttpTransport.h"
#include "framework/TarnTypes.h"

#include <QString>

#include <atomic>

class QNetworkAccessManager;

// Raised when the request was given up because abort was set.
class EHttpAborted : public EError {
public:
    using EError::EError;
};

// HttpGetText's rules (redirects never from https to http, trimmed UTF-8
// body, EError on a transport failure, a time-out or a status of 500 and
// above) through the caller's manager, giving up at once when abort is set.
QString AbortableHttpGetText(QNetworkAccessManager &manager, const QString &url, const std::atomic<bool> &abort,
                             int timeoutMs = DefaultHttpTimeoutMs);
