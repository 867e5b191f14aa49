/*
 * Asks one time server over UDP for the time and moves the local clock reading by the measured
 * offset. GetInternetTime parses the configured address, resolves it to an IP address, sends a
 * single 48-byte request and then reads datagrams until one passes isValidAnswer. One deadline,
 * started before the name lookup, is shared by all waiting steps, so a slow lookup leaves less
 * time for the answer. Failed steps end in ZeroDateTime().
 */
#include "InternetTime.h"

#include "DateFunctions.h"
#include "TarnSettings.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QHostInfo>
#include <QNetworkDatagram>
#include <QRandomGenerator>
#include <QTimer>
#include <QUdpSocket>
#include <QtEndian>

namespace {

constexpr quint16 DefaultNtpPort = 123;
constexpr qsizetype PacketSize = 48;
constexpr qint64 SecondsFrom1900To1970 = 2208988800LL;
constexpr quint8 ClientRequest = 0x23; // no leap warning, version 4, mode 3 (client)

struct ServerAddress {
    QString host;
    quint16 port = DefaultNtpPort;
};

// "host", "host:port", "[v6 address]:port" or a bare IPv6 address.
ServerAddress parseServer(const QString &text)
{
    ServerAddress server;
    const QString value = text.trimmed();
    QString portText;
    // "[::1]:1123" gives host "::1" and port 1123. Without brackets, a port is split off only when
    // there is exactly one colon, so a bare "::1" stays whole as the host.
    if (value.startsWith(u'[')) {
        const qsizetype close = value.indexOf(u']');
        server.host = value.mid(1, close - 1);
        if (close > 0 && value.mid(close + 1).startsWith(u':'))
            portText = value.mid(close + 2);
    } else if (value.count(u':') == 1) {
        server.host = value.section(u':', 0, 0);
        portText = value.section(u':', 1);
    } else {
        server.host = value;
    }
    bool ok = false;
    // Missing, non-numeric or out-of-range port text keeps the default: "host:70000" is asked on
    // port 123.
    const uint port = portText.toUInt(&ok);
    if (ok && port > 0 && port <= 0xffff)
        server.port = quint16(port);
    return server;
}

quint64 toNtpTimestamp(qint64 unixMs)
{
    // The wire format has 32 bits for the seconds since 1900, so the count is cut to its low half.
    // For unixMs 1500 the seconds are 2208988801 and the fraction is 500 * 2^32 / 1000 =
    // 0x80000000, half a second.
    const quint64 seconds = quint64(unixMs / 1000 + SecondsFrom1900To1970) & 0xffffffffULL;
    const quint64 fraction = (quint64(unixMs % 1000) << 32) / 1000;
    return (seconds << 32) | fraction;
}

qint64 fromNtpTimestamp(quint64 timestamp)
{
    qint64 seconds = qint64(timestamp >> 32);
    // Times with the top bit clear belong to the era that starts in 2036.
    if (seconds < 0x80000000LL)
        seconds += 0x100000000LL;
    const qint64 ms = qint64(((timestamp & 0xffffffffULL) * 1000) >> 32);
    // A seconds field of 0 was raised to 4294967296 above and gives 2085978496 Unix seconds, which
    // lies in 2036.
    return (seconds - SecondsFrom1900To1970) * 1000 + ms;
}

quint64 timestampAt(const QByteArray &packet, int offset)
{
    // Needs eight bytes from offset on; isValidAnswer checks the length before anything is read
    // here.
    return qFromBigEndian<quint64>(packet.constData() + offset);
}

// A server's answer to our request: full length, server mode, a synchronised
// server (no alarm, stratum 1 to 15), our own transmit time echoed back.
bool isValidAnswer(const QByteArray &packet, quint64 sentTransmit)
{
    if (packet.size() < PacketSize)
        return false;
    const auto first = quint8(packet.at(0));
    // The first byte packs two bits of leap, three of version and three of mode: 0x24 is leap 0,
    // version 4, mode 4.
    const int leap = first >> 6;
    const int version = (first >> 3) & 7;
    const int mode = first & 7;
    const int stratum = quint8(packet.at(1));
    return leap != 3 && version >= 1 && version <= 4 && mode == 4 && stratum >= 1 && stratum <= 15
           && timestampAt(packet, 24) == sentTransmit && timestampAt(packet, 40) != 0;
}

// The host's first address, looked up without waiting past the deadline.
QHostAddress resolve(const QString &host, const QDeadlineTimer &deadline)
{
    // A numeric address needs no lookup and returns without running an event loop.
    const QHostAddress literal(host);
    if (!literal.isNull())
        return literal;
    QHostAddress result;
    QEventLoop loop;
    QTimer::singleShot(qMax<qint64>(0, deadline.remainingTime()), &loop, &QEventLoop::quit);
    // Declared last so that it is destroyed first: a lookup that ends after the timeout then no
    // longer calls the lambda, whose captured locals are gone.
    QObject context;
    QHostInfo::lookupHost(host, &context, [&](const QHostInfo &info) {
        if (!info.addresses().isEmpty())
            result = info.addresses().constFirst();
        loop.quit();
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return result;
}

}

QDateTime GetInternetTime()
{
    const ServerAddress server = parseServer(Settings.InternetTimeServer);
    // QDeadlineTimer takes -1 as "never expires", so negative settings are raised to 0, which
    // expires at once.
    QDeadlineTimer deadline(qMax(0, Settings.InternetTimeTimeoutMs));
    if (server.host.isEmpty())
        return ZeroDateTime();

    const QHostAddress address = resolve(server.host, deadline);
    if (address.isNull())
        return ZeroDateTime();
    QUdpSocket socket;
    // Connecting sends nothing over UDP, but limits the socket to datagrams from this address and
    // port.
    socket.connectToHost(address, server.port);
    if (!socket.waitForConnected(int(deadline.remainingTime())))
        return ZeroDateTime();

    const qint64 sentAt = QDateTime::currentMSecsSinceEpoch();
    // Random low bits make the echoed time hard to guess for a forged answer.
    const quint64 sentTransmit = toNtpTimestamp(sentAt) ^ (QRandomGenerator::system()->generate() & 0xffffu);
    QByteArray request(PacketSize, '\0');
    request[0] = char(ClientRequest);
    qToBigEndian(sentTransmit, request.data() + 40);
    if (socket.write(request) != PacketSize)
        return ZeroDateTime();

    // A rejected datagram does not end the wait; it goes on with whatever time is left.
    while (!deadline.hasExpired() && socket.waitForReadyRead(int(deadline.remainingTime()))) {
        while (socket.hasPendingDatagrams()) {
            const QByteArray answer = socket.receiveDatagram().data();
            const qint64 receivedAt = QDateTime::currentMSecsSinceEpoch();
            if (!isValidAnswer(answer, sentTransmit))
                continue;
            const qint64 serverReceived = fromNtpTimestamp(timestampAt(answer, 32));
            const qint64 serverSent = fromNtpTimestamp(timestampAt(answer, 40));
            // Averaging both directions cancels the travel time if it is equal each way. Sent at
            // 1000, server received 1600, server sent 1610, received at 1050: (600 + 560) / 2 =
            // 580, so the result is 1630.
            const qint64 offset = ((serverReceived - sentAt) + (serverSent - receivedAt)) / 2;
            return QDateTime::fromMSecsSinceEpoch(receivedAt + offset).toLocalTime();
        }
    }
    return ZeroDateTime();
}
