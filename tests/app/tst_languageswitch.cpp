// The language chosen in the settings dialog of the running program: the
// main window, its modules, the open dialog and the next message box follow
// at once, and the choice outlives a restart.
#include "SampleDatabaseRun.h"
#include "app/ui/FormVorelMain.h"
#include "app/ui/MainWindowHooks.h"
#include "collection/ui/QuickFilterPanel.h"
#include "framework/TarnResourceString.h"
#include "framework/ui/RibbonBar.h"
#include "framework/ui/TarnMessageBox.h"
#include "support/FailOnWarning.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

namespace {

// What a language shows in the places the user looks at first.
struct LanguageTexts {
    int language;
    QString settings;     // the quick-access "Settings" of the main window
    QString statistics;   // the Statistics module's ribbon tab
    QString viewBy;       // the Collections page's "View by" list
    QString clearFilter;  // the Statistics page's "Clear Filter"
    QString cancel;       // the open settings dialog's "Cancel"
    QString yes, no;      // the program's message box
};

const QList<LanguageTexts> &Languages()
{
    static const QList<LanguageTexts> languages = {
        {5, QStringLiteral("Paramètres"), QStringLiteral("Statistiques"), QStringLiteral("Afficher par"),
         QStringLiteral("Effacer le filtre"), QStringLiteral("Annuler"), QStringLiteral("&Oui"),
         QStringLiteral("&Non")},
        {14, QStringLiteral("Настройки"), QStringLiteral("Статистика"), QStringLiteral("Вид по"),
         QStringLiteral("Сбросить фильтр"), QStringLiteral("Отмена"), QStringLiteral("&Да"), QStringLiteral("&Нет")},
        {12, QStringLiteral("設定"), QStringLiteral("統計"), QStringLiteral("檢視依據"),
         QStringLiteral("清除篩選"), QStringLiteral("取消"), QStringLiteral("是(&Y)"), QStringLiteral("否(&N)")},
    };
    return languages;
}

template <typename T> T *child(QObject *parent, const char *name)
{
    T *found = parent->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no %s", name);
    return found;
}

// Steps the list to the language with the arrow keys, as a user picks it.
void chooseLanguage(QComboBox *list, int language)
{
    const int target = list->findData(language);
    QVERIFY(target >= 0);
    list->setFocus();
    while (list->currentIndex() != target)
        QTest::keyClick(list, list->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
}

// The quick-access button above the ribbon that runs the action.
QToolButton *quickAccessButton(TfrmVorelMain &window, const char *action)
{
    for (QToolButton *button : child<TRibbonBar>(&window, "Ribbon")->findChildren<QToolButton *>())
        if (button->defaultAction() && button->defaultAction()->objectName() == QLatin1String(action))
            return button;
    qFatal("no quick-access button for %s", action);
}

QString ribbonTabText(TfrmVorelMain &window, const char *tab)
{
    auto *ribbon = child<TRibbonBar>(&window, "Ribbon");
    return child<QTabBar>(ribbon, "RibbonTabs")->tabText(ribbon->Tabs().indexOf(child<TRibbonTab>(ribbon, tab)));
}

// Asks a yes/no question through the program's message box and answers No
// with the mouse; the texts its two buttons showed.
QStringList askAndAnswerNo()
{
    QStringList shown;
    QTimer::singleShot(0, [&shown] {
        auto *box = qobject_cast<TTarnMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        shown << box->Button(mbYes)->text() << box->Button(mbNo)->text();
        QTest::mouseClick(box->Button(mbNo), Qt::LeftButton);
    });
    const TMsgDlgBtn answer = MessageDlg(QStringLiteral("?"), TMsgDlgType::mtConfirmation, {mbYes, mbNo});
    if (answer != mbNo)
        shown << QStringLiteral("answered %1").arg(int(answer));
    return shown;
}

}

class TestLanguageSwitch : public QObject {
    Q_OBJECT

    SampleDatabaseRun FRun;

    void checkTexts(TfrmVorelMain &window, QWidget &dialog, const LanguageTexts &texts)
    {
        QCOMPARE(child<QAction>(&window, "acnSettings")->text(), texts.settings);
        QCOMPARE(ribbonTabText(window, "rtModulStatistics"), texts.statistics);
        QCOMPARE(child<QGroupBox>(&window, "gbViewByList")->title(), texts.viewBy);
        QCOMPARE(child<QAction>(&window, "acnClearFilter")->text(), texts.clearFilter);
        // A caption joined from pieces ("of 13") is joined again.
        const QString count = child<QLabel>(&window, "labItemsCount")->text();
        QVERIFY2(count.startsWith(ResString(rsOf) + u' '), qPrintable(count));
        QCOMPARE(child<QPushButton>(&dialog, "btnCancel")->text(), texts.cancel);
        QCOMPARE(askAndAnswerNo(), QStringList({texts.yes, texts.no}));
    }

private slots:
    void initTestCase()
    {
        QStringList prompts;
        QVERIFY2(!FRun.Open(prompts).isEmpty(), qPrintable(prompts.join(u'\n')));
        Settings.ShowStartingTips = false;
    }
    void init() { failOnAnyWarning(); }

    void settingsDialogSwitchesTheRunningProgramAndTheChoiceStays()
    {
        {
            TfrmVorelMain window(ProgramMainWindowHooks(*FRun.Vorelon, *FRun.List));
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QTest::mouseClick(child<QToolButton>(&window, "nbgStatistics"), Qt::LeftButton);
            QTest::mouseClick(child<QToolButton>(&window, "nbgCollections"), Qt::LeftButton);
            QTRY_VERIFY(window.FfrmVorelCollection && window.FfrmVorelStatistics);

            bool walked = false;
            QTimer::singleShot(0, &window, [this, &window, &walked] {
                auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                QVERIFY(dialog && dialog->objectName() == QStringLiteral("frmVorelSettings"));
                auto *list = child<QComboBox>(dialog, "cbAplicationLanguage");
                for (const LanguageTexts &texts : Languages()) {
                    chooseLanguage(list, texts.language);
                    QTest::mouseClick(child<QPushButton>(dialog, "btnApply"), Qt::LeftButton);
                    checkTexts(window, *dialog, texts);
                    if (QTest::currentTestFailed()) {
                        dialog->reject();
                        return;
                    }
                }
                QTest::mouseClick(child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
                walked = true;
            });
            QTest::mouseClick(quickAccessButton(window, "acnSettings"), Qt::LeftButton);
            QVERIFY(walked);
            const LanguageTexts &chinese = Languages().last();
            QCOMPARE(child<QAction>(&window, "acnSettings")->text(), chinese.settings);
            QCOMPARE(askAndAnswerNo(), QStringList({chinese.yes, chinese.no}));
            // OK reloads the status tree (its own rows are program texts, its statuses the user's)
            const QAbstractItemModel *statuses = child<QTreeView>(&window, "dbgViewByStatus")->model();
            QTRY_COMPARE(statuses->index(0, 0).data().toString(), ResString(rsSystem));
            // and the quick filter's parameter names, whose chosen fields stay.
            QVERIFY(child<QComboBox>(&window, "cbParFilter1")->findText(ResString(rsDescription)) >= 0);
            CollectionFilterPanel read;
            child<QuickFilterPanel>(&window, "panFilter")->ReadPanel(read);
            QCOMPARE(read.parameters[0].field, QStringLiteral("Country"));
            window.FormDestroy();
        }

        // A restart: settings read again from the same user folder.
        FRun.Tarnel->siLangDispatcher.setActiveLanguage(SilTranslator::EnglishLanguage);
        SampleDatabaseRun::ResetSettings();
        TfrmVorelMain window(ProgramMainWindowHooks(*FRun.Vorelon, *FRun.List));
        window.show();
        QCOMPARE(FRun.Tarnel->siLangDispatcher.activeLanguage(), 12);
        QCOMPARE(Settings.ApplicationLanguage, 12);
        QTRY_COMPARE(child<QAction>(&window, "acnSettings")->text(), Languages().last().settings);
        window.FormDestroy();
    }
};

QTEST_MAIN(TestLanguageSwitch)
#include "tst_languageswitch.moc"
