/*
 * Tests the text side of the web API: building the query strings of requests and taking replies
 * apart. A reply is split into rows, then into fields, and the fields are decoded from Base64 and
 * from JSON escapes; the steps are tested singly and once as a chain. Account lists take another
 * path, through ParsePipeList and ParseCsvRow. The remaining tests map language numbers and
 * catalogue indexes to their codes. The functions work on strings in memory, and only
 * buildersReadTheSettings sets the global Settings.
 */
#include "framework/TarnSettings.h"
#include "framework/TarnTypes.h"
#include "framework/TarnVAPI.h"

#include <QRegularExpression>
#include <QTest>

namespace {
// The blanks around b are there on purpose: the expected queries contain p2=b, so the builders
// must trim the value.
const TApiIdentity identity{QStringLiteral("a"), QStringLiteral(" b "), QStringLiteral("c"),
                            QStringLiteral("d")};

QString base64(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}
}

class TestVapiCodec : public QObject {
    Q_OBJECT
private slots:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    // Parameters are numbered by position, so an empty one is still sent to keep its place. Most
    // are then written as a bare name, such as &p11, but the identity values and p10 of the image
    // query keep their equals sign.
    void queryBuilders_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("expected");
        const QString id = QStringLiteral("?&p1=a&p2=b&p3=c&p4=d");
        QTest::newRow("records")
            << BuildReturnRecordsQuery(identity, QStringLiteral("en"), QStringLiteral("123,456"), false)
            << id + "&p5&p6&p7&p8&p9&p10=en&p11=123,456&p12=0";
        // A list of numbers made up of blanks counts as empty and leaves p11 bare, while the flag
        // true becomes p12=1.
        QTest::newRow("records without numbers")
            << BuildReturnRecordsQuery(identity, QStringLiteral("de"), QStringLiteral("  "), true)
            << id + "&p5&p6&p7&p8&p9&p10=de&p11&p12=1";
        // The count query carries no identity: its own three values start at p1.
        QTest::newRow("count, all empty") << BuildSearchCountQuery({}, QStringLiteral(" "), {})
                                          << "?&p1&p2&p3";
        QTest::newRow("count") << BuildSearchCountQuery(QStringLiteral(" 12 "), {}, QStringLiteral("1920"))
                               << "?&p1=12&p2&p3=1920";
        // The flag is passed before the number but sent after it: true, 3 becomes p14=3&p15=1.
        QTest::newRow("search page")
            << BuildSearchQuery(identity, QStringLiteral("fr"), QStringLiteral("7"), {},
                                QStringLiteral("1920,1921"), true, 3)
            << id + "&p5&p6&p7&p8&p9&p10=fr&p11=7&p12&p13=1920,1921&p14=3&p15=1";
        // The optional last argument only fills p5, which is otherwise sent bare.
        QTest::newRow("search page, mobile")
            << BuildSearchQuery(identity, QStringLiteral("en"), {}, QStringLiteral("5"), {}, false, 1, true)
            << id + "&p5=Mobile&p6&p7&p8&p9&p10=en&p11&p12=5&p13&p14=1&p15=0";
        QTest::newRow("account lists")
            << BuildUserCountryListQuery(identity, QStringLiteral(" joe "), QStringLiteral("wish_list"))
            << id + "&p5=joe&p6=wish_list";
        QTest::newRow("account lists, empty") << BuildUserCountryListQuery(identity, {}, {})
                                              << id + "&p5&p6";
        QTest::newRow("import log") << BuildImportLogQuery(identity, {}, 0) << id + "&p5&p6=0";
        QTest::newRow("images, empty") << BuildReturnImageQuery(identity, QStringLiteral(" "))
                                       << id + "&p5&p6&p7&p8&p9&p10=";
        QTest::newRow("empty identity") << BuildIdentityQuery({}) << "?&p1=&p2=&p3=&p4=";
    }
    void queryBuilders()
    {
        QFETCH(QString, query);
        QFETCH(QString, expected);
        QCOMPARE(query, expected);
    }

    // These overloads take the identity and the language from the global Settings, in the order
    // ApplicationID, MotherBoardSerial, OSVersion, AppVersion. Language 10 is sent as de. The
    // values stay set after the test; the data rows above pass their identity explicitly and do
    // not depend on them.
    void buildersReadTheSettings()
    {
        Settings.ApplicationID = QStringLiteral("1");
        Settings.MotherBoardSerial = QStringLiteral(" SN-9 ");
        Settings.OSVersion = QStringLiteral("6.1.0x64");
        Settings.AppVersion = QStringLiteral("7020");
        Settings.ApplicationLanguage = 10;
        const QString id = QStringLiteral("?&p1=1&p2=SN-9&p3=6.1.0x64&p4=7020");
        QCOMPARE(BuildReturnRecordsQuery(QStringLiteral("123,456"), false),
                 id + "&p5&p6&p7&p8&p9&p10=de&p11=123,456&p12=0");
        QCOMPARE(BuildSearchQuery(QStringLiteral("7"), {}, {}, false, 2),
                 id + "&p5&p6&p7&p8&p9&p10=de&p11=7&p12&p13&p14=2&p15=0");
        // The three queries below send no language, so -1 must not show up in them.
        Settings.ApplicationLanguage = -1;
        QCOMPARE(BuildReturnImageQuery(QStringLiteral("5")), id + "&p5&p6&p7&p8&p9&p10=5");
        QCOMPARE(BuildImportLogQuery(QStringLiteral("joe"), 12), id + "&p5=joe&p6=12");
        QCOMPARE(BuildUserCountryListQuery({}, QStringLiteral("collection")), id + "&p5&p6=collection");
    }

    void bracketList()
    {
        // The old entry shows that parsing replaces the list and does not add to it.
        QStringList rows{QStringLiteral("old")};
        ParseBracketList(QStringLiteral("[[QQ==,Qg==];[Qw==,RA==]]"), rows);
        QCOMPARE(rows, QStringList({"QQ==,Qg==", "Qw==,RA=="}));
        ParseBracketList(QStringLiteral("[[QQ==]]"), rows);
        QCOMPARE(rows, QStringList({"QQ=="}));
        // A separator after the last row and a trailing pipe must not produce an extra row.
        ParseBracketList(QStringLiteral("[[a];[b];]|"), rows);
        QCOMPARE(rows, QStringList({"a", "b"}));
        // Blank input still empties the list, so rows of an earlier reply do not linger.
        ParseBracketList(QStringLiteral("  "), rows);
        QVERIFY(rows.isEmpty());
        // With false as the last argument the rows are added to those already there, so c is still
        // present after the second call.
        ParseBracketList(QStringLiteral("[[c]]"), rows, false);
        ParseBracketList(QStringLiteral("[[d]]"), rows, false);
        QCOMPARE(rows, QStringList({"c", "d"}));

        QStringList fields;
        // Empty fields are kept, also the one after the last comma, because a field is known by
        // its position: four fields come out here.
        SplitToList(QStringLiteral(" a,,b, "), fields, QLatin1Char(','));
        QCOMPARE(fields, QStringList({"a", "", "b", ""}));
        SplitToList(QStringLiteral("a b;c"), fields, QLatin1Char(';'));
        QCOMPARE(fields, QStringList({"a b", "c"}));
        // An empty text gives no fields at all, not a single empty one.
        SplitToList(QString(), fields, QLatin1Char(','));
        QVERIFY(fields.isEmpty());
    }

    // Account lists: values with brackets, pipes, commas, quotes or "null" inside a text
    // must come through whole.
    void arrayLists_data()
    {
        QTest::addColumn<QString>("array");
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::newRow("null and a comma")
            << "[[12,\"a, b\",null],[13,\"x\",7]]"
            << QList<QStringList>{{"12", "a, b", ""}, {"13", "x", "7"}};
        // Brackets, semicolons and pipes inside quotes belong to the value, even when they look
        // just like the border between two rows.
        QTest::newRow("brackets and pipe in a text")
            << "[[1,\"Stamps [1920]\",\"a|b\"],[2,\"[[x]];[y]\",null]]"
            << QList<QStringList>{{"1", "Stamps [1920]", "a|b"}, {"2", "[[x]];[y]", ""}};
        // Only null standing alone as a value becomes an empty field; the same letters within a
        // word stay.
        QTest::newRow("null inside a word") << "[[5,\"Annullierung\"]]"
                                            << QList<QStringList>{{"5", "Annullierung"}};
        QTest::newRow("escaped quote")
            << "[[5,\"say \\\"hi\\\", \\\\ ok\"]]"
            << QList<QStringList>{{"5", "say \\u0022hi\\u0022, \\\\ ok"}};
        QTest::newRow("blanks and empty value") << " [ [ 1 , , 2 ] ] "
                                                << QList<QStringList>{{"1", "", "2"}};
        // An empty inner array means no rows, not one row without fields.
        QTest::newRow("empty array") << "[[]]" << QList<QStringList>{};
        QTest::newRow("empty reply") << "" << QList<QStringList>{};
        // Input that ends inside a text still gives the row read so far.
        QTest::newRow("unterminated text") << "[[1,\"abc" << QList<QStringList>{{"1", "abc"}};
    }
    void arrayLists()
    {
        QFETCH(QString, array);
        QFETCH(QList<QStringList>, rows);
        QStringList items{QStringLiteral("old")};
        // Works in two steps, as a caller would: ParsePipeList cuts the array into one string per
        // row, and ParseCsvRow cuts such a string into fields.
        ParsePipeList(array, items);
        // Must come before the loop, which reads items by the indexes of rows.
        QCOMPARE(items.size(), rows.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            QStringList fields;
            ParseCsvRow(items[i], fields);
            QCOMPARE(fields, rows[i]);
        }
    }

    void csvRowOnItsOwn()
    {
        QStringList fields;
        // Inside quotes a doubled quote stands for one quote and a comma does not split: the
        // second field is a,"b".
        ParseCsvRow(QStringLiteral("12,\"a,\"\"b\"\"\",null"), fields);
        QCOMPARE(fields, QStringList({"12", "a,\"b\"", ""}));
        ParseCsvRow(QString(), fields);
        QVERIFY(fields.isEmpty());
        // The escaped quote survives the field decoding as a quote.
        ParseCsvRow(QStringLiteral("\"\\\"x\\\"\""), fields);
        QCOMPARE(DecodeJsonText(fields.value(0)), QStringLiteral("\"x\""));
    }

    void base64Vectors_data()
    {
        QTest::addColumn<QString>("encoded");
        QTest::addColumn<QString>("decoded");
        QTest::newRow("empty") << "" << "";
        QTest::newRow("f") << "Zg==" << "f";
        QTest::newRow("fo") << "Zm8=" << "fo";
        QTest::newRow("foo") << "Zm9v" << "foo";
        QTest::newRow("foob") << "Zm9vYg==" << "foob";
        QTest::newRow("fooba") << "Zm9vYmE=" << "fooba";
        QTest::newRow("foobar") << "Zm9vYmFy" << "foobar";
        // Each byte becomes one character with the same number, without any UTF-8 decoding. The
        // explicit length is needed because the text starts with a zero byte, which would
        // otherwise end it.
        QTest::newRow("high bytes") << "AP+A" << QString::fromLatin1("\x00\xff\x80", 3);
    }
    void base64Vectors()
    {
        QFETCH(QString, encoded);
        QFETCH(QString, decoded);
        QCOMPARE(DecodeBase64Text(encoded), decoded);
    }

    void jsonText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("decoded");
        QTest::newRow("escape") << "Caf\\u00e9" << QString::fromUtf8("Café");
        QTest::newRow("upper-case digits") << "Caf\\u00E9 \\u00e9" << QString::fromUtf8("Café é");
        QTest::newRow("no-break space deleted") << "\\u00a0Hello" << "Hello";
        QTest::newRow("only a no-break space") << "\\u00a0" << "";
        // The opening quote 201C, the low quote 201E and both angle quotes become a plain quote,
        // but the closing quote 201D is kept.
        QTest::newRow("typographic quotes") << "\\u201CHi\\u201D \\u201eA\\u00bb\\u00ab"
                                            << QString::fromUtf8("\"Hi\u201D \"A\"\"");
        // An apostrophe at the start makes the closing one a quote as well; without it, as in the
        // next row, apostrophes stay.
        QTest::newRow("leading apostrophe") << "'text'" << "\"text\"";
        QTest::newRow("inner apostrophe") << "it's" << "it's";
        QTest::newRow("leading tilde") << "~a~b" << "\"a\"b";
        // The escaped slash loses its backslash, while the pair \t and the double backslash vanish
        // altogether. Blanks at the ends are trimmed.
        QTest::newRow("slash, tab pair, backslashes") << " a\\/b\\tc\\\\d " << "a/bcd";
        QTest::newRow("escape cut short") << "abc\\u00e" << "abc\\u00e";
        QTest::newRow("backslash-u at the end") << "abc\\u" << "abc\\u";
        // Characters that together form valid UTF-8 bytes are joined, C3 BC to ü. This completes
        // the Base64 step, which yields one character per byte. A lone FC is not valid UTF-8 and
        // already reads as ü.
        QTest::newRow("UTF-8 bytes") << QString::fromLatin1("Z\xc3\xbcrich") << QString::fromUtf8("Zürich");
        QTest::newRow("Latin-1 bytes stay") << QString::fromLatin1("Z\xfcrich") << QString::fromUtf8("Zürich");
    }
    void jsonText()
    {
        QFETCH(QString, text);
        QFETCH(QString, decoded);
        QCOMPARE(DecodeJsonText(text), decoded);
    }

    // The order matters: the rows and fields are split while still in Base64, whose alphabet has
    // no comma or bracket, so a text cannot be cut at its own punctuation.
    void fieldDecodingChain()
    {
        QStringList rows, fields;
        ParseBracketList(QStringLiteral("[[") + base64("12") + QLatin1Char(',')
                             + base64("Caf\\u00e9 \\u201CNoir\\u201D") + QStringLiteral("]]"),
                         rows);
        SplitToList(rows.value(0), fields, QLatin1Char(','));
        QCOMPARE(DecodeBase64Text(fields.value(0)), QStringLiteral("12"));
        QCOMPARE(DecodeJsonText(DecodeBase64Text(fields.value(1))), QString::fromUtf8("Café \"Noir\u201D"));
    }

    void badEscapeRaises()
    {
        QVERIFY_THROWS_EXCEPTION(EError, DecodeJsonText(QStringLiteral("x\\uZZZZ")));
    }

    void languageCodes()
    {
        // The position in the list is the language number, so 10 gives de. Numbers without a code
        // of their own, such as 0, 6, 7 and 16, give en.
        const QStringList expected{"en", "en", "sl", "es", "pt", "fr", "en", "en", "it",
                                   "pl", "de", "ar", "zt", "nl", "ru", "bg", "en"};
        for (int index = 0; index <= 16; ++index)
            QCOMPARE(GetApiLanguageCode(index), expected[index]);
        // Checked outside the loop because -1 cannot index the list.
        QCOMPARE(GetApiLanguageCode(-1), QStringLiteral("en"));
    }

    void catalogCodes_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("codes");
        QTest::addColumn<QString>("value");
        // Entries are separated by commas and have the form prefix, colon, value. Index 25 stands
        // for Sas and 29 for Un, so 25 gives 567a; the blank before 89 is trimmed.
        const QString codes = QStringLiteral("Mi:AT 1234, Sas:567a, Un: 89");
        QTest::newRow("Sas") << 25 << codes << "567a";
        QTest::newRow("Un, last") << 29 << codes << "89";
        QTest::newRow("absent") << 1 << codes << "";
        QTest::newRow("index 0") << 0 << codes << "";
        QTest::newRow("index 50") << 50 << codes << "";
        QTest::newRow("blank codes") << 25 << "  " << "";
        // The colon must follow the prefix directly; the one in the next entry must not be used in
        // its place.
        QTest::newRow("prefix without colon") << 25 << "Sas 567, Mi:1" << "";
        QTest::newRow("case-sensitive") << 25 << "sas:1" << "";
        QTest::newRow("nothing after colon") << 29 << "Un:, Mi:2" << "";
        QTest::newRow("diaeresis") << 12 << QString::fromUtf8("G\u00f6t:12 a") << "12 a";
        QTest::newRow("dotted I") << 49 << QString::fromUtf8("\u0130sfi: 7 ") << "7";
    }
    void catalogCodes()
    {
        QFETCH(int, index);
        QFETCH(QString, codes);
        QFETCH(QString, value);
        QCOMPARE(GetCatalogCodeValue(index, codes), value);
    }

    // The spelling matters down to upper and lower case, since the search for a prefix is
    // case-sensitive. Index 50 lies past the end and gives an empty text.
    void prefixTable()
    {
        QCOMPARE(CatalogCodePrefix(1), QStringLiteral("ANK"));
        QCOMPARE(CatalogCodePrefix(40), QStringLiteral("Bert"));
        QCOMPARE(CatalogCodePrefix(42), QStringLiteral("SFCh"));
        QCOMPARE(CatalogCodePrefix(48), QStringLiteral("Ukr"));
        QVERIFY(CatalogCodePrefix(50).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestVapiCodec)
#include "tst_vapicodec.moc"
