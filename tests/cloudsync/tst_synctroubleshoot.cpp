// "Troubleshooting": the sign-in tried at another redirect, with a URL
// handler as the system browser, and the tokens forgotten.
#include "cloudsync/CloudTokens.h"
#include "cloudsync/ui/FormVorelSynchroDataWithCloudTroubleshoot.h"
#include "framework/SecretStore.h"
#include "framework/TarnSettings.h"
#include "support/FakeCloudApi.h"
#include "support/FakeWebApi.h"
#include "support/RecordingPrompt.h"
#include "support/TestPaths.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QScopeGuard>
#include <QTcpServer>
#include <QtTest>

// Follows the authorize page's redirect to the listener, as a browser does.
class RedirectingBrowser : public QObject {
    Q_OBJECT
public:
    QNetworkAccessManager FManager;
    // Holds only the addresses handed to the system browser. Redirects are followed inside the
    // network manager and do not add to it.
    QList<QUrl> FOpened;
    QString FPage;

public slots:
    // Returns before the page has arrived. FPage is filled when the reply finishes, so tests have
    // to wait for it with the QTRY macros.
    void openUrl(const QUrl &url)
    {
        FOpened << url;
        QNetworkRequest request(url);
        // Follows a redirect from http to http, as from the authorize page to the local listener,
        // but not one from https down to http.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        QNetworkReply *reply = FManager.get(request);
        connect(reply, &QNetworkReply::finished, this, [this, reply] {
            FPage = QString::fromUtf8(reply->readAll());
            // The reply is still emitting its signal here, so it is deleted later from the event
            // loop.
            reply->deleteLater();
        });
    }
};

namespace {

// Without a port argument the system picks an unused one. The probe closes on return, which leaves
// the port for the sign-in listener to bind.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

}

// Drives the troubleshooting dialog by clicks and typing against a fake cloud and a fake web
// service. A click on a sign-in button first asks the web service, then opens the authorize
// address; the http handler passes that to FBrowser, whose request ends at the dialog's local
// listener, and the tokens land in FTokens. Port, servers and token store are shared by the tests,
// so init clears the tokens and the browser's records and turns consent back on.
class TestSyncTroubleshoot : public QObject {
    Q_OBJECT

    FakeCloudApi FCloud;
    RedirectingBrowser FBrowser;
    CloudEndpoints FEndpoints;
    TSettings FSettings;
    MemorySecretStore FSecrets;
    // Declared after FSettings and FSecrets, from which it is built, so it is destroyed before
    // them.
    std::unique_ptr<SettingsCloudTokens> FTokens;
    std::unique_ptr<FakeWebApi> FWebApi;
    // Counts how often the token store asks for the settings to be saved.
    int FSaves = 0;
    quint16 FPort = 0;

private slots:
    void initTestCase()
    {
        QVERIFY(FCloud.start());
        FEndpoints.RpcUrl = FEndpoints.TokenUrl = FCloud.rpcUrl();
        FEndpoints.ContentUrl = FCloud.contentUrl();
        FEndpoints.AuthorizeUrl = FCloud.authUrl();
        FEndpoints.AppKey = QStringLiteral("vorelia0test0id");
        FPort = freePort();
        // Registers the app key with the one redirect address that the tests sign in at, which is
        // why the free port has to be chosen first.
        FCloud.control({{"op", "register"},
                        {"client_id", FEndpoints.AppKey},
                        {"redirect_uris", QJsonArray{QStringLiteral("http://localhost:%1/").arg(FPort)}}});
        // From here on QDesktopServices passes http addresses to FBrowser's slot, and no real
        // browser opens.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &FBrowser, "openUrl");
        FTokens = std::make_unique<SettingsCloudTokens>(FSettings, FSecrets, [this] { ++FSaves; });
        // The sign-in first asks whether the web service answers.
        FWebApi = std::make_unique<FakeWebApi>(TestPaths::freshFolder(QStringLiteral("web")));
        QVERIFY(FWebApi->start());
        Settings.WebServiceBaseUrl = FWebApi->baseUrl();
    }

    // The handler points at FBrowser, which is destroyed with the test object.
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("http")); }

    void init()
    {
        // The lookahead lets through messages that begin with "This plugin does not support",
        // which come from the platform plugin; other warnings fail the test.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support).*")));
        FTokens->ClearTokens();
        FBrowser.FOpened.clear();
        FBrowser.FPage.clear();
        // One test turns consent off, so it is set again for whichever test comes next.
        FCloud.control({{"op", "consent"}, {"value", true}});
        FCloud.control({{"op", "clear_log"}});
    }

    void cleanup() { QCOMPARE(FCloud.refusedCalls(), QStringList()); }

    void localhostSignsInAtTheTypedPort()
    {
        // The blanks around the name are deliberate: the dialog must still recognise localhost,
        // tick the box and lock the address field.
        TfrmVorelSynchroDataWithCloudTroubleshoot dialog(FEndpoints, *FTokens, " localhost ");
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.chkUseLocalhost->isChecked());
        QVERIFY(!dialog.dbeRedirectIP->isEnabled());
        QCOMPARE(dialog.RedirectUri(), "http://localhost:8881/");
        QVERIFY(dialog.labPage11->isHidden());

        // A port with decimals is cut to its whole number.
        dialog.dbeRedirectPort->clear();
        QTest::keyClicks(dialog.dbeRedirectPort, QStringLiteral("%1.9").arg(FPort));
        QTest::mouseClick(dialog.btnTestConnection, Qt::LeftButton);
        QCOMPARE(dialog.FsDropBoxSynchroRedirect, QStringLiteral("http://localhost:%1/").arg(FPort));
        QTRY_COMPARE(FBrowser.FPage, CloudSignedInText);
        // The browser's page and the stored tokens arrive separately, so each has its own wait.
        QTRY_VERIFY(!FTokens->AccessToken().isEmpty());
        QVERIFY(!FTokens->RefreshToken().isEmpty());
        QCOMPARE(FBrowser.FOpened.size(), 1);
        QVERIFY(FBrowser.FOpened.first().toString().startsWith(FEndpoints.AuthorizeUrl + "/oauth2/authorize"));

        // "Clear Token" forgets both at once, and leaves the settings file to the next save.
        FSaves = 0;
        QTest::mouseClick(dialog.btnClearToken, Qt::LeftButton);
        QVERIFY(FTokens->AccessToken().isEmpty());
        QVERIFY(FTokens->RefreshToken().isEmpty());
        QCOMPARE(FSaves, 0);
    }

    void refusalClearsTheToken()
    {
        // Old tokens are stored first, so that the empty one at the end shows the refusal cleared
        // it.
        FTokens->StoreTokens("old-access", "old-refresh");
        FCloud.control({{"op", "consent"}, {"value", false}});
        TfrmVorelSynchroDataWithCloudTroubleshoot dialog(FEndpoints, *FTokens, "127.0.0.1");
        dialog.chkUseLocalhost->setChecked(true);
        dialog.dbeRedirectPort->setText(QString::number(FPort));
        QTest::mouseClick(dialog.btnChangeAccount, Qt::LeftButton);
        QTRY_COMPARE(FBrowser.FPage, CloudRefusedText);
        QTRY_COMPARE(dialog.labPage11->text(), "No DropBox connection.");
        QVERIFY(FTokens->AccessToken().isEmpty());
        // A refusal brings no code to exchange, so the token address must not be called.
        QCOMPARE(FCloud.callsTo("/oauth2/token").size(), 0);
    }

    void anotherHostIsRefused()
    {
        RecordingPrompt prompt;
        TfrmVorelSynchroDataWithCloudTroubleshoot dialog(FEndpoints, *FTokens, "192.0.2.7");
        QVERIFY(!dialog.chkUseLocalhost->isChecked());
        // The refusal is expected within the click itself, so the checks follow without waiting.
        QTest::mouseClick(dialog.btnTestConnection, Qt::LeftButton);
        QCOMPARE(prompt.shown.size(), 1);
        QVERIFY(prompt.shown.first().startsWith("error: "));
        QVERIFY(FBrowser.FOpened.isEmpty());
    }

    void offlineTestWarnsBeforeTheBrowser()
    {
        RecordingPrompt prompt;
        Settings.WebServiceBaseUrl = QStringLiteral("http://127.0.0.1:9"); // nothing listens there
        // Puts the address back even when a failed check returns early, since the other tests sign
        // in through the same global setting.
        const auto back = qScopeGuard([this] { Settings.WebServiceBaseUrl = FWebApi->baseUrl(); });
        TfrmVorelSynchroDataWithCloudTroubleshoot dialog(FEndpoints, *FTokens, "localhost");
        QTest::mouseClick(dialog.btnTestConnection, Qt::LeftButton);
        // The text before the colon names the kind of prompt. The recorder answers it, and the
        // sign-in must then not go on to the browser.
        QCOMPARE(prompt.shown, QStringList{"cancelretry: Server unavailable. Please check your internet connection."});
        QVERIFY(FBrowser.FOpened.isEmpty());
    }
};

QTEST_MAIN(TestSyncTroubleshoot)
#include "tst_synctroubleshoot.moc"
