/*
 * Performs file operations in the cloud as HTTP requests and reduces each reply to a status word.
 * Operations described by JSON alone go through rpc, while uploads and downloads call send
 * directly, with the file content as the body and the path in a header. Both ways end in send,
 * which adds the access token and renews it when the service reports it as expired. The token
 * store is held by reference and must outlive the service object.
 */
#include "cloudsync/CloudFiles.h"

#include "cloudsync/CloudTokenExchange.h"
#include "cloudsync/CloudTokens.h"
#include "framework/TarnTypes.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

bool isExpiredToken(const CloudReply &reply)
{
    // A 401 also comes for a token that is wrong or withdrawn. Only the expired one is worth a
    // renewal, so the body decides.
    return reply.Status == 401 && reply.Body.contains("expired_access_token");
}

}

QString CloudStatusWord(const CloudReply &reply)
{
    if (reply.Status == 200)
        return CloudOk;
    // A 400 counts against the token only when the body says "malformed" and also speaks of the
    // token or the Authorization header; any other 400 stays "error".
    if (reply.Status == 401 || (reply.Status == 400 && reply.Body.contains("malformed")
                                && (reply.Body.contains("token") || reply.Body.contains("Authorization"))))
        return CloudInvalidToken;
    return CloudError;
}

QString ExtractCloudFileName(const QString &path)
{
    // For "/a/b.txt" the last slash is at 2, so the text from 3 is "b.txt". Without a slash
    // lastIndexOf gives -1 and the text starts at 0.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

CloudFileService::CloudFileService(CloudEndpoints endpoints, CloudTokens &tokens)
    : FEndpoints(std::move(endpoints))
    , FTokens(tokens)
{
}

CloudReply CloudFileService::send(const QByteArray &method, const QString &url, CloudHeaders headers,
                                  const QByteArray &body)
{
    // Reads the token anew at each call, so that the second request carries the one the renewal
    // has just stored.
    const auto withToken = [&] {
        CloudHeaders all{{"Authorization", "Bearer " + FTokens.AccessToken().toLatin1()}};
        return all + headers;
    };
    CloudReply reply = SendCloudRequest(method, QUrl(url), withToken(), body);
    // There is one repeat at most. If the renewal fails, the first 401 goes back to the caller and
    // becomes "invalid_access_token".
    if (isExpiredToken(reply) && RefreshCloudAccessToken(FEndpoints, FTokens))
        reply = SendCloudRequest(method, QUrl(url), withToken(), body);
    return reply;
}

CloudReply CloudFileService::rpc(const QString &function, const QJsonObject &argument)
{
    return send("POST", FEndpoints.RpcUrl + QStringLiteral("/2/") + function,
                {{"Content-Type", "application/json"}}, QJsonDocument(argument).toJson(QJsonDocument::Compact));
}

QString CloudFileService::CloudDownloadFile(const QString &cloudPath, const QString &localFile)
{
    QFile file(localFile);
    // Opened before the request, so an unwritable target costs no transfer; the old content is
    // gone even if the download then fails.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EError(QStringLiteral("Cannot create file %1").arg(localFile));
    const CloudReply reply = send("GET", FEndpoints.ContentUrl + QStringLiteral("/2/files/download"),
                                  {{"Dropbox-API-Arg", AsciiJson({{QStringLiteral("path"), cloudPath}})},
                                   {"Content-Type", "text/plain"}},
                                  {});
    const QString word = CloudStatusWord(reply);
    if (word == CloudOk && file.write(reply.Body) != reply.Body.size())
        return CloudError;
    return word;
}

QString CloudFileService::CloudUploadFile(const QString &localFile, const QString &cloudPath)
{
    QFile file(localFile);
    if (!file.open(QIODevice::ReadOnly))
        throw EError(QStringLiteral("Cannot open file %1").arg(localFile));
    const QByteArray bytes = file.readAll();
    // The body is taken by the file's bytes, so path and mode travel as JSON in a header, which
    // AsciiJson keeps to ASCII.
    const QByteArray argument =
        AsciiJson({{QStringLiteral("path"), cloudPath}, {QStringLiteral("mode"), QStringLiteral("overwrite")}});
    return CloudStatusWord(send("POST", FEndpoints.ContentUrl + QStringLiteral("/2/files/upload"),
                                {{"Dropbox-API-Arg", argument}, {"Content-Type", "application/octet-stream"}},
                                bytes));
}

QString CloudFileService::CloudDeleteFile(const QString &cloudPath)
{
    return CloudStatusWord(rpc(QStringLiteral("files/delete_v2"), {{QStringLiteral("path"), cloudPath}}));
}

QString CloudFileService::CloudCreateFolder(const QString &cloudPath)
{
    return CloudStatusWord(rpc(QStringLiteral("files/create_folder_v2"),
                               {{QStringLiteral("path"), cloudPath}, {QStringLiteral("autorename"), false}}));
}

QString CloudFileService::ListCloudFolder(const QString &cloudPath, QJsonArray &entries, bool &notFound)
{
    notFound = false;
    // A folder of change files fits in far fewer pages; a service that
    // keeps saying "more" is not followed for ever.
    constexpr int maximumPages = 10000;
    // Pages are appended as they come, so after a failure on a later page the entries of the
    // earlier ones are still in the list.
    CloudReply reply = rpc(QStringLiteral("files/list_folder"), {{QStringLiteral("path"), cloudPath}});
    for (int pages = 1;; ++pages) {
        const QString word = CloudStatusWord(reply);
        if (word != CloudOk) {
            // The word stays "error" for a missing folder too; this flag is what lets a caller
            // tell it from a real failure.
            notFound = reply.Status == 409 && reply.Body.contains("not_found");
            return word;
        }
        const QJsonObject page = QJsonDocument::fromJson(reply.Body).object();
        for (const QJsonValue &entry : page.value(QStringLiteral("entries")).toArray())
            entries.append(entry);
        const QString cursor = page.value(QStringLiteral("cursor")).toString();
        // Without a cursor the next page cannot be asked for, so the listing ends there even if
        // the service says there is more.
        if (!page.value(QStringLiteral("has_more")).toBool() || cursor.isEmpty())
            return CloudOk;
        // Checked after the page is taken: a listing that ends on page 10000 is still "ok", one
        // that wants page 10001 is an error.
        if (pages >= maximumPages)
            return CloudError;
        reply = rpc(QStringLiteral("files/list_folder/continue"), {{QStringLiteral("cursor"), cursor}});
    }
}
