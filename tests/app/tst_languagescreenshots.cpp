// Pictures of the main window (Collections page on the sample records) and
// the settings dialog in German, Russian and Chinese, to look at for missing
// glyphs and cut texts. Runs only when VORELIA_SCREENSHOT_DIR names the
// folder to write them to (main-window-german.png goes into the README).
#include "SampleDatabaseRun.h"
#include "app/ui/FormVorelMain.h"
#include "app/ui/MainWindowHooks.h"
#include "framework/ui/ApplicationLiveTexts.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

class TestLanguageScreenshots : public QObject {
    Q_OBJECT

    QString FShots;
    SampleDatabaseRun FRun;

private slots:
    void initTestCase()
    {
        FShots = qEnvironmentVariable("VORELIA_SCREENSHOT_DIR");
        if (FShots.isEmpty())
            QSKIP("VORELIA_SCREENSHOT_DIR is not set");
        QStringList prompts;
        QVERIFY2(!FRun.Open(prompts).isEmpty(), qPrintable(prompts.join(u'\n')));
        InstallLiveTexts(); // as the program does at start
        Settings.ShowStartingTips = false;
    }

    void mainWindowAndSettings_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("german") << 10;
        QTest::newRow("russian") << 14;
        QTest::newRow("chinese") << 12;
    }

    void mainWindowAndSettings()
    {
        QFETCH(int, language);
        const QString name = QString::fromLatin1(QTest::currentDataTag());
        TfrmVorelMain window(ProgramMainWindowHooks(*FRun.Vorelon, *FRun.List));
        window.resize(1280, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(window.findChild<QToolButton *>(QStringLiteral("nbgCollections")), Qt::LeftButton);
        QTRY_VERIFY(window.FfrmVorelCollection && window.FfrmVorelCollection->isVisible());
        Settings.ApplicationLanguage = language; // as the settings dialog leaves it
        FRun.Tarnel->siLangDispatcher.setActiveLanguage(language);
        QTest::qWait(1500); // the browser fills its pictures after it is shown
        QVERIFY(window.grab().save(QDir(FShots).filePath(QStringLiteral("main-window-%1.png").arg(name))));

        bool saved = false;
        QTimer::singleShot(800, this, [&saved, file = QDir(FShots).filePath(QStringLiteral("settings-%1.png").arg(name))] {
            if (QWidget *dialog = QApplication::activeModalWidget()) {
                saved = dialog->grab().save(file);
                dialog->close();
            }
        });
        window.findChild<QAction *>(QStringLiteral("acnSettings"))->trigger();
        QVERIFY(saved);
        Settings.ApplicationLanguage = SilTranslator::EnglishLanguage;
        FRun.Tarnel->siLangDispatcher.setActiveLanguage(SilTranslator::EnglishLanguage);
        window.FormDestroy();
    }
};

QTEST_MAIN(TestLanguageScreenshots)
#include "tst_languagescreenshots.moc"
