/*
 * Tests turning bytes into text with detection of the encoding, and turning the text back into the
 * same bytes. Valid UTF-8 is recognised with or without a byte order mark, and other input is read
 * as Windows-1252. The encoding travels with the text, so that writing it back can restore the
 * input exactly.
 */
#include "framework/TextEncoding.h"

#include <QRegularExpression>
#include <QTest>

class TestTextEncoding : public QObject {
    Q_OBJECT
private slots:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void everyByteSurvivesWindows1252()
    {
        // In this sequence 0x80 follows 0x7F as a continuation byte with no lead byte, so it is
        // not valid UTF-8 and the fallback applies.
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        const DecodedText decoded = DecodeText(all);
        QCOMPARE(decoded.encoding, TextEncoding::Windows1252);
        // Each byte becomes one character, so a position equals its byte value. 0x80 to 0x9F is
        // where Windows-1252 departs from Latin-1.
        QCOMPARE(decoded.text.at(0x80), QChar(0x20AC));
        QCOMPARE(decoded.text.at(0x9F), QChar(0x0178));
        QCOMPARE(decoded.text.at(0xA6), QChar(0x00A6));
        QCOMPARE(decoded.text.at(0xFC), QChar(0x00FC));
        QCOMPARE(EncodeText(decoded.text, TextEncoding::Windows1252).value(), all);
    }

    void detection_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("encoding");
        QTest::newRow("plain UTF-8") << QByteArray("M\xC3\xBCnchen") << QString::fromUtf8("M\u00FCnchen")
                                     << int(TextEncoding::Utf8);
        QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBFx\xE2\x82\xAC") << QString::fromUtf8("x\u20AC")
                                        << int(TextEncoding::Utf8WithBom);
        // The mark alone does not settle it: the stray 0xFC makes the whole input Windows-1252,
        // and the mark's three bytes become visible characters.
        QTest::newRow("BOM, then invalid") << QByteArray("\xEF\xBB\xBF\xFC") << QString::fromUtf8("\u00EF\u00BB\u00BF\u00FC")
                                           << int(TextEncoding::Windows1252);
        QTest::newRow("empty") << QByteArray() << QString() << int(TextEncoding::Utf8);
    }
    void detection()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(int, encoding);
        const DecodedText decoded = DecodeText(bytes);
        QCOMPARE(decoded.text, text);
        QCOMPARE(int(decoded.encoding), encoding);
        // The mark is not part of the text, so only the encoding can bring it back.
        QCOMPARE(EncodeText(decoded.text, decoded.encoding).value(), bytes);
    }

    void windows1252CannotHoldEverything()
    {
        // The result is empty rather than text with a substitute character.
        QVERIFY(!EncodeText(QString::fromUtf8("\u90F5"), TextEncoding::Windows1252).has_value());
    }
};

QTEST_GUILESS_MAIN(TestTextEncoding)
#include "tst_textencoding.moc"
