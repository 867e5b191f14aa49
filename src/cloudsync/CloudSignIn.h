#pragma once

#include "cloudsync/CloudEndpoints.h"

#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

class CloudTokens;

// The texts the browser shows after a sign-in.
inline const QString CloudSignedInText =
    QStringLiteral("Application succesfully authorized. You can close this browser window.");
inline const QString CloudRefusedText = QStringLiteral(
    "You chose not to give your app access to their Dropbox account. You can close this browser window.");

// One browser sign-in (OAuth 2.0 for a native program: system browser,
// loopback redirect, random state, PKCE S256, no application secret). The
// listener binds the redirect's loopback address and port only while the
// sign-in waits. A request without the right state gets 400 and changes
// nothing; the service's redirect with a code is exchanged for the tokens,
// which go to the token store.
class CloudSignIn : public QObject {
    Q_OBJECT
public:
    CloudSignIn(CloudEndpoints endpoints, CloudTokens &tokens, QObject *parent = nullptr);
    ~CloudSignIn() override;

    // Binds the listener and opens the browser at the authorize page. False
    // (ErrorText says why) when the redirect is not loopback or "localhost"
    // or its port cannot be bound.
    bool Start(const QString &redirectUri);
    // Stops waiting and closes the listener and its connections.
    void Cancel();
    bool Waiting() const { return FServer.isListening(); }
    QString ErrorText() const { return FError; }
    // The authorize page's address for the current sign-in.
    QUrl AuthorizeUrl() const;

signals:
    // Each comes once per sign-in, after the browser has its answer.
    void SignedIn();
    void NotConnected();

private:
    void onConnection();
    void onRequest(QTcpSocket *socket);
    void answer(QTcpSocket *socket, int status, const QByteArray &reason, const QString &text);
    void finish(bool signedIn);
    void closeListener();

    CloudEndpoints FEndpoints;
    CloudTokens &FTokens;
    QTcpServer FServer;
    QString FRedirect;
    QString FState;
    QString FVerifier;
    QString FError;
    bool FExchanging = false;
    QList<QPointer<QTcpSocket>> FConnections;
};

// A random text of the characters PKCE allows.
QString RandomUrlSafeText(int bytes);
// The S256 challenge of a verifier: base64url of its SHA-256, unpadded.
QString PkceChallenge(const QString &verifier);
