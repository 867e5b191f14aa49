/*
 * Tests the message texts looked up by number: their exact English, the order and uniqueness of
 * the table, translation through Qt's installed translators, and the filling of placeholders by
 * ResFormat. KeyTranslator stands in for the program's translator and answers from a hash.
 * GermanScope installs one with a text for each table entry and removes it at the end of the
 * block, so tests outside such a block see English.
 */
#include "framework/TarnResourceString.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTranslator>

namespace {

// Answers message texts the way the program's translator does: by context
// "IDS_RES" and the key "IDS_RES_<number>".
class KeyTranslator : public QTranslator {
public:
    QHash<QString, QString> texts;
    // A QTranslator that has loaded no file counts as empty, and installTranslator then returns
    // false and announces no language change. The texts here live in a hash, so the class has to
    // say otherwise.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *, const char *disambiguation, int) const override
    {
        // A null string means "no translation", and Qt goes on to the next translator or the
        // source text. A key missing from the hash gives the same result.
        if (qstrcmp(context, "IDS_RES") != 0 || !disambiguation)
            return QString();
        return texts.value(QString::fromLatin1(disambiguation));
    }
};

// Installs a translator that gives every message text a German-looking text.
class GermanScope {
public:
    GermanScope()
    {
        // Entries marked as not translatable get a text as well; without it,
        // neverTranslatedStayEnglish would pass simply because no translation was on offer. Number
        // 58619 becomes "DE 58619" under the key "IDS_RES_58619".
        for (const ResourceStringEntry &e : AllResourceStrings())
            translator.texts.insert(QStringLiteral("IDS_RES_%1").arg(e.number), QStringLiteral("DE %1").arg(e.number));
        QCoreApplication::installTranslator(&translator);
    }
    // Runs before the translator member is destroyed, and also when a failing check leaves the
    // test early.
    ~GermanScope() { QCoreApplication::removeTranslator(&translator); }
    KeyTranslator translator;
};

} // namespace

class TestResourceStrings : public QObject {
    Q_OBJECT
private slots:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void englishTextsExactly_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("text");
        QTest::newRow("opening database") << int(rsErrorAtOpeningDatabase) << "Error at Opening Database.";
        // The blank at the end belongs to the text and must survive edits to the table.
        QTest::newRow("trailing blank") << int(rsRemovingSelectedDatabaseDelete)
                                        << "By removing the selected database you will delete all the synchronization "
                                           "history but all the data in the cloud will be preserved. ";
        QTest::newRow("label with blank") << int(rsForm) << "Form: ";
        // Qt shows "&&" in a caption as one ampersand and takes a single "&" as a shortcut mark,
        // so both characters have to stay.
        QTest::newRow("doubled ampersand") << int(rsSaveAndClose) << "Save && Close";
        QTest::newRow("apostrophe") << int(rsColnectsServerTemporarily) << "Colnect's server is temporarily unavailable.";
        QTest::newRow("product name") << int(rsProductName) << "Vorelia";
        QTest::newRow("last") << int(rsOutputImageSize) << "Output Image Size: ";
    }
    void englishTextsExactly()
    {
        QFETCH(int, id);
        QFETCH(QString, text);
        QCOMPARE(ResString(id), text);
    }

    void identifiersCarryTheirNumbers()
    {
        QCOMPARE(int(rsErrorAtOpeningDatabase), 58619);
        QCOMPARE(int(rsVoreliaStartingTips), 58308);
        QCOMPARE(int(rsOutputImageSize), 58655);
    }

    // Translation files refer to the numbers, and the lookup relies on the order.
    void numbersUniqueAndOrdered()
    {
        const QList<ResourceStringEntry> &all = AllResourceStrings();
        QSet<QByteArray> identifiers;
        for (qsizetype i = 0; i < all.size(); ++i) {
            // Strictly rising numbers are also unique, so only the identifiers need a set to find
            // duplicates.
            if (i > 0)
                QVERIFY2(all[i - 1].number < all[i].number, all[i].identifier);
            QVERIFY2(!identifiers.contains(all[i].identifier), all[i].identifier);
            identifiers.insert(all[i].identifier);
            QVERIFY2(qstrlen(all[i].english) > 0, all[i].identifier);
            QCOMPARE(ResString(all[i].number), QString::fromUtf8(all[i].english));
        }
    }

    void unknownNumberGivesEmptyText() { QCOMPARE(ResString(12345), QString()); }

    void translatedAtEveryCall()
    {
        {
            GermanScope german;
            QCOMPARE(ResString(rsErrorAtOpeningDatabase), QStringLiteral("DE 58619"));
            QCOMPARE(ResString(rsForm), QStringLiteral("DE 58650"));
        }
        // The same call gives English again once the translator is gone, which shows that the
        // German text was not kept from the earlier call.
        QCOMPARE(ResString(rsErrorAtOpeningDatabase), QStringLiteral("Error at Opening Database."));
    }

    void neverTranslatedStayEnglish()
    {
        GermanScope german;
        const QList<int> fixed = {rsSynchronization, rsProductYear, rsProductName, rsErrorMessage, rsUpdateKind};
        for (const ResourceStringEntry &e : AllResourceStrings()) {
            const bool isFixed = fixed.contains(e.number);
            // Checks both directions: the five listed entries must be marked as not translatable,
            // and the rest of the table as translatable. A new fixed text has to be added to the
            // list above.
            QCOMPARE(e.translatable, !isFixed);
            if (isFixed)
                QCOMPARE(ResString(e.number), QString::fromUtf8(e.english));
        }
        QCOMPARE(ResString(rsProductYear), QStringLiteral("2023"));
        QCOMPARE(ResString(rsProductName), QStringLiteral("Vorelia"));
    }

    void formatFillsPlaceholders_data()
    {
        QTest::addColumn<QString>("translation");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("expected");
        QTest::newRow("%s") << "Fehler beim Öffnen von %s." << QStringList{"C:\\x.fdb"} << "Fehler beim Öffnen von C:\\x.fdb.";
        QTest::newRow("%s and %d") << "%s: %d Datensätze" << QStringList{"Stamps", "12"} << "Stamps: 12 Datensätze";
        QTest::newRow("percent sign") << "100%% von %s" << QStringList{"5"} << "100% von 5";
        // An inserted argument is not searched for placeholders again: the first "%s" receives the
        // text "%s", and "b" still goes to the second.
        QTest::newRow("argument holding %s") << "%s und %s" << QStringList{"%s", "b"} << "%s und b";
        // A placeholder without an argument stays in the text as it is; likewise a lone percent
        // sign at the end in the next row.
        QTest::newRow("missing argument") << "%s und %s" << QStringList{"a"} << "a und %s";
        QTest::newRow("trailing percent") << "50%" << QStringList{} << "50%";
    }
    void formatFillsPlaceholders()
    {
        QFETCH(QString, translation);
        QFETCH(QStringList, args);
        QFETCH(QString, expected);
        KeyTranslator translator;
        translator.texts.insert(QStringLiteral("IDS_RES_58619"), translation);
        QCoreApplication::installTranslator(&translator);
        // The result is kept and the translator removed before the comparison, because a failing
        // QCOMPARE returns at once and would leave it installed.
        const QString result = ResFormat(rsErrorAtOpeningDatabase, args);
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(result, expected);
    }

    void formatWithoutPlaceholdersKeepsText()
    {
        // Surplus arguments are dropped without a trace in the text.
        QCOMPARE(ResFormat(rsErrorAtOpeningDatabase, {"unused"}), QStringLiteral("Error at Opening Database."));
    }
};

QTEST_GUILESS_MAIN(TestResourceStrings)
#include "tst_resourcestrings.moc"
