// The manual's pictures that no other test makes: the main window with the
// Home page and with the Collections page, the settings dialog and "Manage
// Database", on the sample records.
// Runs only when VORELIA_SCREENSHOT_DIR names the folder to write them to.
#include "SampleDatabaseRun.h"
#include "app/ui/FormVorelMain.h"
#include "app/ui/MainWindowHooks.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

class TestManualScreenshots : public QObject {
    Q_OBJECT

    QString FShots;
    SampleDatabaseRun FRun;

    // Triggers an action that opens a modal dialog and saves the dialog's picture.
    bool shootDialog(QAction *action, const QString &file)
    {
        bool saved = false;
        QTimer::singleShot(800, this, [&saved, file] {
            if (QWidget *dialog = QApplication::activeModalWidget()) {
                saved = dialog->grab().save(file);
                dialog->close();
            }
        });
        action->trigger();
        return saved;
    }

private slots:
    void initTestCase()
    {
        FShots = qEnvironmentVariable("VORELIA_SCREENSHOT_DIR");
        if (FShots.isEmpty())
            QSKIP("VORELIA_SCREENSHOT_DIR is not set");
        QStringList prompts;
        QVERIFY2(!FRun.Open(prompts).isEmpty(), qPrintable(prompts.join(u'\n')));
        Settings.ShowStartingTips = false;
    }

    void mainWindowSettingsAndManageDatabase()
    {
        TfrmVorelMain window(ProgramMainWindowHooks(*FRun.Vorelon, *FRun.List));
        window.resize(1280, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(window.findChild<QToolButton *>(QStringLiteral("nbgHome")), Qt::LeftButton);
        QTRY_VERIFY(window.FfrmVorelHome && window.FfrmVorelHome->isVisible());
        QTest::qWait(1500); // the Home page reads its newest records after it is shown
        QVERIFY(window.grab().save(QDir(FShots).filePath(QStringLiteral("home.png"))));
        QTest::mouseClick(window.findChild<QToolButton *>(QStringLiteral("nbgCollections")), Qt::LeftButton);
        QTRY_VERIFY(window.FfrmVorelCollection && window.FfrmVorelCollection->isVisible());
        QTest::qWait(1500); // the browser fills its pictures after it is shown
        QVERIFY(window.grab().save(QDir(FShots).filePath(QStringLiteral("main-window.png"))));
        auto *settings = window.findChild<QAction *>(QStringLiteral("acnSettings"));
        QVERIFY(settings);
        QVERIFY(shootDialog(settings, QDir(FShots).filePath(QStringLiteral("settings.png"))));
        auto *manage = window.findChild<QAction *>(QStringLiteral("acnDatabaseManage"));
        QVERIFY(manage && manage->isEnabled());
        QVERIFY(shootDialog(manage, QDir(FShots).filePath(QStringLiteral("manage-database.png"))));
    }
};

QTEST_MAIN(TestManualScreenshots)
#include "tst_manualscreenshots.moc"
