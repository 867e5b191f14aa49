/*
 * Checks how a number is shown with a format of up to three sections, separated by semicolons, for
 * positive, negative and zero values. One table pairs a value, format and locale with the expected
 * text; the other pairs a format with the matching number code for a spreadsheet. The formats are
 * written with comma and point, and the locale decides which separators appear in the result.
 */
#include "framework/DisplayFormat.h"

#include <QRegularExpression>
#include <QTest>

class TestDisplayFormat : public QObject {
    Q_OBJECT
private slots:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void formatsBySections_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("shown");
        const QString count = QStringLiteral(",0;-,0");
        // Two decimals are required and two more optional: 1234.5 shows as 1,234.50 and 7.12345 as
        // 7.1235.
        const QString money = QStringLiteral(",0.00##;-,0.00##");
        const QString euro = QString::fromUtf8(",0.00## €;-,0.00## €");
        QTest::newRow("count grouped") << 1234567.0 << count << "en_US" << "1,234,567";
        QTest::newRow("count rounds") << 2.5 << count << "en_US" << "3";
        // The minus comes from the section's own text, so the number is formatted without its
        // sign; otherwise two would appear.
        QTest::newRow("count negative section") << -1234.0 << count << "en_US" << "-1,234";
        QTest::newRow("count zero") << 0.0 << count << "en_US" << "0";
        QTest::newRow("money two required") << 1234.5 << money << "en_US" << "1,234.50";
        QTest::newRow("money optional digits") << 7.12345 << money << "en_US" << "7.1235";
        QTest::newRow("money trailing zeros go") << 7.1200 << money << "en_US" << "7.12";
        QTest::newRow("money negative") << -0.5 << money << "en_US" << "-0.50";
        // Four decimals turn -0.00001 into zero, and the sign is judged after rounding, so the
        // negative section with its minus is not used.
        QTest::newRow("money rounding to zero has no sign") << -0.00001 << money << "en_US" << "0.00";
        QTest::newRow("money half away from zero") << 0.125 << QStringLiteral("0.00") << "en_US" << "0.13";
        QTest::newRow("currency text kept") << 1234.5 << euro << "en_US" << QString::fromUtf8("1,234.50 €");
        QTest::newRow("currency negative") << -1234.5 << euro << "en_US" << QString::fromUtf8("-1,234.50 €");
        QTest::newRow("german separators") << 1234.5 << euro << "de_DE" << QString::fromUtf8("1.234,50 €");
        QTest::newRow("prefix text") << 3.0 << QStringLiteral("$ ,0.00") << "en_US" << "$ 3.00";
        // Inside quotes, the semicolon starts no section, and 0 and # are no digit places.
        QTest::newRow("quoted text") << 3.0 << QStringLiteral("0 'pcs; 0#'") << "en_US" << "3 pcs; 0#";
        QTest::newRow("zero section") << 0.0 << QStringLiteral("0.0;-0.0;'none'") << "en_US" << "none";
        // With one section, the minus is added to it. Halves go away from zero: -4.25 becomes
        // -4.3.
        QTest::newRow("no negative section") << -4.25 << QStringLiteral("0.0") << "en_US" << "-4.3";
        QTest::newRow("required integer digits") << 7.0 << QStringLiteral("000") << "en_US" << "007";
        QTest::newRow("optional integer") << 0.5 << QStringLiteral("#.##") << "en_US" << ".5";
        QTest::newRow("no grouping without comma") << 1234567.0 << QStringLiteral("0") << "en_US" << "1234567";
        QTest::newRow("empty format") << 2.5 << QString() << "en_US" << "2.5";
        // Binary fractions cannot hold these decimals exactly, so printing the sum at full
        // precision could show stray digits at the end.
        QTest::newRow("empty format, a sum's binary noise") << 12.34 + 24.68 << QString() << "en_US" << "37.02";
        QTest::newRow("not a number") << qQNaN() << money << "en_US" << "";
    }
    void formatsBySections()
    {
        QFETCH(double, value);
        QFETCH(QString, format);
        QFETCH(QString, locale);
        QFETCH(QString, shown);
        QCOMPARE(FormatDisplayValue(value, format, QLocale(locale)), shown);
    }

    // A spreadsheet shows a number written with the format code as the
    // program shows it: texts quoted, grouping as "#,##0", no scaling comma.
    void spreadsheetCodes_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("code");
        QTest::newRow("count") << ",0;-,0" << "#,##0;\"-\"#,##0";
        QTest::newRow("currency after") << QString::fromUtf8(",0.00## €;-,0.00## €")
                                        << QString::fromUtf8("#,##0.00##\" €\";\"-\"#,##0.00##\" €\"");
        // The double quote is not put inside quoted text: the text is closed, the quote written
        // with a backslash, and text opened again, which leaves the empty pair at the end.
        QTest::newRow("prefix and quote") << "$ 0.0 'in \"'" << "\"$ \"0.0\" in \"\\\"\"\"";
        // An empty negative section falls back to the positive one with a minus in front.
        QTest::newRow("empty negative with zero section") << "0;;'none'" << "0;-0;\"none\"";
        QTest::newRow("optional digits") << "#.##" << "#.##";
        QTest::newRow("empty") << "" << "General";
    }
    void spreadsheetCodes()
    {
        QFETCH(QString, format);
        QFETCH(QString, code);
        QCOMPARE(SpreadsheetNumberFormat(format), code);
    }
};

QTEST_GUILESS_MAIN(TestDisplayFormat)
#include "tst_displayformat.moc"
