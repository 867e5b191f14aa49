// The main window of a first run on a common desktop screen (1600 x 1000):
// it opens at its default size and keeps it once the Collections page with
// its panes is shown, in English and in German.
#include "SampleDatabaseRun.h"
#include "app/ui/FormVorelMain.h"
#include "app/ui/MainWindowHooks.h"
#include "framework/ui/ApplicationLiveTexts.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QToolButton>

class TestDefaultWindowSize : public QObject {
    Q_OBJECT

    SampleDatabaseRun FRun;

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::primaryScreen()->size(), QSize(1600, 1000));
        QStringList prompts;
        QVERIFY2(!FRun.Open(prompts).isEmpty(), qPrintable(prompts.join(u'\n')));
        InstallLiveTexts();
    }

    void collectionsPageFitsTheDefaultWindow_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("english") << 1;
        QTest::newRow("german") << 10;
    }

    void collectionsPageFitsTheDefaultWindow()
    {
        QFETCH(int, language);
        SampleDatabaseRun::ResetSettings();
        Settings.ShowStartingTips = false;
        Settings.ApplicationLanguage = language;
        FRun.Tarnel->siLangDispatcher.setActiveLanguage(language);
        TfrmVorelMain window(ProgramMainWindowHooks(*FRun.Vorelon, *FRun.List));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.size(), QSize(1200, 770));
        QTest::mouseClick(window.findChild<QToolButton *>(QStringLiteral("nbgCollections")), Qt::LeftButton);
        QTRY_VERIFY(window.FfrmVorelCollection && window.FfrmVorelCollection->isVisible());
        QTest::qWait(100);
        QCOMPARE(window.size(), QSize(1200, 770));
        // Nothing on the page is squeezed below what it needs.
        const QWidget *page = window.FfrmVorelCollection;
        QVERIFY2(page->minimumSizeHint().height() <= page->height(),
                 qPrintable(QStringLiteral("%1 > %2").arg(page->minimumSizeHint().height()).arg(page->height())));
        window.FormDestroy();
        Settings.ApplicationLanguage = SilTranslator::EnglishLanguage;
        FRun.Tarnel->siLangDispatcher.setActiveLanguage(SilTranslator::EnglishLanguage);
    }
};

QTEST_MAIN(TestDefaultWindowSize)
#include "tst_defaultwindowsize.moc"
