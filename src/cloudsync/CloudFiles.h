#pragma once

#include "cloudsync/CloudEndpoints.h"
#include "cloudsync/CloudHttp.h"

#include <QJsonArray>
#include <QString>

class CloudTokens;

// The folder every database's change files live under, without its slash.
inline const QString CloudSyncRoot = QStringLiteral("/Orvanta/Vorelia/SyncFiles");

// The outcome words of the cloud calls.
inline const QString CloudOk = QStringLiteral("ok");
inline const QString CloudError = QStringLiteral("error");
inline const QString CloudInvalidToken = QStringLiteral("invalid_access_token");

// The calls of the cloud file service. Each answers a status word: "ok" for
// a 200, "invalid_access_token" when the service refused the token (a 401,
// or a 400 calling it malformed; an expired token is renewed once first),
// "error" for anything else, a failed connection included.
class CloudFileService {
public:
    CloudFileService(CloudEndpoints endpoints, CloudTokens &tokens);

    // Creates (truncates) the local file first, raising EError when it
    // cannot; it holds the content only after "ok".
    QString CloudDownloadFile(const QString &cloudPath, const QString &localFile);
    // Replaces the cloud file; raises EError when the local file cannot be read.
    QString CloudUploadFile(const QString &localFile, const QString &cloudPath);
    // A file, or a folder with everything in it.
    QString CloudDeleteFile(const QString &cloudPath);
    // Fails on an existing folder instead of renaming.
    QString CloudCreateFolder(const QString &cloudPath);
    // Every entry of a folder, all pages. notFound: the service has no such folder.
    QString ListCloudFolder(const QString &cloudPath, QJsonArray &entries, bool &notFound);

    const CloudEndpoints &Endpoints() const { return FEndpoints; }

private:
    CloudReply send(const QByteArray &method, const QString &url, CloudHeaders headers, const QByteArray &body);
    CloudReply rpc(const QString &function, const class QJsonObject &argument);

    CloudEndpoints FEndpoints;
    CloudTokens &FTokens;
};

// What a reply's status means.
QString CloudStatusWord(const CloudReply &reply);

// The text after the last "/"; the whole text without one.
QString ExtractCloudFileName(const QString &path);
