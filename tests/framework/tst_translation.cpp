/*
 * Tests where a text gets its translation from: rows of a .sil file read by SilTranslator, Qt's
 * own catalogues, or the English source text when neither has an answer. The smaller tests load
 * Sample, switch the language and ask through QCoreApplication::translate; no test installs a
 * translator itself, so SilTranslator has to do that. Others build a TDMTarnel on a file path and
 * check in a RecordingPrompt what was reported. Translators act on the one application object that
 * the tests share, so they are locals that end with their test. The shipped-file tests need
 * vorelia.sil beside the test executable.
 */
#include "framework/DataModuleTarnel.h"
#include "framework/DataModuleVorelSiLangStrings.h"
#include "framework/QtBaseTranslator.h"
#include "framework/SilTranslator.h"
#include "framework/TarnResourceString.h"
#include "support/RecordingPrompt.h"
#include "support/TestPaths.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// Mixes the forms the parser must accept: a byte order mark, CR LF and plain LF line ends, blank
// lines and an indented comment. The literal is split after \x96 because the two letters f that
// follow are hex digits and would be read as part of the escape. The blank after "Formular:"
// belongs to the value. In the row a\=b=x\ny\\z the escaped equals sign does not end the key, so
// the key text is a=b and the value is x, a line break, then y\z.
const QByteArray Sample =
    "\xEF\xBB\xBF# comment\r\n"
    "\r\n"
    "[10 German]\r\n"
    "IDS_RES_58619=Fehler beim \xC3\x96" "ffnen der Datenbank.\r\n"
    "IDS_RES_58650=Formular: \r\n"
    "TfrmSample|Search=Suchen\r\n"
    "TfrmSample|a\\=b=x\\ny\\\\z\n"
    "   # indented comment\n"
    "[5 French]\n"
    "TfrmSample|Search=Chercher\n";

// When no translator has an answer, Qt hands back the source text, so a missing row shows up here
// as English and not as an empty string.
QString translated(const char *context, const char *text, const char *key = nullptr)
{
    return QCoreApplication::translate(context, text, key);
}

// QVERIFY returns from this helper only: after a failed open the caller runs on, with the failure
// already recorded. The file is closed at the end of the scope, so the bytes are written before
// the caller loads them.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class LanguageChangeCounter : public QObject {
public:
    int count = 0;
    // Returning false passes the event on to its receiver, so counting does not disturb the
    // switch.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::LanguageChange)
            ++count;
        return false;
    }
};

}

class TestTranslation : public QObject {
    Q_OBJECT
private slots:
    // Makes a warning fail the test that is running. Qt Test forgets this setting when a test
    // function ends, hence init(), which runs again before each function and each data row.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void answersByLanguageKeyAndContext()
    {
        SilTranslator translator;
        QString error;
        QVERIFY2(translator.loadData(Sample, &error), qPrintable(error));
        translator.setActiveLanguage(10);
        // Message texts are found by their key, passed as Qt's disambiguation argument; their rows
        // do not hold the English text. The other texts are found by context and English text
        // together.
        QCOMPARE(translated("IDS_RES", "Error at Opening Database.", "IDS_RES_58619"),
                 QStringLiteral("Fehler beim Öffnen der Datenbank."));
        QCOMPARE(translated("IDS_RES", "Form: ", "IDS_RES_58650"), QStringLiteral("Formular: "));
        QCOMPARE(translated("TfrmSample", "Search"), QStringLiteral("Suchen"));
        QCOMPARE(translated("TfrmSample", "a=b"), QStringLiteral("x\ny\\z"));
        // A text without a row, or of another form, stays English.
        QCOMPARE(translated("IDS_RES", "Checked", "IDS_RES_58634"), QStringLiteral("Checked"));
        QCOMPARE(translated("TfrmOther", "Search"), QStringLiteral("Search"));

        translator.setActiveLanguage(5);
        QCOMPARE(translated("TfrmSample", "Search"), QStringLiteral("Chercher"));
        // The French section has no such row. The answer must be English, not the German one that
        // was in force before.
        QCOMPARE(translated("IDS_RES", "Error at Opening Database.", "IDS_RES_58619"),
                 QStringLiteral("Error at Opening Database."));
        translator.setActiveLanguage(1);
        QCOMPARE(translated("TfrmSample", "Search"), QStringLiteral("Search"));
        // 99 is not a language number; English, number 1, must be active afterwards.
        translator.setActiveLanguage(99);
        QCOMPARE(translator.activeLanguage(), 1);
    }

    // Leaving English and returning to it must each send exactly one event. Between two translated
    // languages more than one is accepted, so the count is read afresh before the last step.
    void switchingSendsLanguageChange()
    {
        SilTranslator translator;
        QString error;
        QVERIFY(translator.loadData(Sample, &error));
        LanguageChangeCounter counter;
        qApp->installEventFilter(&counter);
        translator.setActiveLanguage(10);
        QCOMPARE(counter.count, 1);
        translator.setActiveLanguage(5);
        QVERIFY(counter.count >= 2);
        const int before = counter.count;
        translator.setActiveLanguage(1);
        QCOMPARE(counter.count, before + 1);
        qApp->removeEventFilter(&counter);
    }

    void qtOwnTextsFollowTheLanguage()
    {
        SilTranslator translator;
        QString error;
        QVERIFY(translator.loadData(Sample, &error));
        translator.setActiveLanguage(5);
        // Sample has no rows for this context, so the answer comes from Qt's catalogue. The check
        // for Chercher shows that both sources work side by side.
        QCOMPARE(translated("QPlatformTheme", "Open"), QStringLiteral("Ouvrir"));
        QCOMPARE(translated("QPlatformTheme", "&Yes"), QStringLiteral("&Oui"));
        QCOMPARE(translated("TfrmSample", "Search"), QStringLiteral("Chercher"));
        // Qt ships no Slovenian catalogue: its texts stay English.
        translator.setActiveLanguage(2);
        QCOMPARE(translated("QPlatformTheme", "Open"), QStringLiteral("Open"));
        translator.setActiveLanguage(1);
        QCOMPARE(translated("QPlatformTheme", "Open"), QStringLiteral("Open"));

        // Without a translation file of ours Qt's texts switch all the same.
        SilTranslator bare;
        // The first translator is back on English by now, so the Chinese text can only come from
        // this one, which never had loadData called.
        bare.setActiveLanguage(12);
        QCOMPARE(translated("QPlatformTheme", "Open"), QStringLiteral("開啟"));
        bare.setActiveLanguage(1);
        QCOMPARE(translated("QPlatformTheme", "Open"), QStringLiteral("Open"));
    }

    void qtShipsACatalogueForEveryOfferedLanguageButSlovenian()
    {
        for (int language : TDMTarnel::OfferedLanguages()) {
            // A new object for each language keeps a catalogue loaded in the round before from
            // affecting the result. SetLanguage tells whether one was loaded: true for 10, false
            // for 1 and 2.
            QtBaseTranslator catalogue;
            QCOMPARE(catalogue.SetLanguage(language), language != 1 && language != 2);
        }
        QtBaseTranslator notOffered;
        // These numbers lie inside the numbering but are absent from OfferedLanguages().
        for (int language : {6, 7, 11})
            QVERIFY(!notOffered.SetLanguage(language));
    }

    // Each row pairs one kind of damage with a piece of text the error must contain. Lines count
    // from 1 and headers are counted too: in "language 0" the bad header is the third line. 16 is
    // one past the highest language, 15.
    void damagedDataIsRefusedWhole_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("where");
        QTest::newRow("not UTF-8") << QByteArray("[10]\nTfrmSample|Search=Suchen\xFC\n") << "UTF-8";
        QTest::newRow("entry before header") << QByteArray("IDS_RES_1=x\n[10]\n") << "line 1";
        QTest::newRow("language 0") << QByteArray("[10]\nIDS_RES_1=x\n[0 None]\n") << "line 3";
        QTest::newRow("language 16") << QByteArray("[16]\n") << "line 1";
        QTest::newRow("header without number") << QByteArray("[German]\n") << "line 1";
        QTest::newRow("no equals sign") << QByteArray("[10]\nTfrmSample|Search\n") << "line 2";
        QTest::newRow("unknown escape") << QByteArray("[10]\nTfrmSample|Search=a\\qb\n") << "line 2";
        QTest::newRow("key without context") << QByteArray("[10]\nSearch=Suchen\n") << "line 2";
        QTest::newRow("empty context") << QByteArray("[10]\n|Search=Suchen\n") << "line 2";
        QTest::newRow("message key without number") << QByteArray("[10]\nIDS_RES_=x\n") << "line 2";
    }
    void damagedDataIsRefusedWhole()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, where);
        SilTranslator translator;
        QString error;
        // Good data goes in first so that there is something to lose: a loader that emptied its
        // table before it had checked the new data would fail the last comparison.
        QVERIFY(translator.loadData(Sample, &error));
        translator.setActiveLanguage(10);
        QVERIFY(!translator.loadData(data, &error));
        QVERIFY2(error.contains(where), qPrintable(error));
        // What was loaded before stays in force.
        QCOMPARE(translated("TfrmSample", "Search"), QStringLiteral("Suchen"));
    }

    void missingFileLeavesEnglishWithoutReport()
    {
        // Created before the module so that a warning raised in the module's constructor is
        // recorded as well.
        RecordingPrompt prompt;
        const QString folder = TestPaths::freshFolder(QStringLiteral("missing"));
        TDMTarnel module(folder + QStringLiteral("/vorelia.sil"));
        module.siLangDispatcher.setActiveLanguage(10);
        // The language switches even without a file; only the texts stay English.
        QCOMPARE(module.siLangDispatcher.activeLanguage(), 10);
        QCOMPARE(TDMVorelSiLangStrings::Text(TDMVorelSiLangStrings::mdtYes), QStringLiteral("&Yes"));
        QVERIFY(prompt.shown.isEmpty());
    }

    void damagedFileIsReportedOnceAndIgnored()
    {
        RecordingPrompt prompt;
        const QString path = TestPaths::freshFolder(QStringLiteral("damaged")) + QStringLiteral("/vorelia.sil");
        // The second line is a valid row and the third has no equals sign. That &Yes does not
        // become &Ja below shows that the good row is dropped together with the bad one.
        writeFile(path, "[10 German]\nTDMVorelSiLangStrings|&Yes=&Ja\nthis line is broken\n");
        TDMTarnel module(path);
        // Goes to German twice, because a report tied to the switch would then appear a second
        // time.
        for (int language : {10, 1, 10})
            module.siLangDispatcher.setActiveLanguage(language);
        QCOMPARE(prompt.shown.size(), 1);
        QVERIFY2(prompt.shown[0].startsWith(QStringLiteral("warning: ")) && prompt.shown[0].contains(path)
                     && prompt.shown[0].contains(QStringLiteral("line 3")),
                 qPrintable(prompt.shown[0]));
        QCOMPARE(TDMVorelSiLangStrings::Text(TDMVorelSiLangStrings::mdtYes), QStringLiteral("&Yes"));
        QVERIFY(module.siLangDispatcher.fileName().isEmpty());
    }

    void shippedFileTranslatesEveryDialogText()
    {
        RecordingPrompt prompt;
        TDMTarnel module(QCoreApplication::applicationDirPath() + QStringLiteral("/vorelia.sil"));
        QVERIFY(prompt.shown.isEmpty());
        module.siLangDispatcher.setActiveLanguage(10);
        QCOMPARE(TDMVorelSiLangStrings::Text(TDMVorelSiLangStrings::mdtNo), QStringLiteral("&Nein"));
        for (auto text : TDMVorelSiLangStrings::AllTexts()) {
            const QString english = QString::fromLatin1(TDMVorelSiLangStrings::English(text));
            // Text() falls back to English, so an answer that is not empty does not prove that a
            // row exists. That is why the translator is also asked directly, as it answers with an
            // empty string when it has no row.
            const QString german = TDMVorelSiLangStrings::Text(text);
            QVERIFY2(!german.isEmpty(), qPrintable(english));
            // Every row exists (OK and Information read the same in German).
            QVERIFY2(module.siLangDispatcher.translate(TDMVorelSiLangStrings::Context, TDMVorelSiLangStrings::English(text))
                         .size() > 0,
                     qPrintable(english));
        }
    }

    void shippedFileTranslatesEveryMessageText()
    {
        RecordingPrompt prompt;
        TDMTarnel module(QCoreApplication::applicationDirPath() + QStringLiteral("/vorelia.sil"));
        module.siLangDispatcher.setActiveLanguage(10);
        QCOMPARE(ResString(rsErrorAtOpeningDatabase), QStringLiteral("Fehler beim Öffnen der Datenbank."));
        for (const ResourceStringEntry &entry : AllResourceStrings()) {
            const QByteArray key = "IDS_RES_" + QByteArray::number(entry.number);
            const QString english = QString::fromUtf8(entry.english);
            const QString german = module.siLangDispatcher.translate("IDS_RES", entry.english, key.constData());
            // Checks both directions: a translatable text needs a row, and a text marked as not
            // translatable must not have one.
            QVERIFY2(german.isEmpty() != entry.translatable, key.constData());
            if (!entry.translatable) {
                QCOMPARE(ResString(entry.number), english);
                continue;
            }
            // Texts are joined with others: blanks at the ends and
            // placeholders must survive the translation.
            QVERIFY2(german.endsWith(QLatin1Char(' ')) == english.endsWith(QLatin1Char(' ')), key.constData());
            // Each kind must occur as often as in the English text: one %s there means exactly one
            // in the German.
            for (const char *placeholder : {"%s", "%d"})
                QVERIFY2(german.count(QLatin1String(placeholder)) == english.count(QLatin1String(placeholder)),
                         key.constData());
        }
    }

    void neverTranslatedTextsIgnoreRows()
    {
        SilTranslator translator;
        QString error;
        // Both rows load without an error and German is active, yet ResString() must still return
        // the built-in name and year.
        QVERIFY(translator.loadData("[10]\nIDS_RES_58649=Falsch\nIDS_RES_58648=1999\n", &error));
        translator.setActiveLanguage(10);
        QCOMPARE(ResString(rsProductName), QStringLiteral("Vorelia"));
        QCOMPARE(ResString(rsProductYear), QStringLiteral("2023"));
    }

    // Only the last extension is replaced, so my.app.exe gives my.app.sil, while a name without a
    // dot gets .sil appended. The folder stays as it is.
    void translationFileFollowsTheExecutableName_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("file");
        QTest::newRow("plain") << "/opt/vorelia/vorelia" << "/opt/vorelia/vorelia.sil";
        QTest::newRow("renamed") << "/opt/vorelia/stamps" << "/opt/vorelia/stamps.sil";
        QTest::newRow("extension replaced") << "/opt/vorelia/vorelia.bin" << "/opt/vorelia/vorelia.sil";
        QTest::newRow("dotted name") << "/opt/v/my.app.exe" << "/opt/v/my.app.sil";
    }
    void translationFileFollowsTheExecutableName()
    {
        QFETCH(QString, executable);
        QFETCH(QString, file);
        QCOMPARE(TDMTarnel::TranslationFileFor(executable), file);
    }

    // Writing gives year-month-day even with a German locale set. Reading also takes a month and
    // day without leading zeros, but answers with an invalid date for the German order and for a
    // day that does not exist, such as 30 February.
    void dateFormatIgnoresTheLocale()
    {
        TFormatSettings format;
        format.Locale = QLocale(QLocale::German, QLocale::Germany);
        QCOMPARE(format.DateToStr(QDate(2023, 3, 5)), QStringLiteral("2023-03-05"));
        QCOMPARE(format.StrToDate(QStringLiteral("2023-03-05")), QDate(2023, 3, 5));
        QCOMPARE(format.StrToDate(QStringLiteral("2023-3-5")), QDate(2023, 3, 5));
        QVERIFY(!format.StrToDate(QStringLiteral("05.03.2023")).isValid());
        QVERIFY(!format.StrToDate(QStringLiteral("2023-02-30")).isValid());
    }

    void languagesInTheirNumbering()
    {
        QCOMPARE(TDMTarnel::LanguageName(1), QStringLiteral("English"));
        QCOMPARE(TDMTarnel::LanguageName(10), QStringLiteral("German"));
        QCOMPARE(TDMTarnel::LanguageName(15), QStringLiteral("Bulgarian"));
        QVERIFY(TDMTarnel::LanguageName(16).isEmpty());
        // The order of the list is checked too, and it is not numeric. The extra parentheses keep
        // the macro from splitting its arguments at the commas inside the braces.
        QCOMPARE(TDMTarnel::OfferedLanguages(), (QList<int>{1, 10, 5, 13, 8, 3, 4, 14, 15, 9, 2, 12}));
    }
};

// Creates the application object before the tests run; translate() and the event filter both
// depend on it.
QTEST_MAIN(TestTranslation)
#include "tst_translation.moc"
