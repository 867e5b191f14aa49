/*
 * Runs HTTP GET requests synchronously. Each public function fills a FetchOptions and passes it to
 * fetch, which waits in a local event loop and returns either a failure text or a body; the public
 * function turns a failure into EError. They differ in what follows: HttpGetText decodes by the
 * reply's character set and trims, HttpGetBytes returns the bytes as they came, and ReadUrlText
 * takes them as UTF-8. The manager, loop and timer are local to fetch, so calls share no state
 * here.
 */
#include "HttpTransport.h"

#include "TarnTypes.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QTimer>
#include <QUrl>

namespace {

constexpr int MaximumRedirects = 10;
constexpr qint64 ChunkSize = 1024;

struct FetchOptions {
    int timeoutMs = DefaultHttpTimeoutMs;
    bool readInChunks = false;
    bool freshFromServer = false;
    bool systemProxy = false;
    QByteArray userAgent;
};

struct FetchResult {
    QString failure; // empty when a reply came that the caller may use
    QByteArray body;
    QByteArray contentType;
};

// Wraps the static system lookup in an object, so that the proxy choice applies to one manager and
// not to the whole application.
class SystemProxyFactory final : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override
    {
        return systemProxyForQuery(query);
    }
};

// Failures that leave no usable reply: no connection, a dropped or refused
// redirect, a proxy failure. Statuses below 500 arrive as content or
// protocol errors and keep their body.
bool isTransportError(QNetworkReply::NetworkError error)
{
    // Relies on the numeric order of Qt's error codes: HostNotFoundError (3) lies below
    // ContentAccessDenied (201) and counts, ContentNotFoundError (203) does not.
    return error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
}

FetchResult fetch(const QString &address, const FetchOptions &options)
{
    FetchResult result;
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https")) {
        result.failure = QStringLiteral("Not an http or https address: %1").arg(address);
        return result;
    }

    QNetworkAccessManager manager;
    // The manager takes ownership of the factory.
    if (options.systemProxy)
        manager.setProxyFactory(new SystemProxyFactory);
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(MaximumRedirects);
    // The attribute bypasses a local cache; the header asks caches on the way to check with the
    // server.
    if (options.freshFromServer) {
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setRawHeader("Cache-Control", "no-cache");
    }
    if (!options.userAgent.isEmpty())
        request.setHeader(QNetworkRequest::UserAgentHeader, options.userAgent);

    // The reply belongs to the manager and is destroyed with it when fetch returns, so it needs no
    // deletion of its own.
    QNetworkReply *reply = manager.get(request);
    // Reads until nothing is waiting. It serves both readyRead and the final read after the loop,
    // and joins bytes, so a character split between two chunks stays whole.
    auto readChunks = [&] {
        for (QByteArray chunk = reply->read(ChunkSize); !chunk.isEmpty(); chunk = reply->read(ChunkSize))
            result.body += chunk;
    };
    if (options.readInChunks)
        QObject::connect(reply, &QNetworkReply::readyRead, reply, readChunks);

    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    bool timedOut = false;
    // abort() makes the reply finish, which ends the loop. The flag is set before it so that the
    // failure is reported as a time-out and not as a cancelled request.
    QObject::connect(&deadline, &QTimer::timeout, reply, [&] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(options.timeoutMs);
    // A reply that has already finished may not signal again, and the loop would then have nothing
    // to end it. Leaving out user input keeps clicks and keys from starting other work in the
    // middle of the wait.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    deadline.stop();

    // Invalid when no HTTP status arrived, which counts as a failure below. A 404 passes on to the
    // last branch with its body, while a 503 fails.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (timedOut) {
        // The address goes in last, so that escapes in it such as "%20" are not taken for places
        // to fill.
        result.failure = QStringLiteral("No reply within %1 ms from %2").arg(options.timeoutMs).arg(address);
    } else if (isTransportError(reply->error()) || !status.isValid() || status.toInt() >= 500) {
        result.failure = reply->errorString();
    } else {
        if (options.readInChunks)
            readChunks();
        else
            result.body = reply->readAll();
        result.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    }
    // Chunks may have been collected before the failure, and a partial body must not get out.
    if (!result.failure.isEmpty())
        result.body.clear();
    return result;
}

// The character set a Content-Type value names, or empty.
QByteArray charsetOf(const QByteArray &contentType)
{
    // For `text/html; charset="utf-8"` the second part matches, mid(8) skips "charset=" and the
    // quotes are removed, leaving utf-8.
    const QList<QByteArray> parts = contentType.split(';');
    for (const QByteArray &part : parts) {
        const QByteArray parameter = part.trimmed();
        if (parameter.toLower().startsWith("charset="))
            return parameter.mid(8).trimmed().replace('"', "");
    }
    return {};
}

QString decodeBody(const QByteArray &body, const QByteArray &contentType)
{
    const QByteArray charset = charsetOf(contentType);
    QStringDecoder decoder(charset.isEmpty() ? "UTF-8" : charset.constData());
    // A character set name the decoder does not know falls back to UTF-8 instead of failing the
    // request.
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Utf8);
    return decoder.decode(body);
}

bool isBlankOrControl(QChar c)
{
    return c.isSpace() || c.category() == QChar::Other_Control;
}

QString trimmedOfControls(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Both scans stop where begin meets end, so a text of blanks alone gives an empty one.
    while (begin < end && isBlankOrControl(text.at(begin)))
        ++begin;
    while (end > begin && isBlankOrControl(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

}

QString HttpGetText(const QString &url, int timeoutMs)
{
    FetchOptions options;
    options.timeoutMs = timeoutMs;
    const FetchResult result = fetch(url, options);
    if (!result.failure.isEmpty())
        throw EError(result.failure);
    return trimmedOfControls(decodeBody(result.body, result.contentType));
}

QByteArray HttpGetBytes(const QString &url, int timeoutMs)
{
    FetchOptions options;
    options.timeoutMs = timeoutMs;
    const FetchResult result = fetch(url, options);
    if (!result.failure.isEmpty())
        throw EError(result.failure);
    return result.body;
}

QString ReadUrlText(const QString &url, int timeoutMs)
{
    FetchOptions options;
    options.timeoutMs = timeoutMs;
    options.readInChunks = true;
    options.freshFromServer = true;
    options.systemProxy = true;
    options.userAgent = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8();
    const FetchResult result = fetch(url, options);
    // The transport's own message is dropped here in favour of a fixed text with the address.
    if (!result.failure.isEmpty())
        throw EError(QStringLiteral("Cannot open URL %1").arg(url));
    return QString::fromUtf8(result.body);
}
