/*
 * Tests an encoding that writes bytes as text, six bits to a character, with "-" and "_" for the
 * values 62 and 63 and no padding. The round trip covers all byte values, the known strings pin
 * down the alphabet, and the partial lines show where decoding ends.
 */
#include "framework/SixBitCodec.h"

#include <QRegularExpression>
#include <QTest>

class TestSixBitCodec : public QObject {
    Q_OBJECT
private slots:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void everyByteRoundTrips()
    {
        QByteArray bytes;
        for (int i = 0; i < 256; ++i)
            bytes.append(char(i));
        // Every length modulo 3 ends on a different partial group.
        for (int cut = 0; cut < 3; ++cut) {
            // 256 bytes leave one over after groups of three, 255 leave none and 254 leave two.
            const QByteArray part = bytes.left(bytes.size() - cut);
            const QString encoded = EncodeSixBit(part);
            // Bits divided by six, rounded up: 256 bytes are 2048 bits and give 342 characters.
            QCOMPARE(encoded.size(), (part.size() * 8 + 5) / 6);
            QCOMPARE(DecodeSixBit(encoded), QString::fromLatin1(part));
        }
    }

    void knownValues()
    {
        // "Man": 010011 010110 000101 101110 -> positions 19, 22, 5, 46.
        QCOMPARE(EncodeSixBit("Man"), QStringLiteral("TWFu"));
        QCOMPARE(DecodeSixBit(QStringLiteral("TWFu")), QStringLiteral("Man"));
        QCOMPARE(EncodeSixBit(QByteArray("\xff\xff\xff", 3)), QStringLiteral("____"));
        // The bits 111110 111111 1111 are filled with two zeros at the end, giving 62, 63 and 60.
        QCOMPARE(EncodeSixBit(QByteArray("\xfb\xff", 2)), QStringLiteral("-_8"));
    }

    void partialLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "" << "";
        QTest::newRow("one character: 6 bits, nothing") << "T" << "";
        // Of the twelve bits the first eight, 01001101, are "M"; the other four are dropped.
        QTest::newRow("two characters: one byte") << "TW" << "M";
        QTest::newRow("stop at blank") << "TWFu TWFu" << "Man";
        // Decoding does not resume after the stop, so only "TW" counts.
        QTest::newRow("stop at '='") << "TW=Fu" << "M";
        QTest::newRow("stop at '+'") << "TWFu+TWFu" << "Man";
        QTest::newRow("stop at non-ASCII") << QString::fromUtf8("TWFuéTWFu") << "Man";
        QTest::newRow("carriage return") << "TWFu\r" << "Man";
    }
    void partialLines()
    {
        QFETCH(QString, line);
        QFETCH(QString, text);
        QCOMPARE(DecodeSixBit(line), text);
    }
};

QTEST_GUILESS_MAIN(TestSixBitCodec)
#include "tst_sixbitcodec.moc"
