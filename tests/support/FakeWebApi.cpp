/*
 * Runs a Python script as a local web server and exchanges data with it through two files. Each
 * change of a reply goes into FRoutes, which is then written out whole to the routes file. The
 * server's log holds one JSON object per line, and requests() parses it afresh on every call. The
 * constructor prepares both files, so replies can be set before start().
 */
#include "FakeWebApi.h"

#include "TestPaths.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

QString pythonProgram()
{
    // The system interpreter first: a per-user one may depend on the real HOME.
    const QString system = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    return system.isEmpty() ? QStringLiteral("python3") : system;
}

}

QString FakeRequest::param(const QString &name) const
{
    for (const auto &pair : params)
        if (pair.first == name)
            return pair.second;
    return {};
}

FakeWebApi::FakeWebApi(const QString &folder)
    : FRoutesFile(QDir(folder).filePath(QStringLiteral("routes.json")))
    , FLogFile(QDir(folder).filePath(QStringLiteral("requests.log")))
{
    // The folder must exist before the routes are written. An old log is removed so that requests
    // of an earlier run are not counted, and the empty routes file is there before the server is
    // given its path.
    QDir().mkpath(folder);
    QFile::remove(FLogFile);
    writeRoutes();
}

FakeWebApi::~FakeWebApi()
{
    stop();
}

void FakeWebApi::stop()
{
    // Waiting after the kill makes sure the process is gone, so that start() can run again on the
    // same port. FPort is kept for that purpose.
    if (FProcess.state() != QProcess::NotRunning) {
        FProcess.kill();
        FProcess.waitForFinished(5000);
    }
}

bool FakeWebApi::start()
{
    const QString script = TestPaths::sourceDir() + QStringLiteral("/tests/fakes/fake_web_api.py");
    FProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The first start passes port 0 and learns the real port from the script's first line; a later
    // start passes the known port.
    FProcess.start(pythonProgram(), {script, QStringLiteral("--routes"), FRoutesFile, QStringLiteral("--log"),
                                     FLogFile, QStringLiteral("--port"), QString::number(FPort)});
    if (!FProcess.waitForStarted(5000)) {
        qWarning("fake web API: cannot start %s", qUtf8Printable(pythonProgram()));
        return false;
    }
    // Goes on until a whole line is there, a wait of 10 seconds brings nothing, or the script has
    // ended.
    while (!FProcess.canReadLine() && FProcess.waitForReadyRead(10000)) {
    }
    const QByteArray line = FProcess.readLine().trimmed();
    // "PORT 5123" yields 5123 from position 5 on. After a restart a different port counts as
    // failure, since base URLs already handed out would point to the old one.
    if (!line.startsWith("PORT ") || (FPort != 0 && line.mid(5).toUInt() != FPort)) {
        qWarning("fake web API: unexpected first line \"%s\"", line.constData());
        return false;
    }
    FPort = quint16(line.mid(5).toUInt());
    return FPort != 0;
}

QString FakeWebApi::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(FPort);
}

void FakeWebApi::setReply(const QString &target, const QJsonObject &reply)
{
    // Replaces an earlier reply for the same target.
    FRoutes.insert(target, reply);
    writeRoutes();
}

void FakeWebApi::setTextReply(const QString &target, const QString &body, int status)
{
    setReply(target, QJsonObject{{QStringLiteral("status"), status}, {QStringLiteral("body"), body}});
}

void FakeWebApi::setBytesReply(const QString &target, const QByteArray &body, const QString &contentType)
{
    // JSON cannot hold raw bytes, so the body travels as base64, which is plain ASCII.
    setReply(target, QJsonObject{{QStringLiteral("body_base64"), QString::fromLatin1(body.toBase64())},
                                 {QStringLiteral("content_type"), contentType}});
}

void FakeWebApi::removeReply(const QString &target)
{
    FRoutes.remove(target);
    writeRoutes();
}

void FakeWebApi::writeRoutes()
{
    // QSaveFile writes to a temporary file and puts it in place on commit(), so the running server
    // cannot read a half-written routes file.
    QSaveFile file(FRoutesFile);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning("fake web API: cannot write %s", qUtf8Printable(FRoutesFile));
        return;
    }
    file.write(QJsonDocument(FRoutes).toJson());
    file.commit();
}

QList<FakeRequest> FakeWebApi::requests() const
{
    QList<FakeRequest> result;
    QFile file(FLogFile);
    // No log file, as after clearLog(), means no requests.
    if (!file.open(QIODevice::ReadOnly))
        return result;
    while (!file.atEnd()) {
        const QJsonObject entry = QJsonDocument::fromJson(file.readLine()).object();
        // Skips blank lines and lines that do not parse as a JSON object.
        if (entry.isEmpty())
            continue;
        FakeRequest request;
        request.target = entry.value(QStringLiteral("target")).toString();
        request.path = entry.value(QStringLiteral("path")).toString();
        request.query = entry.value(QStringLiteral("query")).toString();
        request.userAgent = entry.value(QStringLiteral("user_agent")).toString();
        request.cacheControl = entry.value(QStringLiteral("cache_control")).toString();
        for (const QJsonValue &name : entry.value(QStringLiteral("credential_headers")).toArray())
            request.credentialHeaders << name.toString();
        // Parameters are logged as an array of pairs, which keeps their order and repeated names;
        // an object would lose both.
        for (const QJsonValue &pair : entry.value(QStringLiteral("params")).toArray())
            request.params.append({pair.toArray().at(0).toString(), pair.toArray().at(1).toString()});
        result.append(request);
    }
    return result;
}

QList<FakeRequest> FakeWebApi::requestsTo(const QString &path) const
{
    QList<FakeRequest> result;
    // Compares the path without its query, so "/x.php" also finds a request for "/x.php?p1=en".
    for (const FakeRequest &request : requests())
        if (request.path == path)
            result.append(request);
    return result;
}

void FakeWebApi::clearLog()
{
    QFile::remove(FLogFile);
}
