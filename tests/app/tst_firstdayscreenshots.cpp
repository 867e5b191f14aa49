// Pictures of what a new collector sees first, in English and German, at
// 1600 x 1000 and at the default window size: the main window on the
// Collections page with its right pane, and the backup and restore dialogs.
// Runs only when VORELIA_SCREENSHOT_DIR names the folder to write them to;
// offscreen, or on a private X server with a window manager when
// VORELIA_SCREENSHOT_XVFB is set.
#include "SampleDatabaseRun.h"
#include "app/ui/FormVorelMain.h"
#include "app/ui/MainWindowHooks.h"
#include "database/DatabaseMaintenance.h"
#include "database/ui/FormVorelDatabaseBackupRestore.h"
#include "framework/ui/ApplicationLiveTexts.h"
#include "support/WindowManagerDisplay.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QToolButton>

class TestFirstDayScreenshots : public QObject {
    Q_OBJECT

    QString FShots;
    SampleDatabaseRun FRun;

    void save(QWidget &widget, const QString &name)
    {
        const QString platform = QGuiApplication::platformName();
        QVERIFY(widget.grab().save(QDir(FShots).filePath(name + QLatin1Char('-') + platform + QStringLiteral(".png"))));
    }

private slots:
    void initTestCase()
    {
        FShots = qEnvironmentVariable("VORELIA_SCREENSHOT_DIR");
        if (FShots.isEmpty())
            QSKIP("VORELIA_SCREENSHOT_DIR is not set");
        QStringList prompts;
        QVERIFY2(!FRun.Open(prompts).isEmpty(), qPrintable(prompts.join(u'\n')));
        InstallLiveTexts();
        Settings.ShowStartingTips = false;
    }

    void mainWindowAndBackupDialogs_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QSize>("size"); // empty: the default window
        for (const auto &[name, language] : {std::pair{"english", 1}, std::pair{"german", 10}}) {
            QTest::addRow("%s-1600x1000", name) << language << QSize(1600, 1000);
            QTest::addRow("%s-default", name) << language << QSize();
        }
    }

    void mainWindowAndBackupDialogs()
    {
        QFETCH(int, language);
        QFETCH(QSize, size);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        Settings.ApplicationLanguage = language;
        FRun.Tarnel->siLangDispatcher.setActiveLanguage(language);
        TfrmVorelMain window(ProgramMainWindowHooks(*FRun.Vorelon, *FRun.List));
        if (size.isValid())
            window.resize(size);
        else if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            window.resize(1200, 770); // the offscreen screen is too small for the default
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(window.findChild<QToolButton *>(QStringLiteral("nbgCollections")), Qt::LeftButton);
        QTRY_VERIFY(window.FfrmVorelCollection && window.FfrmVorelCollection->isVisible());
        QTest::qWait(1500); // the browser fills its pictures after it is shown
        save(window, QStringLiteral("main-window-") + tag);

        TDatabaseMaintenance maintenance(*FRun.Vorelon);
        for (int type : {1, 2}) {
            TfrmVorelDatabaseBackupRestore dialog(*FRun.Vorelon, maintenance, &window);
            dialog.FFormType = type;
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            QTest::qWait(200);
            save(dialog, (type == 1 ? QStringLiteral("backup-") : QStringLiteral("restore-")) + tag);
        }
        window.FormDestroy();
        Settings.ApplicationLanguage = SilTranslator::EnglishLanguage;
        FRun.Tarnel->siLangDispatcher.setActiveLanguage(SilTranslator::EnglishLanguage);
    }
};

int main(int argc, char **argv)
{
    WindowManagerDisplay display(1600, 1000);
    if (!qEnvironmentVariableIsEmpty("VORELIA_SCREENSHOT_XVFB") && !qEnvironmentVariableIsEmpty("VORELIA_SCREENSHOT_DIR")) {
        const QString missing = display.Start();
        if (!missing.isEmpty()) {
            fprintf(stderr, "%s\n", qPrintable(missing));
            return 1;
        }
    }
    QApplication app(argc, argv);
    TestFirstDayScreenshots test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_firstdayscreenshots.moc"
