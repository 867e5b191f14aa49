#pragma once

#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QNetworkAccessManager;
class QTemporaryFile;

// Downloads an upgrade package of the web service into a folder. The bytes go
// to a temporary file there, which takes the package's name only after the
// package's detached signature (the same address with ".sig") passed gpgv
// against the upgrade keyring and states a version newer than the running
// one; anything else deletes it. A name that is not a
// plain file name is refused before any request.
class TPackageDownload : public QObject {
    Q_OBJECT
public:
    explicit TPackageDownload(QObject *parent = nullptr);
    ~TPackageDownload() override;

    // Starts the download; Finished reports the end (at once for a refusal).
    void Start(const QString &fileName, const QString &group, const QString &folder);
    // Stops a running download; its partial file is removed.
    void Cancel();
    bool Running() const { return FReply != nullptr; }
    // The verified package after a success.
    QString PackagePath() const { return FTargetPath; }

signals:
    void Progress(qint64 received, qint64 total);
    // ok false with an empty error: cancelled.
    void Finished(bool ok, const QString &error);

private:
    void PackageArrived();
    void SignatureArrived();
    void Fail(const QString &error);

    QNetworkAccessManager *FNetwork;
    QPointer<QNetworkReply> FReply;
    std::unique_ptr<QTemporaryFile> FFile;
    QString FUrl;
    QString FTargetPath;
};
