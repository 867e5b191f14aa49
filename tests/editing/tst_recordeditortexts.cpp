// "Stamp Properties" follows a language switch while it is open.
#include "EditorFixture.h"

#include "editing/ui/FormVorelCollectionAddSingle.h"
#include "framework/DataModuleTarnel.h"
#include "framework/ui/BandedHeaderView.h"
#include "framework/ui/RibbonBar.h"
#include "support/FailOnWarning.h"
#include "support/ShownTexts.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// A control's text, how to read it, and the context its rows stand under.
struct Probe {
    // Tells the reader which sort of control is meant. Failure messages show the English text
    // instead.
    const char *kind;
    // Together with the English text this is the key for the translator, since a text is looked up
    // under its context.
    const char *context;
    const char *english;
    // Called again after each switch, so it finds the control anew and returns what it shows at
    // that moment.
    std::function<QString(TfrmVorelCollectionAddSingle &)> read;
};

// Finds a child by object name at any depth. A missing one ends the program through qFatal, so
// callers can use the result without a null check. QVERIFY can't be used here because it returns
// without a value.
template <typename T>
T *child(const QWidget &parent, const char *name)
{
    T *found = parent.findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

// Text of the label whose buddy is the named editor, so the label needs no name of its own.
// Without such a label the result is empty, which can't equal the non-empty translation expected
// by the test.
QString buddyText(QWidget &form, const char *editor)
{
    for (QLabel *label : form.findChildren<QLabel *>())
        if (label->buddy() && label->buddy()->objectName() == QLatin1String(editor))
            return label->text();
    return {};
}

}

class TestRecordEditorTexts : public QObject {
    Q_OBJECT

    EditorFixture F;
    // Created in initTestCase and kept for all tests, so the active language carries over from one
    // test to the next.
    std::unique_ptr<TDMTarnel> FModule;

private slots:
    void initTestCase()
    {
        RecordingPrompt prompt;
        QVERIFY(F.CreateTemplate());
        // The language file has to lie beside the test program. The check below makes sure that
        // loading it showed no message.
        FModule = std::make_unique<TDMTarnel>(QCoreApplication::applicationDirPath() + QStringLiteral("/vorelia.sil"));
        QCOMPARE(prompt.shown, QStringList());
    }

    void init() { failOnAnyWarning(); }

    void cleanup()
    {
        // A test that fails half way would leave German or Russian active for the next one, which
        // starts by collecting English texts. Pending events are handled before the fixture
        // closes.
        FModule->siLangDispatcher.setActiveLanguage(SilTranslator::EnglishLanguage);
        QCoreApplication::processEvents();
        F.Close();
    }

    void everyKindOfTextFollows_data()
    {
        QTest::addColumn<int>("language");
        // The numbers are the language codes given to setActiveLanguage.
        QTest::newRow("German") << 10;
        QTest::newRow("Russian") << 14;
    }

    // Each kind of control changes, none keeps an English text its language
    // has a row for, and back in English all is English.
    void everyKindOfTextFollows()
    {
        QFETCH(int, language);
        RecordingPrompt prompt;
        QVERIFY(F.Open(9001));
        // A local form is destroyed when the test returns, also after a failure, and so before
        // cleanup closes the database it uses.
        TfrmVorelCollectionAddSingle form(*F.Vorelon, *F.Lists);
        // The form has an editor of its own. It gets the fixture's opened records before it is
        // shown.
        form.Editor.dsCollectionList = &F.Records();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // One example for each kind of control. Tabs and bands are read by position, so inserting
        // one before tab 4 or band 7 shifts these probes. The status bar text is cut at the first
        // colon, as just the part before it is compared.
        const QList<Probe> probes{
            {"window title", "TfrmVorelCollectionAddSingle", "Stamp Properties", [](TfrmVorelCollectionAddSingle &w) { return w.windowTitle(); }},
            {"ribbon tab", "TfrmVorelCollectionAddSingle", "Edit",
             [](TfrmVorelCollectionAddSingle &w) { return child<QTabBar>(w, "RibbonTabs")->tabText(0); }},
            {"ribbon group", "TfrmVorelCollectionAddSingle", "Action",
             [](TfrmVorelCollectionAddSingle &w) { return child<TRibbonGroup>(w, "rgAction")->Caption(); }},
            {"ribbon button", "TfrmVorelCollectionAddSingle", "Save and Close",
             [](TfrmVorelCollectionAddSingle &w) { return child<QToolButton>(w, "btnSaveClose")->text(); }},
            {"quick access", "TfrmVorelCollectionAddSingle", "Next",
             [](TfrmVorelCollectionAddSingle &w) { return child<QToolButton>(w, "btnNext")->text(); }},
            {"page tab", "TfrmVorelCollectionAddSingle", "Purchases / Sales",
             [](TfrmVorelCollectionAddSingle &w) { return child<QTabWidget>(w, "PC1")->tabText(4); }},
            {"top label", "RecordTopPanel", "Year of Issue:", [](TfrmVorelCollectionAddSingle &w) { return buddyText(w, "dbeIssuedYear"); }},
            {"page label", "RecordAdditionalPage", "Perforation:", [](TfrmVorelCollectionAddSingle &w) { return buddyText(w, "dbePerforation"); }},
            {"check box", "RecordQuantitiesPage", "Change statuses depending on quantities",
             [](TfrmVorelCollectionAddSingle &w) { return child<QCheckBox>(w, "chkQuantitesChangeStatuses")->text(); }},
            {"grid band", "RecordQuantitiesPage", "Postmark",
             [](TfrmVorelCollectionAddSingle &w) { return child<BandedHeaderView>(w, "tvQuantitesHeader")->Bands().at(7).caption; }},
            {"grid header", "RecordQuantitiesPage", "Gum Condition", [](TfrmVorelCollectionAddSingle &w) {
                 // The column number is looked up by field name, so the probe does not depend on
                 // the order of the fields.
                 const int column = w.Editor.cdsQuantitesShow().FieldIndex(QStringLiteral("GUM_CONDITION"));
                 return child<QTableView>(w, "tvQuantites")->model()->headerData(column, Qt::Horizontal).toString();
             }},
            {"menu action", "RecordQuantitiesPage", "Customize Quantities",
             [](TfrmVorelCollectionAddSingle &w) { return child<QAction>(w, "acnQuantitesCutomize")->text(); }},
            {"image action", "RecordImagesPage", "Move Image Up",
             [](TfrmVorelCollectionAddSingle &w) { return child<QAction>(w, "acnPictureUp")->text(); }},
            {"status bar", "TfrmVorelCollectionAddSingle", "Record Last Edited",
             [](TfrmVorelCollectionAddSingle &w) { return child<QLabel>(w, "labRecordLastEdit")->text().section(QLatin1Char(':'), 0, 0); }},
        };
        // Collected while the form is still English. Both wider checks below compare against this
        // list.
        QList<ShownText> shown = WindowTexts(&form);
        // If the search found next to nothing, the checks for leftovers would pass without testing
        // anything.
        QVERIFY(shown.size() > 100);

        SilTranslator &translator = FModule->siLangDispatcher;
        translator.setActiveLanguage(language);
        // Lets queued updates reach the controls before their texts are read.
        QCoreApplication::processEvents();
        for (const Probe &probe : probes) {
            const QString row = translator.translate(probe.context, probe.english);
            // A missing row, or one equal to the English text, would let a control that never
            // changed pass the comparison.
            QVERIFY2(!row.isEmpty() && row != QLatin1String(probe.english), probe.english);
            QCOMPARE(probe.read(form), row);
        }
        // Goes beyond the probes: it covers the texts collected from the whole window.
        const QStringList leftovers = StillEnglish(shown, translator);
        QVERIFY2(leftovers.isEmpty(), qPrintable(leftovers.join(QLatin1Char('\n'))));

        translator.setActiveLanguage(SilTranslator::EnglishLanguage);
        QCoreApplication::processEvents();
        for (const Probe &probe : probes)
            QCOMPARE(probe.read(form), QLatin1String(probe.english));
        // Catches texts that followed the first switch but did not return to English.
        const QStringList english = NotEnglishAgain(shown);
        QVERIFY2(english.isEmpty(), qPrintable(english.join(QLatin1Char('\n'))));
        QCOMPARE(prompt.shown, QStringList());
    }
};

QTEST_MAIN(TestRecordEditorTexts)
#include "tst_recordeditortexts.moc"
