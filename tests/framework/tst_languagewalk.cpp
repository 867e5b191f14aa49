/*
 * Opens the program's dialogs in English, switches the language while they are visible, and
 * switches back, collecting text faults after both switches. The data function pairs each window
 * maker with each offered language other than English. FModule owns the translator that does the
 * switching, and FRows, read from the same vorelia.sil, supplies the translations to compare with.
 * Both are filled once in initTestCase, while cleanup returns the translator to English so that
 * rows do not affect one another.
 */
#include "framework/DataModuleTarnel.h"
#include "framework/ui/FormVorelDlgDatabaseNotExists.h"
#include "framework/ui/FormVorelDlgLoading.h"
#include "framework/ui/FormVorelDlgLoadingMsgOnly.h"
#include "framework/ui/FormVorelDlgProgress.h"
#include "framework/ui/TarnMessageBox.h"
#include "support/LanguageWalk.h"
#include "support/RecordingPrompt.h"

#include <QApplication>
#include <QTest>

#include <functional>
#include <memory>

namespace {

using WindowMaker = std::function<QWidget *()>;

}

class TestLanguageWalk : public QObject {
    Q_OBJECT

    std::unique_ptr<TDMTarnel> FModule;
    // Constructed with the test object, so it already exists when initTestCase builds the module
    // and can then show that loading raised no prompt.
    RecordingPrompt FPrompt;
    LanguageWalk::Rows FRows;

private slots:
    void initTestCase()
    {
        const QString sil = QCoreApplication::applicationDirPath() + QStringLiteral("/vorelia.sil");
        FModule = std::make_unique<TDMTarnel>(sil);
        FRows = LanguageWalk::readRows(sil);
        QVERIFY(FPrompt.shown.isEmpty());
    }

    // The offscreen platform's notes on what it cannot do are no faults.
    void init()
    {
        // The negative lookahead makes the pattern match any warning except one that reads exactly
        // like "This plugin does not support raise()", so other warnings still fail the test.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support \\w+\\(\\)$)")));
    }

    // Runs after a failed row too, where the test returned before its own switch back to English.
    void cleanup() { FModule->siLangDispatcher.setActiveLanguage(SilTranslator::EnglishLanguage); }

    void everyTextFitsAndIsTranslated_data()
    {
        QTest::addColumn<WindowMaker>("make");
        QTest::addColumn<int>("language");
        // Holds makers instead of windows, so each row builds a fresh window inside the test,
        // after the translator is back in English.
        const QList<std::pair<const char *, WindowMaker>> windows{
            {"database not found", [] { return new TfrmVorelDlgDatabaseNotExists; }},
            {"loading", [] { return new TfrmVorelDlgLoading; }},
            {"loading message", [] { return new TfrmVorelDlgLoadingMsgOnly; }},
            {"progress", [] { return new TfrmVorelDlgProgress; }},
            {"message box", [] {
                 // Asks for seven buttons at once, so their captions are all part of the walk.
                 return new TTarnMessageBox(TMsgDlgType::mtConfirmation, QStringLiteral("?"),
                                            {mbYes, mbNo, mbCancel, mbRetry, mbIgnore, mbAbort, mbHelp});
             }},
        };
        for (const auto &[name, make] : windows)
            for (int language : TDMTarnel::OfferedLanguages())
                if (language != SilTranslator::EnglishLanguage)
                    QTest::addRow("%s, %s", name, qPrintable(TDMTarnel::LanguageName(language))) << make << language;
    }

    // The window is open in English when the language switches, and again
    // when it switches back.
    void everyTextFitsAndIsTranslated()
    {
        QFETCH(WindowMaker, make);
        QFETCH(int, language);
        SilTranslator &translator = FModule->siLangDispatcher;
        if (translator.textCount(language) == 0)
            QSKIP(qPrintable(TDMTarnel::LanguageName(language) + QStringLiteral(" has no translation file yet")));

        std::unique_ptr<QWidget> window(make());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        LanguageWalk::settle();
        // This snapshot must be taken before the switch: both later checks compare the window with
        // it.
        const QList<LanguageWalk::ShownText> english = LanguageWalk::shownTexts(window.get());
        QVERIFY(!english.isEmpty());

        translator.setActiveLanguage(language);
        LanguageWalk::settle();
        const QHash<QString, QStringList> &rows = FRows[language];
        // The lambda returns the translations on file for an English text, or an empty list if it
        // has no row. Faults are gathered instead of stopping at the first, so one failure message
        // lists those of both switches.
        QStringList faults = LanguageWalk::switchedFaults(window.get(), english,
                                                          [&rows](const QString &text) { return rows.value(text); });
        translator.setActiveLanguage(SilTranslator::EnglishLanguage);
        LanguageWalk::settle();
        faults << LanguageWalk::englishFaults(window.get(), english);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n"))));
    }
};

QTEST_MAIN(TestLanguageWalk)
#include "tst_languagewalk.moc"
