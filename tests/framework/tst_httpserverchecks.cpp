/*
 * Tests the checks a client makes against its web server: how addresses are built, whether the
 * connection and the catalog answer, what the server's message says, and how failed requests are
 * repeated. A fake server on loopback gives prepared replies and logs the requests, and a
 * RecordingPrompt collects the boxes that would be shown. The functions under test read the global
 * Settings, so init() points its base address back at the fake before each test.
 */
#include "framework/ServerChecks.h"
#include "framework/ServerRetry.h"
#include "framework/TarnSettings.h"
#include "framework/TarnTypes.h"
#include "framework/WebServiceAddress.h"
#include "support/FakeWebApi.h"
#include "support/RecordingPrompt.h"
#include "support/TestPaths.h"

#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>

#include <memory>

namespace {

const QString connectionPath = QStringLiteral("/Common/IsInternetConnection.php");
const QString catalogPath = QStringLiteral("/VAPI/IsColnectServerAvailable.php");
const QString messagePath = QStringLiteral("/Common/MessageForClient.php");
const QString unavailable = QStringLiteral("Server unavailable. Please check your internet connection.");

QString refusedBaseUrl()
{
    // Listening without a port number lets the system choose a free one. The server closes when
    // the function returns, so a connection to the returned address is refused.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort());
}

}

class TestHttpServerChecks : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<FakeWebApi> fake;

private slots:
    void initTestCase()
    {
        fake = std::make_unique<FakeWebApi>(TestPaths::freshFolder(QStringLiteral("fake")));
        QVERIFY(fake->start());
        // These two values come back as p1 and p2 in the query that messageForClient expects.
        Settings.ApplicationID = QStringLiteral("1");
        Settings.AppVersion = QStringLiteral("7020");
    }
    void init()
    {
        // The pattern matches every text, so any warning logged during a test fails it.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        fake->clearLog();
        // Some tests set another address here and do not put it back.
        Settings.WebServiceBaseUrl = fake->baseUrl();
    }

    void webServiceAddressNeedsHttps_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("expected"); // empty: raises
        QTest::newRow("https") << "https://api.example.org" << "https://api.example.org/Common/x.php";
        // Both the slash and the blank behind it are dropped, so the path is not joined with a
        // double slash.
        QTest::newRow("trailing slash") << "https://api.example.org/ " << "https://api.example.org/Common/x.php";
        QTest::newRow("loopback http") << "http://127.0.0.1:8080" << "http://127.0.0.1:8080/Common/x.php";
        QTest::newRow("localhost http") << "http://localhost:81" << "http://localhost:81/Common/x.php";
        QTest::newRow("ipv6 loopback") << "http://[::1]:81" << "http://[::1]:81/Common/x.php";
        // Plain http is accepted for this machine only, in the three spellings above.
        QTest::newRow("remote http") << "http://api.example.org" << "";
        // The host merely begins like a loopback address, so comparing only the start of the name
        // would let it through.
        QTest::newRow("http to a loopback-like name") << "http://127.0.0.1.example.org" << "";
        QTest::newRow("ftp") << "ftp://api.example.org" << "";
        QTest::newRow("empty") << "" << "";
    }
    void webServiceAddressNeedsHttps()
    {
        QFETCH(QString, base);
        QFETCH(QString, expected);
        Settings.WebServiceBaseUrl = base;
        QString actual;
        // An empty expected text means EError must come. If none does, actual holds an address and
        // the comparison at the end fails.
        try {
            actual = WebServiceUrl(QStringLiteral("/Common/x.php"));
        } catch (const EError &e) {
            QVERIFY2(expected.isEmpty(), qPrintable(e.message()));
            return;
        }
        QCOMPARE(actual, expected);
    }

    void internetConnection_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("connected");
        QTest::newRow("200") << 200 << true;
        // A 404 still proves that a server answered; only from 500 on does the answer count as no
        // connection.
        QTest::newRow("404 page") << 404 << true;
        QTest::newRow("500") << 500 << false;
    }
    void internetConnection()
    {
        QFETCH(int, status);
        QFETCH(bool, connected);
        fake->setTextReply(connectionPath, QStringLiteral("<html>whatever</html>"), status);
        QCOMPARE(IsInternetConnected(), connected);
        QCOMPARE(fake->requestsTo(connectionPath).value(0).query, QString());
    }

    void noConnectionWithoutAServerOrWithPlainHttp()
    {
        // The fake would answer with success, so a true result below would mean that the changed
        // address was not used.
        fake->setTextReply(connectionPath, QStringLiteral("ok"));
        Settings.WebServiceBaseUrl = refusedBaseUrl();
        QVERIFY(!IsInternetConnected());
        // WebServiceUrl raises EError for such an address, but this check has to turn that into a
        // plain false.
        Settings.WebServiceBaseUrl = QStringLiteral("http://api.example.org");
        QVERIFY(!IsInternetConnected());
    }

    void catalogServer_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("available");
        // Blanks and line ends are cut first, then the word must match exactly, in lower case.
        QTest::newRow("yes, trimmed") << "  yes\r\n" << 200 << true;
        QTest::newRow("Yes") << "Yes" << 200 << false;
        QTest::newRow("no") << "no" << 200 << false;
        // The right word does not count when the status is a server error.
        QTest::newRow("yes with 500") << "yes" << 500 << false;
    }
    void catalogServer()
    {
        QFETCH(QString, reply);
        QFETCH(int, status);
        QFETCH(bool, available);
        fake->setTextReply(catalogPath, reply, status);
        QCOMPARE(IsCatalogServerAvailable(), available);
    }

    void messageForClient_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("mayProceed");
        QTest::addColumn<QString>("shown"); // null: no box
        QTest::newRow("empty") << "" << true << QString();
        QTest::newRow("no markers") << "All is well" << true << QString();
        // The word with nothing behind it lets the client go on. In the next row a 0 directly
        // after it blocks, without any equals sign, and no box appears because Msg is absent.
        QTest::newRow("CanProceed alone") << "CanProceed" << true << QString();
        QTest::newRow("blocked silently") << "xCanProceed0" << false << QString();
        // Two slashes become a line break in the box, and the text from the semicolon on is left
        // out.
        QTest::newRow("message, go on") << "Msg:Line one//Line two;CanProceed=1" << true
                                        << "Line one\r\nLine two";
        QTest::newRow("message, blocked") << "Msg:Service closed;CanProceed=0" << false << "Service closed";
        // The shown text starts at index 4, the length of "Msg:", wherever Msg stands: "Hello Msg
        // there" loses "Hell" and leaves "o Msg there".
        QTest::newRow("Msg in the middle") << "Hello Msg there" << true << "o Msg there";
        QTest::newRow("markup stays text") << "Msg <b>bold</b> <a href=\"x\">y</a>" << true
                                           << "<b>bold</b> <a href=\"x\">y</a>";
    }
    void messageForClient()
    {
        QFETCH(QString, reply);
        QFETCH(bool, mayProceed);
        QFETCH(QString, shown);
        // The prompt is not passed to the check; it only has to exist before the call for the
        // boxes to land in its list.
        RecordingPrompt prompt;
        fake->setTextReply(messagePath, reply);
        QCOMPARE(CheckMessageForClient(), mayProceed);
        // Null, not merely empty, stands for no box at all.
        if (shown.isNull())
            QVERIFY(prompt.shown.isEmpty());
        else
            QCOMPARE(prompt.shown, QStringList{QStringLiteral("information: ") + shown});
        QCOMPARE(fake->requestsTo(messagePath).value(0).query, QStringLiteral("?p1=1&p2=7020"));
    }

    void messageForClientFailureRaises()
    {
        // With status 500 the body must not be read as a message, although it holds the Msg
        // marker.
        fake->setTextReply(messagePath, QStringLiteral("Msg:broken"), 500);
        RecordingPrompt prompt;
        QVERIFY_THROWS_EXCEPTION(EError, CheckMessageForClient());
        QVERIFY(prompt.shown.isEmpty());
    }

    void retryChecksAgainCancelAbandons()
    {
        fake->setTextReply(connectionPath, QStringLiteral("down"), 500);
        {
            RecordingPrompt prompt;
            prompt.cancelRetryAnswer = UserPrompt::Answer::Retry;
            // Runs once the box is in the list but before its answer is taken, so the second box
            // already answers Cancel. The sequence is request, Retry, request, Cancel: two boxes
            // and two requests.
            prompt.beforeAnswer = [&] {
                if (prompt.shown.size() == 2)
                    prompt.cancelRetryAnswer = UserPrompt::Answer::Cancel;
            };
            QVERIFY(!WaitForInternetConnection());
            QCOMPARE(prompt.shown, QStringList(2, QStringLiteral("cancelretry: ") + unavailable));
            QCOMPARE(fake->requestsTo(connectionPath).size(), 2);
        }
        RecordingPrompt prompt;
        prompt.cancelRetryAnswer = UserPrompt::Answer::Retry;
        // The server recovers while the first box is open, so the second try succeeds and no
        // further box appears.
        prompt.beforeAnswer = [&] { fake->setTextReply(connectionPath, QStringLiteral("up")); };
        QVERIFY(WaitForInternetConnection());
        QCOMPARE(prompt.shown.size(), 1);
    }

    void retryRepeatsTheRequest()
    {
        const QString path = QStringLiteral("/VAPI/VAPIStampSearchParamsCountList.php");
        fake->setTextReply(path, QStringLiteral("later"), 503);
        {
            RecordingPrompt prompt;
            // Giving up is an empty optional, not an exception or an empty text.
            QVERIFY(!HttpGetTextWithRetry(fake->baseUrl() + path).has_value());
            QCOMPARE(prompt.shown, QStringList{QStringLiteral("cancelretry: ") + unavailable});
        }
        RecordingPrompt prompt;
        prompt.cancelRetryAnswer = UserPrompt::Answer::Retry;
        prompt.beforeAnswer = [&] { fake->setTextReply(path, QStringLiteral("[[MQ==]]")); };
        QCOMPARE(HttpGetTextWithRetry(fake->baseUrl() + path), std::optional<QString>(QStringLiteral("[[MQ==]]")));
        // One request comes from the abandoned call and two from the repeated one, as the log is
        // not cleared in between.
        QCOMPARE(fake->requestsTo(path).size(), 3);
    }
};

QTEST_MAIN(TestHttpServerChecks)
#include "tst_httpserverchecks.moc"
