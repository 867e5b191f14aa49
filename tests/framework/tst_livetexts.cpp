// The live texts of a language switch: placeholders and the items of combos
// that list program texts follow it, the user's own values do not, and a text
// that two English texts give keeps to its own English.
#include "framework/SilTranslator.h"
#include "framework/ui/ApplicationLiveTexts.h"
#include "framework/ui/UserValueCombos.h"
#include "support/FailOnWarning.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace {

const QByteArray Rows = "[10 German]\n"
                        "TfrmSample|Country=Land\n"
                        "TfrmSample|Filter:=Filter:\n"
                        "TfrmOther|Filters:=Filter:\n"
                        "[5 French]\n"
                        "TfrmSample|Country=Pays\n"
                        "TfrmSample|Filter:=Filtre :\n";

QString sample(const char *text)
{
    return QCoreApplication::translate("TfrmSample", text);
}

QComboBox *combo(QWidget *window, const QStringList &items)
{
    auto *box = new QComboBox(window);
    window->layout()->addWidget(box);
    box->addItems(items);
    return box;
}

}

class TestLiveTexts : public QObject {
    Q_OBJECT

    SilTranslator FTranslator;

    void switchTo(int language)
    {
        FTranslator.setActiveLanguage(language);
        QCoreApplication::processEvents();
    }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(FTranslator.loadData(Rows, &error), qPrintable(error));
        FTranslator.setActiveLanguage(SilTranslator::EnglishLanguage);
        InstallLiveTexts();
    }

    void init() { failOnAnyWarning(); }

    void cleanup() { switchTo(SilTranslator::EnglishLanguage); }

    void placeholdersAndProgramItemsFollowUserValuesStay()
    {
        QWidget window;
        new QVBoxLayout(&window);
        auto *edit = new QLineEdit(&window);
        edit->setPlaceholderText(sample("Country"));
        QComboBox *program = combo(&window, {sample("Country"), QStringLiteral("Plain")});
        // A country list of the user's holds a value that reads like the program text.
        QComboBox *marked = combo(&window, {QStringLiteral("Country")});
        MarkUserValues(marked);
        QComboBox *typed = combo(&window, {QStringLiteral("Country")});
        typed->setEditable(true);
        typed->lineEdit()->setPlaceholderText(sample("Country"));

        const QList<std::pair<int, QString>> languages{
            {10, QStringLiteral("Land")}, {5, QStringLiteral("Pays")}, {1, QStringLiteral("Country")}};
        for (const auto &[language, country] : languages) {
            switchTo(language);
            QCOMPARE(edit->placeholderText(), country);
            QCOMPARE(typed->lineEdit()->placeholderText(), country);
            QCOMPARE(program->itemText(0), country);
            QCOMPARE(program->itemText(1), QStringLiteral("Plain"));
            QCOMPARE(marked->itemText(0), QStringLiteral("Country"));
            QCOMPARE(typed->itemText(0), QStringLiteral("Country"));
        }
    }

    // German gives "Filter:" for this form's "Filter:" and for another
    // form's "Filters:"; the label came from the first.
    void anEnglishTextKeepsToItsOwnEnglish()
    {
        QWidget window;
        auto *label = new QLabel(sample("Filter:"), &window);
        FTranslator.setActiveLanguage(10);
        QCOMPARE(QCoreApplication::translate("TfrmOther", "Filters:"), QStringLiteral("Filter:"));
        QCoreApplication::processEvents();
        QCOMPARE(label->text(), QStringLiteral("Filter:"));
        switchTo(5);
        QCOMPARE(label->text(), QStringLiteral("Filtre :"));
        switchTo(SilTranslator::EnglishLanguage);
        QCOMPARE(label->text(), QStringLiteral("Filter:"));
    }
};

QTEST_MAIN(TestLiveTexts)
#include "tst_livetexts.moc"
