/*
 * Runs the HTTP functions and query builders against a fake server on loopback. Tests prepare a
 * reply, make a real request, and check both the text that comes back and the request as the
 * server logged it. Failures arrive as EError, which raisedMessage turns into a text to compare.
 * One server is used for the whole run and its log is cleared before each test, so entry 0 is the
 * test's first request.
 */
#include "framework/HttpTransport.h"
#include "framework/QueryValueEncoding.h"
#include "framework/TarnTypes.h"
#include "framework/TarnVAPI.h"
#include "support/FakeWebApi.h"
#include "support/TestPaths.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>
#include <QThread>

#include <functional>
#include <memory>

namespace {

// A loopback port with nothing listening on it.
quint16 refusedPort()
{
    // The system picks a free port for this server and gets it back when the server is destroyed
    // on return.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}

// Gives the message of the EError that call raises, or an empty text if it raises nothing.
// Exceptions of other types pass through and are not taken for an expected failure.
QString raisedMessage(const std::function<void()> &call)
{
    try {
        call();
    } catch (const EError &e) {
        return e.message();
    }
    return {};
}

}

class TestHttpTransport : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<FakeWebApi> fake;
    // Targets begin with a slash; failuresRaise uses that to tell them from full addresses.
    QString url(const QString &target) const { return fake->baseUrl() + target; }

private slots:
    void initTestCase()
    {
        fake = std::make_unique<FakeWebApi>(TestPaths::freshFolder(QStringLiteral("fake")));
        QVERIFY(fake->start());
    }
    void init()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        fake->clearLog();
    }

    void bodyIsTrimmedAndRedirectsFollowed()
    {
        // The end of the body mixes a blank, the control character 1 and a line end. All of it has
        // to go, so trimming must cover control characters as well as white space.
        fake->setTextReply(QStringLiteral("/Common/New.php"), QStringLiteral(" \r\n\t yes \x01\r\n"));
        // Location holds only a path, so the client has to resolve it against the address it asked
        // first.
        fake->setReply(QStringLiteral("/Common/Old.php"),
                       {{"status", 302}, {"headers", QJsonObject{{"Location", "/Common/New.php"}}}});
        QCOMPARE(HttpGetText(url(QStringLiteral("/Common/Old.php"))), QStringLiteral("yes"));
        const QList<FakeRequest> log = fake->requests();
        QCOMPARE(log.size(), 2);
        QCOMPARE(log.at(1).path, QStringLiteral("/Common/New.php"));
    }

    void statusesBelow500ReturnTheirBody()
    {
        // No reply is prepared for this path, so the server's own 404 page has to come back as
        // ordinary text.
        QVERIFY(HttpGetText(url(QStringLiteral("/nothing-here.php"))).contains(QStringLiteral("Not Found")));
        fake->setTextReply(QStringLiteral("/Common/Bad.php"), QStringLiteral("bad request"), 400);
        QCOMPARE(HttpGetText(url(QStringLiteral("/Common/Bad.php"))), QStringLiteral("bad request"));
    }

    void bodyUsesTheCharsetTheReplyNames()
    {
        // The single byte E9 is é in ISO-8859-1 but no complete character in UTF-8, so the right
        // letter shows that the charset was used. Base64 carries the raw byte through the JSON
        // description of the reply.
        fake->setReply(QStringLiteral("/latin1.php"),
                       {{"body_base64", QString::fromLatin1(QByteArray("Caf\xe9").toBase64())},
                        {"content_type", "text/plain; charset=ISO-8859-1"}});
        // No charset is named here, and the body must then be read as UTF-8.
        fake->setReply(QStringLiteral("/utf8.php"), {{"body", QStringLiteral("Caf\u00e9")},
                                                     {"content_type", "text/plain"}});
        QCOMPARE(HttpGetText(url(QStringLiteral("/latin1.php"))), QStringLiteral("Caf\u00e9"));
        QCOMPARE(HttpGetText(url(QStringLiteral("/utf8.php"))), QStringLiteral("Caf\u00e9"));
    }

    void failuresRaise_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("messagePart");
        QTest::newRow("status 500") << QStringLiteral("/fail.php") << QStringLiteral("Internal Server Error");
        // Every text contains the empty string, so this row asks only that some message is raised.
        QTest::newRow("dropped") << QStringLiteral("/drop.php") << QString();
        QTest::newRow("refused port")
            << QStringLiteral("http://127.0.0.1:%1/x.php").arg(refusedPort()) << QStringLiteral("refused");
        // A local file address has to be turned down, not read.
        QTest::newRow("other scheme") << QStringLiteral("file:///etc/hostname") << QStringLiteral("http");
        // An empty address has no leading slash, so it goes to the call as it is, without the
        // server's base address.
        QTest::newRow("no address") << QStringLiteral("") << QStringLiteral("http");
    }
    void failuresRaise()
    {
        QFETCH(QString, address);
        QFETCH(QString, messagePart);
        fake->setTextReply(QStringLiteral("/fail.php"), QStringLiteral("partial page"), 500);
        fake->setReply(QStringLiteral("/drop.php"), {{"action", "drop"}});
        const QString full = address.startsWith(u'/') ? url(address) : address;
        const QString message = raisedMessage([&] { HttpGetText(full, 5000); });
        QVERIFY2(!message.isEmpty(), "no exception");
        QVERIFY2(message.contains(messagePart, Qt::CaseInsensitive), qPrintable(message));
    }

    void timeOutIsKept()
    {
        // The first reply is silent for 5000 ms. The second keeps sending with pauses of 400 ms,
        // so a limit on silence alone would not trigger at 600 ms; the limit has to cover the
        // whole call.
        fake->setReply(QStringLiteral("/slow.php"), {{"delay_ms", 5000}, {"body", "late"}});
        fake->setReply(QStringLiteral("/trickle.php"),
                       {{"body", QString(40, u'x')}, {"pieces", QJsonArray{10, 20, 30}}, {"piece_delay_ms", 400}});
        for (const QString &target : {QStringLiteral("/slow.php"), QStringLiteral("/trickle.php")}) {
            QElapsedTimer clock;
            clock.start();
            const QString message = raisedMessage([&] { HttpGetText(url(target), 600); });
            QVERIFY2(message.contains(QStringLiteral("600 ms")), qPrintable(target + QStringLiteral(": ") + message));
            // Well under the 5000 ms delay, so a call that waited for the slow reply before
            // raising would fail here.
            QVERIFY2(clock.elapsed() < 3000, qPrintable(target));
        }
    }

    void builtQueriesArriveAsBuilt()
    {
        const TApiIdentity identity{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")};
        const QString records = BuildReturnRecordsQuery(identity, QStringLiteral("en"), QStringLiteral("123,456"), false);
        // p5 to p9 stand without value or equals sign, false becomes 0, and the comma in p11 stays
        // unescaped.
        QCOMPARE(records, QStringLiteral("?&p1=a&p2=b&p3=c&p4=d&p5&p6&p7&p8&p9&p10=en&p11=123,456&p12=0"));
        HttpGetText(url(QStringLiteral("/VAPI/VAPIReturnRecords.php") + records));
        QCOMPARE(fake->requests().value(0).query, records);

        // The value contains a separator. Sent as it is, it would arrive as p5=a with an
        // additional p6=x.
        HttpGetText(url(QStringLiteral("/VAPI/UserCountryList.php")
                        + BuildUserCountryListQuery(identity, QStringLiteral("a&p6=x"), QStringLiteral("collection"))));
        const FakeRequest request = fake->requests().value(1);
        QCOMPARE(request.param(QStringLiteral("p5")), QStringLiteral("a&p6=x"));
        QCOMPARE(request.param(QStringLiteral("p6")), QStringLiteral("collection"));
        // Four identity values plus p5 and p6; a seventh would mean that the value had been split.
        QCOMPARE(request.params.size(), 6);
    }

    void encodedValuesArriveWhole_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("structure") << QStringLiteral("a&p6=x");
        // A # would start the fragment and cut off the rest, a % would start an escape, and a +
        // may be read as a blank.
        QTest::newRow("fragment, percent, plus") << QStringLiteral("#1 50%+tax");
        QTest::newRow("non-ASCII and controls") << QStringLiteral("\u00d6sterreich \u65e5\u672c\t\r\n");
        QTest::newRow("plain") << QStringLiteral("Stamps,1920-1930_~.!*'()/:;?@[]$");
    }
    void encodedValuesArriveWhole()
    {
        QFETCH(QString, value);
        // p6 follows the value, so a value that ends the query early or spills over shows up there
        // or in the count of parameters.
        HttpGetText(url(QStringLiteral("/VAPI/List.php?&p5=") + EncodeQueryValue(value)
                        + QStringLiteral("&p6=collection")));
        const FakeRequest request = fake->requests().value(0);
        QCOMPARE(request.params.size(), 2);
        QCOMPARE(request.param(QStringLiteral("p5")), value);
        QCOMPARE(request.param(QStringLiteral("p6")), QStringLiteral("collection"));
    }

    void encodingTouchesOnlyWhatItMust()
    {
        QCOMPARE(EncodeQueryValue(QStringLiteral("123,456")), QStringLiteral("123,456"));
        QCOMPARE(EncodeQueryValue(QStringLiteral("a&p6=x")), QStringLiteral("a%26p6%3Dx"));
        // Non-ASCII text is escaped byte by byte in UTF-8, so é becomes C3 A9. The delete
        // character 7F is escaped too, although it is ASCII.
        QCOMPARE(EncodeQueryValue(QStringLiteral("# %+\u00e9\x7f")), QStringLiteral("%23%20%25%2B%C3%A9%7F"));
    }

    void callsFromThreadsRunAtTheSameTime()
    {
        fake->setReply(QStringLiteral("/wait.php"), {{"delay_ms", 700}, {"body", "done"}});
        // Each thread writes to its own element and the test reads them after waiting, so no lock
        // is needed.
        QString results[3];
        QList<QThread *> threads;
        // Capturing result by reference captures the array element it is bound to, so every thread
        // keeps its own slot after the loop has moved on.
        for (QString &result : results)
            threads.append(QThread::create([this, &result] {
                // An exception must not leave a thread's function. Its message goes into the slot
                // instead and appears in the comparison below.
                const QString failure = raisedMessage([&] { result = HttpGetText(url(QStringLiteral("/wait.php")), 5000); });
                if (!failure.isEmpty())
                    result = failure;
            }));
        QElapsedTimer clock;
        clock.start();
        // All threads are started before the first wait, otherwise the calls could not overlap.
        for (QThread *thread : threads)
            thread->start();
        for (QThread *thread : threads) {
            // A QThread must have finished before it is deleted.
            QVERIFY(thread->wait(10000));
            delete thread;
        }
        for (const QString &result : results)
            QCOMPARE(result, QStringLiteral("done"));
        // One after the other, three calls of 700 ms need at least 2100 ms, so a limit of 2000
        // tells the two cases apart.
        QVERIFY2(clock.elapsed() < 2000, "the calls ran one after the other");
    }

    void fakeLookupListSpeaksTheCodecsGrammar()
    {
        const QString target = QStringLiteral("/VAPI/VAPIStampLookupList.php?p1=de");
        // The fake builds its reply from the same file that is read below, so the decoded reply
        // has to equal the file's content.
        fake->setReply(target, {{"lookup_list", "lookup_de.json"}});
        const QString reply = HttpGetText(url(target));
        QFile fixture(TestPaths::sourceDir() + QStringLiteral("/tests/fakes/webapi/lookup_de.json"));
        QVERIFY(fixture.open(QIODevice::ReadOnly));
        const QJsonObject expected = QJsonDocument::fromJson(fixture.readAll()).object();
        // The reply is two bracket lists joined by a pipe. Base64 text has no pipe, so the first
        // one found is the separator.
        const qsizetype pipe = reply.indexOf(u'|');
        QVERIFY(pipe > 0);
        const QString parts[] = {reply.left(pipe), reply.mid(pipe + 1)};
        // In the order of the reply: countries before the pipe, keywords after it.
        const char *lists[] = {"countries", "keywords"};
        for (int i = 0; i < 2; ++i) {
            QStringList rows;
            ParseBracketList(parts[i], rows);
            QJsonArray decoded;
            for (const QString &row : rows) {
                // Split first, decode afterwards: Base64 has no comma, but a decoded name may
                // contain one. The first field is a number, the second a JSON-escaped text.
                QStringList fields;
                SplitToList(row, fields, u',');
                decoded.append(QJsonArray{DecodeBase64Text(fields.at(0)).toLongLong(),
                                          DecodeJsonText(DecodeBase64Text(fields.at(1)))});
            }
            QCOMPARE(decoded, expected.value(QLatin1String(lists[i])).toArray());
        }
    }

    void readUrlTextJoinsChunksAsBytes()
    {
        // "é" is two bytes; the first ends one chunk, the second begins the next.
        const QString body = QString(1023, u'a') + QStringLiteral("\u00e9") + QString(1023, u'b')
                             + QStringLiteral("\u20ac\n");
        // The 1023 letters put the first byte of é at the cut after 1024 bytes, and the pause
        // keeps the halves apart. Decoding each piece alone would spoil the letter. The line end
        // at the end must survive, as ReadUrlText does not trim.
        fake->setReply(QStringLiteral("/Split.php"),
                       {{"body", body}, {"pieces", QJsonArray{1024}}, {"piece_delay_ms", 200}});
        // 2048 bytes are exactly twice the piece size used above, so nothing is left over after
        // the last full block.
        fake->setTextReply(QStringLiteral("/Exact.php"), QString(2048, u'z'));
        QCOMPARE(ReadUrlText(url(QStringLiteral("/Split.php"))), body);
        QCOMPARE(ReadUrlText(url(QStringLiteral("/Exact.php"))), QString(2048, u'z'));
        const FakeRequest request = fake->requests().value(0);
        QCOMPARE(request.userAgent, QStringLiteral("framework_tst_httptransport"));
        QCOMPARE(request.cacheControl, QStringLiteral("no-cache"));
    }

    void readUrlTextFailures()
    {
        fake->setTextReply(QStringLiteral("/fail.php"), QStringLiteral("partial page"), 500);
        fake->setTextReply(QStringLiteral("/gone.php"), QStringLiteral("gone"), 404);
        // Below 500 the body is returned, as with HttpGetText.
        QCOMPARE(ReadUrlText(url(QStringLiteral("/gone.php"))), QStringLiteral("gone"));
        // The message is the same fixed text with the address for both causes, so callers cannot
        // tell a status 500 from a refused port by it.
        for (const QString &address : {url(QStringLiteral("/fail.php")),
                                       QStringLiteral("http://127.0.0.1:%1/x.php").arg(refusedPort())})
            QCOMPARE(raisedMessage([&] { ReadUrlText(address, 5000); }), QStringLiteral("Cannot open URL ") + address);
    }
};

// No widgets are used, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestHttpTransport)
#include "tst_httptransport.moc"
