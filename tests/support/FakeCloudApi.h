#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

// Runs tests/fakes/fake_cloud_api.py (the cloud file service with its RPC,
// content and sign-in hosts on free ports of 127.0.0.1) for the lifetime of
// the object, and drives it through its control call.
class FakeCloudApi {
public:
    FakeCloudApi() = default;
    ~FakeCloudApi();
    FakeCloudApi(const FakeCloudApi &) = delete;
    FakeCloudApi &operator=(const FakeCloudApi &) = delete;

    // False (with a warning) when the fake does not come up.
    bool start();
    // Talks to a fake another process started, named by its Ports().
    void attach(const QString &ports);
    // "<rpc> <content> <auth>".
    QString ports() const;
    QString rpcUrl() const;
    QString contentUrl() const;
    QString authUrl() const;

    // One control command (see the script); its answer.
    QJsonObject control(const QJsonObject &command);
    // A fresh grant's access token, without a browser sign-in.
    QString grantAccessToken();
    // Every path of the tree, folders ending in "/".
    QStringList tree();
    // The logged calls, oldest first.
    QJsonArray log();
    // The calls refused for their form (the fake's "refused" entries).
    QStringList refusedCalls();
    // The logged calls to one path.
    QJsonArray callsTo(const QString &path);
    void fault(const QString &path, int status, const QString &match = {}, int times = 1);

private:
    QProcess FProcess;
    quint16 FPorts[3] = {0, 0, 0};
};
