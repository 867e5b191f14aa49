// The browser sign-in against the fake service, with a URL handler as the
// system browser.
#include "app/UserSettings.h"
#include "cloudsync/CloudFiles.h"
#include "cloudsync/CloudSignIn.h"
#include "cloudsync/CloudTokens.h"
#include "framework/SecretStore.h"
#include "framework/TarnSettings.h"
#include "support/FailOnWarning.h"
#include "support/FakeCloudApi.h"

#include <QDesktopServices>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QtTest>

// Follows the authorize page's redirect to the listener, as a browser does,
// and keeps what the listener answered.
class FakeBrowser : public QObject {
    Q_OBJECT
public:
    QNetworkAccessManager FManager;
    // Filled only when the reply has finished, some time after openUrl() returned, so tests wait
    // for it with QTRY_COMPARE.
    QString FPage;
    int FStatus = 0;

public slots:
    // Called by QDesktopServices through its name, so it must remain a slot named openUrl that
    // takes a QUrl.
    void openUrl(const QUrl &url)
    {
        QNetworkRequest request(url);
        // Redirects are followed from http to http or https, but not from https down to http. The
        // step from the authorize page to the local listener is such a redirect.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        QNetworkReply *reply = FManager.get(request);
        connect(reply, &QNetworkReply::finished, this, [this, reply] {
            FStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            FPage = QString::fromUtf8(reply->readAll());
            reply->deleteLater();
        });
    }
};

namespace {

quint16 freePort()
{
    // Listening without a port number lets the system choose one. The probe closes on return,
    // which leaves the port for the sign-in's own listener.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

// Reads the INI file with Python's parser instead of the application's own code, so the check does
// not rest on the code that wrote it. Key case is kept and "%" has no special meaning. If Python
// does not start, the map is empty.
QMap<QString, QString> readWithConfigParser(const QString &path)
{
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"), QStringLiteral("import configparser,sys\n"
                                                       "c=configparser.RawConfigParser()\nc.optionxform=str\n"
                                                       "c.read(sys.argv[1],encoding='utf-8')\n"
                                                       "[print(k+'\\t'+v) for k,v in c['Main'].items()]"),
                  path});
    python.waitForFinished();
    QMap<QString, QString> values;
    for (const QString &line : QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.contains(QLatin1Char('\t')))
            values.insert(line.section(QLatin1Char('\t'), 0, 0), line.section(QLatin1Char('\t'), 1));
    // Each entry was printed as key, tab, value. The split is at the first tab only, so a value
    // may contain tabs itself.
    return values;
}

}

// The sign-in opens its page through QDesktopServices; the handler passes it to FBrowser, which
// follows the redirect back to the listener. Tests swap the handler for ignoreUrl() when the page
// must not be answered by itself.
class TestCloudSignIn : public QObject {
    Q_OBJECT

    FakeCloudApi FCloud;
    FakeBrowser FBrowser;
    CloudEndpoints FEndpoints;
    TSettings FSettings;
    MemorySecretStore FSecrets;
    std::unique_ptr<SettingsCloudTokens> FTokens;
    QString FRedirect;

    // Passed to FTokens as its save callback, so storing tokens goes through the same settings
    // code as in the application, with the memory store taking the secrets.
    void save()
    {
        UserSettingsContext context;
        context.Secrets = &FSecrets;
        MngUserSettings(gaSave, context, FSettings);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(FCloud.start());
        FEndpoints.RpcUrl = FEndpoints.TokenUrl = FCloud.rpcUrl();
        FEndpoints.ContentUrl = FCloud.contentUrl();
        FEndpoints.AuthorizeUrl = FCloud.authUrl();
        FEndpoints.AppKey = QStringLiteral("vorelia0test0id");
        // The port is chosen once, before any sign-in, because the whole redirect address is
        // registered with the fake for this client.
        FRedirect = QStringLiteral("http://127.0.0.1:%1/").arg(freePort());
        FCloud.control({{"op", "register"}, {"client_id", FEndpoints.AppKey}, {"redirect_uris", QJsonArray{FRedirect}}});
        // Catches the http addresses opened in this process, so no real browser starts during the
        // tests.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &FBrowser, "openUrl");
        FSettings.AppGroup = QStringLiteral("2023");
        SetUserFilePaths(FSettings);
        FTokens = std::make_unique<SettingsCloudTokens>(FSettings, FSecrets, [this] { save(); });
    }

    // The handler points at a member of this object, so it is taken out before the object is
    // destroyed.
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("http")); }

    void init()
    {
        failOnAnyWarning();
        // Tokens left by an earlier test would let a failed sign-in look like a successful one.
        // Consent is set back to true too, as the refusal test turns it off.
        FTokens->ClearTokens();
        FBrowser.FPage.clear();
        FCloud.control({{"op", "consent"}, {"value", true}});
        FCloud.control({{"op", "clear_log"}});
    }

    void cleanup() { QCOMPARE(FCloud.refusedCalls(), QStringList()); }

    // Consent: both tokens in the secret store, none in General.ini, the
    // port closed, and the tokens work for the file calls.
    void consentStoresTheTokens()
    {
        CloudSignIn signIn(FEndpoints, *FTokens);
        // The spy is made before Start(), so that the signal can't be missed.
        QSignalSpy signedIn(&signIn, &CloudSignIn::SignedIn);
        QVERIFY2(signIn.Start(FRedirect), qPrintable(signIn.ErrorText()));
        QTRY_COMPARE(signedIn.size(), 1);
        // Waited for separately: SignedIn and the end of the browser's reply are two events with
        // no fixed order for the test.
        QTRY_COMPARE(FBrowser.FPage, CloudSignedInText);
        QVERIFY(!signIn.Waiting());
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, QUrl(FRedirect).port());
        // A refused connection proves that the listener no longer holds the port.
        QVERIFY(!probe.waitForConnected(1000));

        const QString access = FSecrets.ReadSecret(QLatin1String(DropBoxTokenKey)).value_or(QString());
        QVERIFY(!access.isEmpty());
        QVERIFY(!FSecrets.ReadSecret(QLatin1String(CloudRefreshTokenKey)).value_or(QString()).isEmpty());
        const QMap<QString, QString> ini = readWithConfigParser(FSettings.IniGeneralUserSettings);
        // The key must be there but without the token in its value. Checking its presence first
        // keeps an unreadable or empty file from passing the second check.
        QVERIFY(ini.contains(QLatin1String(DropBoxTokenKey)));
        QVERIFY(!ini.value(QLatin1String(DropBoxTokenKey)).contains(access));

        CloudFileService files(FEndpoints, *FTokens);
        QCOMPARE(files.CloudCreateFolder(QStringLiteral("/Signed")), CloudOk);
    }

    void refusalStoresNoToken()
    {
        FCloud.control({{"op", "consent"}, {"value", false}});
        CloudSignIn signIn(FEndpoints, *FTokens);
        QSignalSpy refused(&signIn, &CloudSignIn::NotConnected);
        QVERIFY(signIn.Start(FRedirect));
        QTRY_COMPARE(refused.size(), 1);
        QTRY_COMPARE(FBrowser.FPage, CloudRefusedText);
        QVERIFY(FTokens->AccessToken().isEmpty());
        // A refusal brings no code to exchange, so the token address must not have been called.
        QCOMPARE(FCloud.callsTo("/oauth2/token").size(), 0);
    }

    // A redirect with another state gets 400; the sign-in still waits.
    void wrongStateChangesNothing()
    {
        CloudSignIn signIn(FEndpoints, *FTokens);
        QSignalSpy signedIn(&signIn, &CloudSignIn::SignedIn);
        QSignalSpy refused(&signIn, &CloudSignIn::NotConnected);
        FBrowser.blockSignals(true);
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        // Start() opens the authorize page at once. With FBrowser as handler the true redirect
        // would come back and finish the sign-in before the wrong one is tried.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "ignoreUrl");
        QVERIFY(signIn.Start(FRedirect));
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &FBrowser, "openUrl");
        FBrowser.blockSignals(false);
        // The address and port are right and only the state differs, so the 400 can come from
        // nothing but the state check.
        FBrowser.openUrl(QUrl(FRedirect + QStringLiteral("?code=stolen&state=other")));
        QTRY_COMPARE(FBrowser.FStatus, 400);
        // Browsers ask for this icon unprompted. It gets 404 and must not end the sign-in either.
        FBrowser.openUrl(QUrl(FRedirect + QStringLiteral("favicon.ico")));
        QTRY_COMPARE(FBrowser.FStatus, 404);
        QVERIFY(signIn.Waiting());
        QCOMPARE(signedIn.size() + refused.size(), 0);
        QCOMPARE(FCloud.callsTo("/oauth2/token").size(), 0);
    }

    // QtTest runs only slots without parameters as tests, so this one is left alone. It still has
    // to be a slot, since QDesktopServices calls it by name.
    void ignoreUrl(const QUrl &) {}

    // A connection the browser opened before the sign-in finished is closed
    // with it, so no late refusal or code can come through it.
    void connectionsCloseWithTheSignIn()
    {
        CloudSignIn signIn(FEndpoints, *FTokens);
        QSignalSpy signedIn(&signIn, &CloudSignIn::SignedIn);
        QSignalSpy refused(&signIn, &CloudSignIn::NotConnected);
        // Keeps the sign-in waiting until the early connection stands; the authorize page is then
        // opened by hand below.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "ignoreUrl");
        QVERIFY(signIn.Start(FRedirect));
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &FBrowser, "openUrl");
        QTcpSocket early;
        early.connectToHost(QHostAddress::LocalHost, QUrl(FRedirect).port());
        QVERIFY(early.waitForConnected(5000));
        FBrowser.openUrl(signIn.AuthorizeUrl());
        QTRY_COMPARE(signedIn.size(), 1);
        const QString token = FTokens->AccessToken();
        // The idle connection is closed from the other end, and the empty read after it shows that
        // no page was sent through it.
        QTRY_COMPARE(early.state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(early.readAll(), QByteArray());
        QCOMPARE(refused.size(), 0);
        QCOMPARE(FTokens->AccessToken(), token);
        // One exchange for one code: the extra connection caused no second call.
        QCOMPARE(FCloud.callsTo("/oauth2/token").size(), 1);
    }

    void onlyLoopbackRedirects_data()
    {
        QTest::addColumn<QString>("redirect");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("127.0.0.1") << FRedirect << true;
        QTest::newRow("localhost") << QString(FRedirect).replace("127.0.0.1", "localhost") << true;
        QTest::newRow("other host") << QStringLiteral("http://192.0.2.1:8881/") << false;
        // Refused for its scheme, although the host is the loopback one.
        QTest::newRow("https") << QStringLiteral("https://127.0.0.1:8881/") << false;
    }

    void onlyLoopbackRedirects()
    {
        QFETCH(QString, redirect);
        QFETCH(bool, accepted);
        // An accepted redirect opens the authorize page. Ignoring it keeps these rows to the
        // answer of Start() alone, also for the localhost form, which is not registered with the
        // fake.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "ignoreUrl");
        CloudSignIn signIn(FEndpoints, *FTokens);
        QCOMPARE(signIn.Start(redirect), accepted);
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &FBrowser, "openUrl");
    }

    // An expired token is renewed once; a refused renewal is no token.
    void expiredTokenIsRenewedOnce()
    {
        // init() cleared the tokens, so a granted pair is stored here without a browser.
        const QJsonObject grant = FCloud.control({{"op", "grant"}});
        FTokens->StoreTokens(grant.value("access_token").toString(), grant.value("refresh_token").toString());
        FCloud.control({{"op", "expire_tokens"}});
        CloudFileService files(FEndpoints, *FTokens);
        QCOMPARE(files.CloudCreateFolder(QStringLiteral("/Renewed")), CloudOk);
        // The folder call met the expired token, renewed it and was repeated, all with a single
        // call to the token address.
        QCOMPARE(FCloud.callsTo("/oauth2/token").size(), 1);
        // Unlike expiry, this makes the refresh token useless as well, so the renewal fails and
        // the caller gets the invalid token word.
        FCloud.control({{"op", "revoke_tokens"}});
        QCOMPARE(files.CloudCreateFolder(QStringLiteral("/Refused")), CloudInvalidToken);
    }
};

QTEST_GUILESS_MAIN(TestCloudSignIn)
#include "tst_cloudsignin.moc"
