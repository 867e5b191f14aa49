/*
 * Checks GetInternetTime over loopback UDP: against a real chronyd, against ports that stay
 * silent, and against hand-built 48-byte NTP answers, valid or with a single fault. Server and
 * time-out reach the function through the global Settings, so useServer has to run before the
 * call. Failure shows as ZeroDateTime(), not as an exception. For the hand-built answers the call
 * runs on a TimeRequest thread while the test thread receives the question and replies.
 */
#include "framework/DateFunctions.h"
#include "framework/InternetTime.h"
#include "framework/TarnSettings.h"
#include "support/TestPaths.h"

#include <QElapsedTimer>
#include <QFile>
#include <QNetworkDatagram>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <QUdpSocket>
#include <QtEndian>

#include <unistd.h>

namespace {

constexpr qint64 SecondsFrom1900To1970 = 2208988800LL;

// Port 0 lets the system pick a free port. The socket closes on return, so nothing listens on the
// number handed back.
quint16 unusedUdpPort()
{
    QUdpSocket socket;
    socket.bind(QHostAddress::LocalHost, 0);
    return socket.localPort();
}

void useServer(quint16 port, int timeoutMs)
{
    Settings.InternetTimeServer = QStringLiteral("127.0.0.1:%1").arg(port);
    Settings.InternetTimeTimeoutMs = timeoutMs;
}

// An NTP timestamp is big-endian: seconds since 1900 in the upper 32 bits, fractions of 1/2^32
// second in the lower. 500 ms become (500 << 32) / 1000 = 0x80000000. The packet must already
// reach offset + 8 bytes.
void putTimestamp(QByteArray &packet, int offset, qint64 unixMs)
{
    const quint64 seconds = quint64(unixMs / 1000 + SecondsFrom1900To1970);
    const quint64 fraction = (quint64(unixMs % 1000) << 32) / 1000;
    qToBigEndian((seconds << 32) | fraction, packet.data() + offset);
}

// GetInternetTime on a thread of its own, so this one can play the server.
class TimeRequest : public QThread {
public:
    // Written on the request's thread, so read it only after wait() has returned.
    QDateTime result;
    void run() override { result = GetInternetTime(); }
};

}

class TestInternetTime : public QObject {
    Q_OBJECT
private slots:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void timeFromARealServerOnLoopback()
    {
        const QString chronyd = QStandardPaths::findExecutable(QStringLiteral("chronyd"),
                                                               {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
        if (chronyd.isEmpty())
            QSKIP("chronyd is not installed");
        const QString folder = TestPaths::freshFolder(QStringLiteral("chrony"));
        const quint16 port = unusedUdpPort();
        QFile config(folder + QStringLiteral("/chrony.conf"));
        QVERIFY(config.open(QIODevice::WriteOnly));
        // "local" lets chronyd answer without a time source of its own, and the pid file goes to
        // the test's folder instead of the system-wide place.
        config.write(QStringLiteral("port %1\nbindaddress 127.0.0.1\nallow 127.0.0.1\nlocal stratum 1\n"
                                    "cmdport 0\npidfile %2/chronyd.pid\n")
                         .arg(port)
                         .arg(folder)
                         .toUtf8());
        config.close();

        QProcess server;
        // -x leaves the system clock alone; -d keeps chronyd in the foreground and logging to
        // stderr, so QProcess can stop it and a failed check can show its log.
        QStringList arguments{QStringLiteral("-x"), QStringLiteral("-d"), QStringLiteral("-f"), config.fileName()};
        if (geteuid() == 0)
            arguments << QStringLiteral("-u") << QStringLiteral("root"); // keep access to the test's folder
        server.start(chronyd, arguments);
        QVERIFY(server.waitForStarted(5000));
        // A failing QVERIFY returns at once, so the server is stopped by a guard. Declared after
        // the process, it runs before the QProcess is destroyed.
        auto stop = qScopeGuard([&] {
            server.terminate();
            if (!server.waitForFinished(5000)) {
                server.kill();
                server.waitForFinished(5000);
            }
        });

        useServer(port, 500);
        QDateTime time = ZeroDateTime();
        // A started process may not have opened its port yet. Twenty tries of up to 500 ms, each
        // followed by a 250 ms wait, give it about 15 seconds.
        for (int attempt = 0; attempt < 20 && time == ZeroDateTime(); ++attempt) {
            time = GetInternetTime();
            if (time == ZeroDateTime())
                QTest::qWait(250);
        }
        QVERIFY2(time != ZeroDateTime(), server.readAllStandardError().constData());
        QVERIFY2(qAbs(time.msecsTo(QDateTime::currentDateTime())) <= 2000, qPrintable(time.toString(Qt::ISODateWithMs)));
        QCOMPARE(time.timeSpec(), Qt::LocalTime);
    }

    void noAnswerGivesZeroWithinTheTimeOut()
    {
        QUdpSocket silent; // bound, so no refusal comes back
        QVERIFY(silent.bind(QHostAddress::LocalHost, 0));
        for (const quint16 port : {unusedUdpPort(), silent.localPort()}) {
            useServer(port, 800);
            QElapsedTimer clock;
            clock.start();
            QCOMPARE(GetInternetTime(), ZeroDateTime());
            QVERIFY2(clock.elapsed() < 1800, qPrintable(QString::number(clock.elapsed())));
        }
        Settings.InternetTimeServer = QString();
        QCOMPARE(GetInternetTime(), ZeroDateTime());
    }

    void answersAreChecked_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("valid") << "" << true;
        QTest::newRow("short") << "short" << false;
        QTest::newRow("other origin") << "origin" << false;
        QTest::newRow("kiss of death") << "stratum0" << false;
        QTest::newRow("not synchronised") << "alarm" << false;
        QTest::newRow("client mode") << "mode" << false;
    }
    void answersAreChecked()
    {
        QFETCH(QString, fault);
        QFETCH(bool, accepted);
        QUdpSocket server;
        QVERIFY(server.bind(QHostAddress::LocalHost, 0));
        useServer(server.localPort(), 1000);
        TimeRequest request;
        request.start();
        QVERIFY(server.waitForReadyRead(5000));
        const QNetworkDatagram question = server.receiveDatagram();
        QCOMPARE(question.data().size(), 48);

        // A server an hour ahead, so the answer's time is plainly the one used.
        const qint64 serverNow = QDateTime::currentMSecsSinceEpoch() + 3600 * 1000;
        QByteArray answer(48, '\0');
        // The byte packs leap indicator (2 bits), version (3) and mode (3). 0x24 is leap 0,
        // version 4, mode 4 (server); 0xe4 raises leap to 3, unsynchronised; 0x23 has mode 3, a
        // client's.
        answer[0] = char(fault == u"alarm" ? 0xe4 : fault == u"mode" ? 0x23 : 0x24);
        answer[1] = char(fault == u"stratum0" ? 0 : 2);
        // The question's transmit time (bytes 40 to 47) returns as the answer's origin time (bytes
        // 24 to 31), which ties an answer to its question. Flipping one bit of byte 31 is enough
        // to break the match.
        answer.replace(24, 8, question.data().mid(40, 8));
        if (fault == u"origin")
            answer[31] = char(answer[31] ^ 0x01);
        putTimestamp(answer, 32, serverNow);
        putTimestamp(answer, 40, serverNow);
        if (fault == u"short")
            answer.chop(1);
        server.writeDatagram(question.makeReply(answer));
        QVERIFY(request.wait(5000));

        if (!accepted) {
            QCOMPARE(request.result, ZeroDateTime());
            return;
        }
        // Taken after the answer, so the time spent waiting is included and the one-second
        // tolerance covers only what remains.
        const qint64 expected = QDateTime::currentMSecsSinceEpoch() + 3600 * 1000;
        QVERIFY2(qAbs(request.result.toMSecsSinceEpoch() - expected) < 1000,
                 qPrintable(request.result.toString(Qt::ISODateWithMs)));
    }
};

QTEST_GUILESS_MAIN(TestInternetTime)
#include "tst_internettime.moc"
