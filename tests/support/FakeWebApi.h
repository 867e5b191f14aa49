#pragma once

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QStringList>

// One request as the fake web API received it.
struct FakeRequest {
    QString target; // path and raw query, exactly as sent
    QString path;
    QString query;  // raw, with its "?"; empty without one
    QList<QPair<QString, QString>> params; // decoded, in order
    QString userAgent;
    QString cacheControl;
    QStringList credentialHeaders; // Authorization, Proxy-Authorization, Cookie: those sent

    // The decoded value of the first parameter with this name, or a null text.
    QString param(const QString &name) const;
};

// Runs tests/fakes/fake_web_api.py on a free port of 127.0.0.1 for the
// lifetime of the object. Replies are set per request target or path (see
// the script for the reply keys); every request is logged.
class FakeWebApi {
public:
    // folder: where the routes file and the request log live.
    explicit FakeWebApi(const QString &folder);
    ~FakeWebApi();
    FakeWebApi(const FakeWebApi &) = delete;
    FakeWebApi &operator=(const FakeWebApi &) = delete;

    // Starts the server; false (with a warning) when it does not come up.
    // After stop() it comes back on the same port.
    bool start();
    // Ends the server process: connections are refused until start().
    void stop();
    quint16 port() const { return FPort; }
    // "http://127.0.0.1:<port>", without a trailing "/".
    QString baseUrl() const;

    // The reply for a target ("/x.php?p1=en") or a path ("/x.php").
    void setReply(const QString &target, const QJsonObject &reply);
    void setTextReply(const QString &target, const QString &body, int status = 200);
    // Raw bytes, e.g. a picture.
    void setBytesReply(const QString &target, const QByteArray &body, const QString &contentType);
    void removeReply(const QString &target);

    QList<FakeRequest> requests() const;
    QList<FakeRequest> requestsTo(const QString &path) const;
    void clearLog();

private:
    void writeRoutes();

    QString FRoutesFile;
    QString FLogFile;
    QJsonObject FRoutes;
    QProcess FProcess;
    quint16 FPort = 0;
};
