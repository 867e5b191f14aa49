/*
 * Turns an asynchronous GET into a blocking call that another thread or a handler can cancel. A
 * local event loop waits for the reply while a timer looks at the abort flag every 20 ms.
 */
#include "online/AbortableHttpGet.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace {
constexpr int AbortCheckMs = 20;
}

QString AbortableHttpGetText(QNetworkAccessManager &manager, const QString &url, const std::atomic<bool> &abort,
                             int timeoutMs)
{
    if (abort)
        throw EHttpAborted(QStringLiteral("Request cancelled"));
    QNetworkRequest request{QUrl(url)};
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(timeoutMs);
    const std::unique_ptr<QNetworkReply> owned(manager.get(request));
    QNetworkReply *reply = owned.get();
    QEventLoop loop;
    QTimer check;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        // Aborting makes the reply emit finished, which ends the loop.
        if (abort)
            reply->abort();
    });
    check.start(AbortCheckMs);
    // A reply that has already finished would send no further signal to quit the loop.
    if (!reply->isFinished())
        loop.exec();
    if (abort)
        throw EHttpAborted(QStringLiteral("Request cancelled"));
    // Without an HTTP answer the status is 0. A timeout or a 503 throws, while a 404 returns its
    // body as text.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 500 || (status == 0 && reply->error() != QNetworkReply::NoError))
        throw EError(reply->errorString());
    return QString::fromUtf8(reply->readAll()).trimmed();
}
