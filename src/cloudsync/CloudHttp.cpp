/*
 * Sends a single HTTP request and blocks its caller in a local event loop until the reply is
 * finished, then hands back status and body. Since other events are handled during the wait,
 * callers can be entered again before their call returns. A failed transfer comes back as status 0
 * with an error text.
 */
#include "cloudsync/CloudHttp.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

CloudReply SendCloudRequest(const QByteArray &method, const QUrl &url, const CloudHeaders &headers,
                            const QByteArray &body, int timeoutMs)
{
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    // A redirect comes back as its own 3xx status, so the headers, the token among them, go only
    // to the address given.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(timeoutMs);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    QNetworkReply *reply = body.isEmpty() && method == "GET" ? manager.get(request)
                                                             : manager.sendCustomRequest(request, method, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    bool tooLarge = false;
    // The body gathers in the reply until the end, so its size is checked as data arrives; abort
    // also finishes the reply, which ends the loop.
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        if (reply->bytesAvailable() > CloudReplyMaximumBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    // A reply that is already finished would never quit the loop.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    CloudReply result;
    result.Status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.Body = reply->readAll();
    // A connection that failed or broke off (a partial body) is no answer.
    if (tooLarge || result.Status == 0 || (reply->error() != QNetworkReply::NoError && reply->error() < 100)) {
        // Qt numbers its network-layer errors below 100. An HTTP failure such as 404 (error 203)
        // keeps its status and body.
        result.Status = 0;
        result.Body.clear();
        result.TransportError = tooLarge ? QStringLiteral("The answer is too large") : reply->errorString();
    }
    reply->deleteLater();
    return result;
}

QByteArray AsciiJson(const QJsonObject &object)
{
    const QString text = QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
    QByteArray ascii;
    ascii.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            ascii += char(c.unicode());
        else
            ascii += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toLatin1();
    }
    return ascii;
}
