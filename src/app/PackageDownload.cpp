/*
 * Fetches a package and then its signature in two requests, and gives the file its real name only
 * after the signature check succeeds. Start opens the temporary file and sends the first request,
 * PackageArrived completes the file and sends the second, and SignatureArrived verifies and
 * renames. FReply is the request in flight, and FFile owns the partial file, which is deleted when
 * FFile is reset.
 */
#include "PackageDownload.h"

#include "app/UpdateCheck.h"
#include "framework/TarnSettings.h"
#include "framework/TarnTypes.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryFile>

namespace {

constexpr int ConnectTimeoutMs = 5000;

QNetworkRequest requestFor(const QString &url)
{
    QNetworkRequest request{QUrl(url)};
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // The timeout runs while no bytes move, not over the whole transfer, so a long download goes
    // on as long as data keeps arriving.
    request.setTransferTimeout(ConnectTimeoutMs);
    return request;
}

// The server's own error text for an HTTP error status, else the transport's.
QString replyError(QNetworkReply *reply)
{
    // Without an HTTP answer the attribute is invalid and converts to 0, so a failed connection
    // falls through to the transport's text.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 400) {
        const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        return QStringLiteral("%1 %2").arg(status).arg(reason);
    }
    return reply->errorString();
}

}

TPackageDownload::TPackageDownload(QObject *parent) : QObject(parent), FNetwork(new QNetworkAccessManager(this)) {}

TPackageDownload::~TPackageDownload()
{
    if (FReply)
        FReply->abort();
}

void TPackageDownload::Start(const QString &fileName, const QString &group, const QString &folder)
{
    FTargetPath.clear();
    if (!IsPlainInstallerName(fileName)) {
        emit Finished(false, tr("The package name \"%1\" is not a plain file name.").arg(fileName));
        return;
    }
    try {
        FUrl = PackageUrl(group);
    } catch (const EError &error) {
        emit Finished(false, error.message());
        return;
    }
    QDir().mkpath(folder);
    // The temporary file lies in the target folder itself, so the final rename stays on one file
    // system.
    FFile = std::make_unique<QTemporaryFile>(QDir(folder).filePath(QStringLiteral(".vorelia-download-XXXXXX")));
    if (!FFile->open()) {
        emit Finished(false, FFile->errorString());
        return;
    }
    FTargetPath = QDir(folder).filePath(fileName);
    FReply = FNetwork->get(requestFor(FUrl));
    connect(FReply, &QNetworkReply::readyRead, this, [this] { FFile->write(FReply->readAll()); });
    connect(FReply, &QNetworkReply::downloadProgress, this, &TPackageDownload::Progress);
    connect(FReply, &QNetworkReply::finished, this, &TPackageDownload::PackageArrived);
}

void TPackageDownload::Cancel()
{
    if (!FReply)
        return;
    QNetworkReply *reply = FReply;
    FReply = nullptr;
    // Disconnecting comes first because abort() emits finished, which would otherwise run
    // PackageArrived or SignatureArrived with FReply already null.
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
    FFile.reset();
    FTargetPath.clear();
    emit Finished(false, QString());
}

void TPackageDownload::Fail(const QString &error)
{
    FFile.reset();
    FTargetPath.clear();
    emit Finished(false, error);
}

void TPackageDownload::PackageArrived()
{
    QNetworkReply *reply = FReply;
    FReply = nullptr;
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError)
        return Fail(replyError(reply));
    // Takes the bytes still waiting in the reply. The flush after it matters because the
    // verification gets the file by name and would not see data still buffered in FFile.
    FFile->write(reply->readAll());
    FFile->flush();
    FReply = FNetwork->get(requestFor(FUrl + QStringLiteral(".sig")));
    connect(FReply, &QNetworkReply::finished, this, &TPackageDownload::SignatureArrived);
}

void TPackageDownload::SignatureArrived()
{
    QNetworkReply *reply = FReply;
    FReply = nullptr;
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError)
        return Fail(tr("The package has no signature: %1").arg(replyError(reply)));
    // A local object, so the signature file is deleted on every way out of this method.
    QTemporaryFile signature(FFile->fileName() + QStringLiteral(".sig-XXXXXX"));
    if (!signature.open() || signature.write(reply->readAll()) < 0 || !signature.flush())
        return Fail(signature.errorString());
    QString error;
    if (!VerifyDetachedSignature(FFile->fileName(), signature.fileName(), UpgradeKeyringPath(), Settings.AppVersion,
                                 &error))
        return Fail(error);
    FFile->close();
    // Renaming does not overwrite an existing file, so a package of the same name has to go first.
    // It goes only after verification, so a rejected download leaves it in place.
    QFile::remove(FTargetPath);
    if (!FFile->rename(FTargetPath))
        return Fail(FFile->errorString());
    // The temporary file deletes itself on destruction even under its new name, so auto-removal
    // must be off before the reset. After a failed rename it is still on, and Fail deletes the
    // file.
    FFile->setAutoRemove(false);
    FFile.reset();
    emit Finished(true, QString());
}
