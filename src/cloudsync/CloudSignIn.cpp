/*
 * Signs the user in through the system browser and catches the service's redirect with a small
 * HTTP listener on this machine. Start binds the port, makes the secrets of this attempt and opens
 * the browser; the redirect then arrives through onConnection and onRequest, which trades the code
 * for tokens and stores them. finish closes the listener and reports the outcome by signal. An
 * empty FState means that no sign-in is waiting, and closeListener is what empties it.
 */
#include "cloudsync/CloudSignIn.h"

#include "cloudsync/CloudTokenExchange.h"
#include "cloudsync/CloudTokens.h"

#include <QCryptographicHash>
#include <QDesktopServices>
#include <QHostAddress>
#include <QRandomGenerator>
#include <QTimer>
#include <QUrlQuery>

QString RandomUrlSafeText(int bytes)
{
    QByteArray random(bytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(random.begin(), random.end());
    // Base64 makes 4 characters of 3 bytes, so 24 bytes give 32 characters and 48 give 64, within
    // the 43 to 128 PKCE asks of a verifier.
    return QString::fromLatin1(random.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString PkceChallenge(const QString &verifier)
{
    return QString::fromLatin1(QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

CloudSignIn::CloudSignIn(CloudEndpoints endpoints, CloudTokens &tokens, QObject *parent)
    : QObject(parent)
    , FEndpoints(std::move(endpoints))
    , FTokens(tokens)
{
    connect(&FServer, &QTcpServer::newConnection, this, &CloudSignIn::onConnection);
}

CloudSignIn::~CloudSignIn() = default;

bool CloudSignIn::Start(const QString &redirectUri)
{
    // Ends an earlier attempt first, because a server that is already listening cannot listen
    // again.
    Cancel();
    FError.clear();
    const QUrl redirect(redirectUri);
    const QString host = redirect.host();
    // QHostAddress parses numeric addresses only, so "localhost" is mapped by hand; any other name
    // gives a null address, which the loopback check refuses.
    const QHostAddress address = host == QLatin1String("localhost") ? QHostAddress(QHostAddress::LocalHost)
                                                                     : QHostAddress(host);
    // A redirect without an explicit port has port() == -1 and is refused too.
    if (redirect.scheme() != QLatin1String("http") || !address.isLoopback() || redirect.port() <= 0) {
        FError = QStringLiteral("The redirect address must be a loopback address or \"localhost\".");
        return false;
    }
    if (!FServer.listen(address, quint16(redirect.port()))) {
        FError = FServer.errorString();
        return false;
    }
    // These three must be set before AuthorizeUrl reads them, and the port is bound before the
    // browser opens so that the redirect finds a listener.
    FRedirect = redirectUri;
    FState = RandomUrlSafeText(24);
    FVerifier = RandomUrlSafeText(48);
    QDesktopServices::openUrl(AuthorizeUrl());
    return true;
}

void CloudSignIn::Cancel()
{
    closeListener();
}

void CloudSignIn::closeListener()
{
    FServer.close();
    FState.clear();
    FVerifier.clear();
    // An answer under way is sent before its connection ends; any other
    // connection ends at once, so that no late request is read.
    for (const QPointer<QTcpSocket> &socket : std::as_const(FConnections)) {
        // A null pointer is a socket already deleted after its disconnect; one in ClosingState is
        // still sending its answer and is left to finish.
        if (!socket || socket->state() == QAbstractSocket::ClosingState)
            continue;
        if (socket->bytesToWrite() > 0)
            socket->disconnectFromHost();
        else
            socket->abort();
    }
    FConnections.clear();
}

QUrl CloudSignIn::AuthorizeUrl() const
{
    QUrl url(FEndpoints.AuthorizeUrl + QStringLiteral("/oauth2/authorize"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("response_type"), QStringLiteral("code"));
    query.addQueryItem(QStringLiteral("client_id"), FEndpoints.AppKey);
    query.addQueryItem(QStringLiteral("redirect_uri"), FRedirect);
    query.addQueryItem(QStringLiteral("state"), FState);
    // The browser carries only the hash. The verifier itself goes out later with the code, which
    // proves that both requests come from the same program.
    query.addQueryItem(QStringLiteral("code_challenge"), PkceChallenge(FVerifier));
    query.addQueryItem(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
    // Offline access makes the service grant a refresh token as well, which
    // RefreshCloudAccessToken depends on.
    query.addQueryItem(QStringLiteral("token_access_type"), QStringLiteral("offline"));
    url.setQuery(query);
    return url;
}

void CloudSignIn::onConnection()
{
    // Takes all the connections waiting, as more than one can be pending when the signal is
    // handled.
    while (QTcpSocket *socket = FServer.nextPendingConnection()) {
        FConnections << socket;
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onRequest(socket); });
    }
}

void CloudSignIn::onRequest(QTcpSocket *socket)
{
    // The head of the request is all we read; a body is never expected.
    QByteArray received = socket->property("received").toByteArray() + socket->readAll();
    // The head may arrive in several pieces. They are gathered on the socket itself, so parallel
    // connections do not mix, and the limit stops a head that never ends.
    if (received.size() > 16384) {
        answer(socket, 400, "Bad Request", QStringLiteral("Bad request"));
        return;
    }
    socket->setProperty("received", received);
    if (!received.contains("\r\n\r\n"))
        return;
    const QList<QByteArray> requestLine = received.left(received.indexOf("\r\n")).split(' ');
    if (requestLine.size() != 3 || requestLine.at(0) != "GET") {
        answer(socket, 400, "Bad Request", QStringLiteral("Bad request"));
        return;
    }
    const QUrlQuery query(QUrl::fromEncoded(requestLine.at(1)).query(QUrl::FullyEncoded));
    // Browsers also ask for things like an icon; such a request has no query and leaves the
    // sign-in waiting.
    if (query.isEmpty()) {
        answer(socket, 404, "Not Found", QStringLiteral("Not found"));
        return;
    }
    // Without a sign-in waiting (none begun, or finished) nothing is taken.
    const QString state = query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
    // The exchange below runs an event loop, so a second request can get here while the first
    // still waits; FExchanging turns it away.
    if (FExchanging || FState.isEmpty() || state != FState) {
        answer(socket, 400, "Bad Request", QStringLiteral("Bad request"));
        return;
    }
    const QString code = query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded).trimmed();
    // Comes after the state check, so an error without the right state cannot end the sign-in.
    if (query.hasQueryItem(QStringLiteral("error"))) { // access_denied, or the service could not ask
        answer(socket, 200, "OK", CloudRefusedText);
        finish(false);
        return;
    }
    if (code.isEmpty()) {
        answer(socket, 400, "Bad Request", QStringLiteral("Bad request"));
        return;
    }
    FExchanging = true;
    // The browser may drop the connection during the exchange, which deletes the socket; the
    // guarded pointer is then null and only the answer is left out.
    const QPointer<QTcpSocket> guarded(socket);
    const CloudGrant grant = ExchangeCloudCode(FEndpoints, code, FRedirect, FVerifier);
    FExchanging = false;
    if (grant.ok())
        FTokens.StoreTokens(grant.AccessToken, grant.RefreshToken);
    if (guarded)
        answer(guarded, 200, "OK", grant.ok() ? CloudSignedInText : CloudRefusedText);
    finish(grant.ok());
}

void CloudSignIn::answer(QTcpSocket *socket, int status, const QByteArray &reason, const QString &text)
{
    // Content-Length counts bytes, so it is taken after the conversion to UTF-8.
    const QByteArray body = text.toUtf8();
    socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reason
                  + "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " + QByteArray::number(body.size())
                  + "\r\nConnection: close\r\n\r\n" + body);
    // Closes only once the written data is sent.
    socket->disconnectFromHost();
}

void CloudSignIn::finish(bool signedIn)
{
    closeListener();
    // The zero timer lets onRequest return before the receivers of the signal run, and drops the
    // signal if this object is destroyed first.
    QTimer::singleShot(0, this, signedIn ? &CloudSignIn::SignedIn : &CloudSignIn::NotConnected);
}
