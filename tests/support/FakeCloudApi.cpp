/*
 * Runs a Python script as a child process that plays a cloud service on three local ports, and
 * steers it over HTTP. Either start() or attach() has to supply the ports before anything else is
 * called. The other calls pass through control(), which posts one JSON command to the RPC port and
 * blocks until the answer arrives. The log filters fetch the whole log anew on each call.
 */
#include "FakeCloudApi.h"

#include "TestPaths.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStandardPaths>

FakeCloudApi::~FakeCloudApi()
{
    // Closing the script's standard input asks it to end; it is killed only if it is still running
    // after 3 seconds. After attach() no process was started here, so the other owner's fake keeps
    // running.
    if (FProcess.state() != QProcess::NotRunning) {
        FProcess.closeWriteChannel();
        if (!FProcess.waitForFinished(3000)) {
            FProcess.kill();
            FProcess.waitForFinished(3000);
        }
    }
}

bool FakeCloudApi::start()
{
    const QString system = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    const QString python = system.isEmpty() ? QStringLiteral("python3") : system;
    // Only errors go to the test's own output; standard output stays readable here for the line
    // with the ports.
    FProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    FProcess.start(python, {TestPaths::sourceDir() + QStringLiteral("/tests/fakes/fake_cloud_api.py")});
    if (!FProcess.waitForStarted(5000)) {
        qWarning("fake cloud: cannot start %s", qUtf8Printable(python));
        return false;
    }
    // Waits for a complete line, not just some bytes. The loop also ends on a timeout or when the
    // script exits, and the check below then rejects what was read.
    while (!FProcess.canReadLine() && FProcess.waitForReadyRead(10000)) {
    }
    const QList<QByteArray> words = FProcess.readLine().trimmed().split(' ');
    if (words.size() != 4 || words.at(0) != "PORTS") {
        qWarning("fake cloud: unexpected first line");
        return false;
    }
    // "PORTS 4001 4002 4003" gives the RPC, content and sign-in ports in that order. A word that
    // is no number becomes 0, which makes start() return false.
    for (int i = 0; i < 3; ++i)
        FPorts[i] = quint16(words.at(i + 1).toUInt());
    return FPorts[0] && FPorts[1] && FPorts[2];
}

// Takes the text that ports() returns in the starting process. A missing or unreadable number
// becomes 0.
void FakeCloudApi::attach(const QString &ports)
{
    const QStringList words = ports.split(QLatin1Char(' '));
    for (int i = 0; i < 3; ++i)
        FPorts[i] = quint16(words.value(i).toUInt());
}

QString FakeCloudApi::ports() const
{
    return QStringLiteral("%1 %2 %3").arg(FPorts[0]).arg(FPorts[1]).arg(FPorts[2]);
}

QString FakeCloudApi::rpcUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(FPorts[0]); }
QString FakeCloudApi::contentUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(FPorts[1]); }
QString FakeCloudApi::authUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(FPorts[2]); }

QJsonObject FakeCloudApi::control(const QJsonObject &command)
{
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(rpcUrl() + QStringLiteral("/__control")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply *reply = manager.post(request, QJsonDocument(command).toJson(QJsonDocument::Compact));
    // The local event loop makes the asynchronous post synchronous. A failed request or an answer
    // that is no JSON object yields an empty object, from which the callers make empty texts and
    // lists.
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
    reply->deleteLater();
    return answer;
}

QString FakeCloudApi::grantAccessToken()
{
    return control({{"op", "grant"}}).value("access_token").toString();
}

QStringList FakeCloudApi::tree()
{
    QStringList paths;
    for (const QJsonValue &path : control({{"op", "tree"}}).value("paths").toArray())
        paths << path.toString();
    return paths;
}

QJsonArray FakeCloudApi::log()
{
    return control({{"op", "log"}}).value("log").toArray();
}

QStringList FakeCloudApi::refusedCalls()
{
    QStringList refused;
    for (const QJsonValue &entry : log())
        if (entry.toObject().contains("refused"))
            refused << entry.toObject().value("path").toString() + QStringLiteral(": ")
                           + entry.toObject().value("refused").toString();
    return refused;
}

QJsonArray FakeCloudApi::callsTo(const QString &path)
{
    QJsonArray calls;
    for (const QJsonValue &entry : log())
        if (entry.toObject().value("path").toString() == path)
            calls.append(entry);
    return calls;
}

void FakeCloudApi::fault(const QString &path, int status, const QString &match, int times)
{
    QJsonObject command{{"op", "fault"}, {"path", path}, {"status", status}, {"match", match}, {"times", times}};
    // Status 0 stands for no HTTP answer at all: the command then carries the action "drop".
    if (status == 0)
        command.insert("action", "drop");
    control(command);
}
