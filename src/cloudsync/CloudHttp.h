#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

// One answer of the cloud service: its status (0 when no answer came: the
// connection failed, dropped or timed out) and its body.
struct CloudReply {
    int Status = 0;
    QByteArray Body;
    QString TransportError;
};

using CloudHeaders = QList<QPair<QByteArray, QByteArray>>;

// The largest answer taken; a longer one is broken off and is no answer.
inline constexpr qint64 CloudReplyMaximumBytes = qint64(512) * 1024 * 1024;

// Sends one request and waits for the whole answer, letting the event loop
// run meanwhile. Follows no redirect.
CloudReply SendCloudRequest(const QByteArray &method, const QUrl &url, const CloudHeaders &headers,
                            const QByteArray &body, int timeoutMs = 60000);

// A JSON object as compact text with every character outside ASCII written
// as \uXXXX, the only form the service takes in a header.
QByteArray AsciiJson(const class QJsonObject &object);
