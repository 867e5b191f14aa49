/*
 * Tests helpers for digits, number texts, sort names, GUIDs and escaped text. Most cases depend on
 * their arguments alone; GetSortName with one argument reads the global Settings, which its test
 * sets first. The escape tests run encoder and decoder against each other, then pin down which
 * malformed input stays as it is and which throws.
 */
#include "framework/GuidFunctions.h"
#include "framework/TarnSettings.h"
#include "framework/TarnTypes.h"
#include "framework/TextFunctions.h"
#include "framework/UnicodeEscapes.h"
#include "framework/VapiFieldDecoding.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

class TestTextFunctions : public QObject {
    Q_OBJECT
private slots:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void extractDigits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("firstRun");
        QTest::addColumn<QString>("all");
        QTest::newRow("two runs") << "A-12b34" << "12" << "1234";
        QTest::newRow("none") << "abc" << "" << "";
        QTest::newRow("empty") << "" << "" << "";
        // The result is text, so leading zeros survive, and without the first-run limit the runs
        // are joined.
        QTest::newRow("leading run") << "007x8" << "007" << "0078";
        // The first two are digits to Unicode as well, but only 0 to 9 count.
        QTest::newRow("non-ASCII digits ignored") << QString::fromUtf8("١٢3") << "3" << "3";
    }
    void extractDigits()
    {
        QFETCH(QString, text);
        QFETCH(QString, firstRun);
        QFETCH(QString, all);
        QCOMPARE(ExtractDigits(text, true), firstRun);
        QCOMPARE(ExtractDigits(text, false), all);
    }

    void integerAndNumericText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("integer");
        QTest::addColumn<bool>("numeric");
        QTest::newRow("negative") << "-12" << true << true;
        // The numeric check accepts a minus at any place, the integer check only at the front.
        QTest::newRow("inner minus") << "1-2" << false << true;
        QTest::newRow("empty") << "" << false << false;
        // Both checks look at characters and not at the value, so true does not promise that a
        // conversion will succeed.
        QTest::newRow("lone minus") << "-" << true << true;
        QTest::newRow("blank") << " 12" << false << false;
        QTest::newRow("decimal") << "1,5.0" << false << true;
        QTest::newRow("letter") << "12a" << false << false;
    }
    void integerAndNumericText()
    {
        QFETCH(QString, text);
        QFETCH(bool, integer);
        QFETCH(bool, numeric);
        QCOMPARE(IsIntegerText(text), integer);
        QCOMPARE(IsNumericText(text), numeric);
    }

    void padAndTrim()
    {
        QCOMPARE(PadNumber(7, 2), QStringLiteral("07"));
        // The width is a minimum; longer numbers are not cut.
        QCOMPARE(PadNumber(2023, 2), QStringLiteral("2023"));
        QCOMPARE(PadNumber(15, 7), QStringLiteral("0000015"));
        // A length of -1 means no limit.
        QCOMPARE(TrimToLength(QStringLiteral("  abc  "), -1), QStringLiteral("abc"));
        // Cutting to three leaves "ab " and the blank then goes too, so a result can be shorter
        // than the limit.
        QCOMPARE(TrimToLength(QStringLiteral("ab cdef"), 3), QStringLiteral("ab"));
        QCOMPARE(TrimToLength(QStringLiteral("abc"), 10), QStringLiteral("abc"));
    }

    void sortName_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("sortName");
        QTest::newRow("omit word") << "The Penny Black" << "Penny Black";
        QTest::newRow("other case") << "the  Penny Black " << "Penny Black";
        // Dropping the word here would leave nothing to sort by.
        QTest::newRow("word alone") << "The" << "The";
        QTest::newRow("not an omit word") << " Penny Black " << "Penny Black";
        QTest::newRow("only at the front") << "Penny The Black" << "Penny The Black";
        // The omit word must be followed by a blank to count.
        QTest::newRow("prefix of a word") << "Theatre Stamps" << "Theatre Stamps";
    }
    void sortName()
    {
        QFETCH(QString, text);
        QFETCH(QString, sortName);
        const QStringList omit{QStringLiteral("The"), QStringLiteral("A")};
        QCOMPARE(GetSortName(text, omit), sortName);
    }

    void sortNameFromSettings()
    {
        // An unset list omits nothing. It is reset here because Settings is shared by the whole
        // program.
        Settings.SortOmitWord.reset();
        QCOMPARE(GetSortName(QStringLiteral("The Penny Black")), QStringLiteral("The Penny Black"));
        Settings.SortOmitWord = QStringList{QStringLiteral("the")};
        QCOMPARE(GetSortName(QStringLiteral("The Penny Black")), QStringLiteral("Penny Black"));
    }

    void normalizeDecimal()
    {
        QCOMPARE(NormalizeDecimalText(QStringLiteral(" 1,5 "), QLatin1Char('.')), QStringLiteral("1.5"));
        QCOMPARE(NormalizeDecimalText(QStringLiteral("1.5"), QLatin1Char(',')), QStringLiteral("1,5"));
        // With the Arabic decimal separator as target the result is "0", not a text holding that
        // character.
        QCOMPARE(NormalizeDecimalText(QStringLiteral("1.5"), QChar(0x066B)), QStringLiteral("0"));
    }

    void guidText()
    {
        static const QRegularExpression form(
            QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"));
        QSet<QString> seen;
        for (int i = 0; i < 100; ++i) {
            const QString guid = NewGuidText();
            // 32 hex digits, four hyphens and two braces.
            QCOMPARE(guid.size(), 38);
            QVERIFY2(form.match(guid).hasMatch(), qPrintable(guid));
            seen.insert(guid);
        }
        // The set drops duplicates, so 100 entries mean that no GUID came twice.
        QCOMPARE(seen.size(), 100);
    }

    void unicodeEscapes()
    {
        // Text of blanks alone encodes to nothing, while the blank inside the next text becomes an
        // escape.
        QCOMPARE(EncodeUnicodeEscapes(QStringLiteral("  ")), QString());
        QCOMPARE(EncodeUnicodeEscapes(QString::fromUtf8("a é")), QStringLiteral("\\u0061\\u0020\\u00E9"));
        const QString mixed = QString::fromUtf8("Zürich ✓ 1;2\\x");
        // The encoder escapes the backslash as well, so the "\x" in the text cannot be taken for
        // an escape on the way back.
        QCOMPARE(DecodeUnicodeEscapes(EncodeUnicodeEscapes(mixed)), mixed);
        // Blanks and lower-case no-break-space escapes at both ends are gone from the result.
        QCOMPARE(DecodeUnicodeEscapes(QStringLiteral(" \\u00a0Caf\\u00E9\\u00a0 ")), QString::fromUtf8("Café"));
        // Upper-case no-break-space escape is an ordinary character, not deleted.
        QCOMPARE(ResolveUnicodeEscapes(QStringLiteral("a\\u00A0b")), QString::fromUtf8("a\u00a0b"));
        QCOMPARE(DecodeUnicodeEscapes(QStringLiteral("\\n stays \\u4")), QStringLiteral("\\n stays \\u4"));
        // A NUL, escaped or raw, never reaches a value.
        QCOMPARE(ResolveUnicodeEscapes(QStringLiteral("Gr\\u0000een")), QStringLiteral("Green"));
        QCOMPARE(ResolveUnicodeEscapes(QStringLiteral("Bl") + QChar(0) + QStringLiteral("ue")), QStringLiteral("Blue"));
        // The length of 11 is needed because the raw NUL would otherwise end the array after
        // "Red".
        QCOMPARE(DecodeJsonText(DecodeBase64Text(QString::fromLatin1(QByteArray("Red\0\\u0000!", 11).toBase64()))),
                 QStringLiteral("Red!"));
        QVERIFY_THROWS_EXCEPTION(EError, DecodeUnicodeEscapes(QStringLiteral("x\\uzz12")));
        // A plain base-16 conversion may accept "0x12" as a prefixed number, so this checks that
        // each of the four characters must be a hex digit.
        QVERIFY_THROWS_EXCEPTION(EError, DecodeUnicodeEscapes(QStringLiteral("x\\u0x12")));
    }
};

QTEST_GUILESS_MAIN(TestTextFunctions)
#include "tst_textfunctions.moc"
