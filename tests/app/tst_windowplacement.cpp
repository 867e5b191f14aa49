// Where the main window comes back after a restart, and what its ribbon
// shows maximised, on a real X server with a window manager: the offscreen
// platform has no frames, no maximising and no screen edge. The test starts
// its own server and manager.
#include "SampleDatabaseRun.h"
#include "app/ui/FormVorelMain.h"
#include "app/ui/MainWindowHooks.h"
#include "framework/IniFile.h"
#include "framework/ui/RibbonBar.h"
#include "support/WindowManagerDisplay.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTest>

class TestWindowPlacement : public QObject {
    Q_OBJECT

    SampleDatabaseRun FRun;

    static QRect available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    void writePlacement(bool maximized, int left, int top, int width, int height)
    {
        IniFile ini(Settings.IniGeneralUserSettings);
        const QString main = QStringLiteral("Main");
        ini.WriteBool(main, QStringLiteral("APP_POSITION_MAXIMIZED"), maximized);
        ini.WriteInteger(main, QStringLiteral("APP_POSITION_LEFT"), left);
        ini.WriteInteger(main, QStringLiteral("APP_POSITION_TOP"), top);
        ini.WriteInteger(main, QStringLiteral("APP_POSITION_WIDTH"), width);
        ini.WriteInteger(main, QStringLiteral("APP_POSITION_HEIGHT"), height);
        QVERIFY(ini.UpdateFile());
    }

    // Shows the window and waits until the manager has framed and placed it.
    static void showFramed(TfrmVorelMain &window)
    {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(window.frameGeometry().top() < window.geometry().top());
        QTest::qWait(300);
    }

private slots:
    void initTestCase()
    {
        QStringList prompts;
        QVERIFY2(!FRun.Open(prompts).isEmpty(), qPrintable(prompts.join(u'\n')));
    }

    void init()
    {
        SampleDatabaseRun::ResetSettings();
        Settings.ShowStartingTips = false;
        QFile::remove(Settings.IniGeneralUserSettings);
    }

    // A maximised window is restored maximised, whether the stored place is
    // a maximised frame of another system (8 px beyond the screen) or the one
    // this program saved at the end of a maximised run; taken out of the
    // maximised state it lies on the screen, its title bar within reach.
    void maximisedComesBackMaximised()
    {
        writePlacement(true, -8, -8, 1584, 900);
        for (int run = 0; run < 2; ++run) {
            SampleDatabaseRun::ResetSettings();
            Settings.ShowStartingTips = false;
            TfrmVorelMain window(ProgramMainWindowHooks(*FRun.Vorelon, *FRun.List));
            showFramed(window);
            QVERIFY2(window.isMaximized(), qPrintable(QStringLiteral("run %1").arg(run)));
            QCOMPARE(window.frameGeometry().intersected(available()), available());
            window.FormDestroy();
            if (run == 0)
                continue;
            window.showNormal();
            QTRY_VERIFY(!window.isMaximized());
            // The manager may frame the restored window in more than one step.
            QTRY_VERIFY2_WITH_TIMEOUT(available().contains(window.frameGeometry()),
                                      qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                     .arg(window.frameGeometry().x())
                                                     .arg(window.frameGeometry().y())
                                                     .arg(window.frameGeometry().width())
                                                     .arg(window.frameGeometry().height())),
                                      5000);
        }
    }

    // Maximised on a 1600 px wide screen, every group of the Collection tab
    // shows its buttons: groups give way only when the window is too narrow.
    void wideScreenShowsEveryCollectionGroup()
    {
        writePlacement(true, -1, -1, 1600, 981);
        SampleDatabaseRun::ResetSettings();
        Settings.ShowStartingTips = false;
        Settings.StartModule = TfrmVorelMain::nbgCollections;
        TfrmVorelMain window(ProgramMainWindowHooks(*FRun.Vorelon, *FRun.List));
        showFramed(window);
        QVERIFY(window.isMaximized());
        TRibbonTab *tab = window.findChild<TRibbonBar *>(QStringLiteral("Ribbon"))->ActiveTab();
        QCOMPARE(tab->objectName(), QStringLiteral("rtModulCollections"));
        QCOMPARE(tab->width(), 1600);
        const QList<TRibbonGroup *> groups = tab->findChildren<TRibbonGroup *>();
        QVERIFY(groups.size() >= 10);
        for (const TRibbonGroup *group : groups) {
            QVERIFY2(group->CurrentSize() != TRibbonGroup::Size::Collapsed, qPrintable(group->objectName()));
            QVERIFY2(group->geometry().right() < tab->width(), qPrintable(group->objectName()));
        }
        const QString shots = qEnvironmentVariable("VORELIA_SCREENSHOT_DIR");
        if (!shots.isEmpty()) {
            QTest::qWait(1000); // the pictures of the grid come after the first paint
            QVERIFY(window.grab().save(QDir(shots).filePath(QStringLiteral("main-window-maximised.png"))));
        }
        window.FormDestroy();
    }

    // A stored place that puts the frame off the screen opens on the screen.
    void placeOffTheScreenIsBroughtBack_data()
    {
        QTest::addColumn<QRect>("stored"); // frame left and top, client width and height
        QTest::newRow("title bar above the top") << QRect(100, -300, 1200, 860);
        QTest::newRow("beyond the right edge") << QRect(5000, 100, 1200, 860);
        QTest::newRow("left of the left edge") << QRect(-900, 40, 1200, 860);
    }
    void placeOffTheScreenIsBroughtBack()
    {
        QFETCH(QRect, stored);
        writePlacement(false, stored.left(), stored.top(), stored.width(), stored.height());
        SampleDatabaseRun::ResetSettings();
        Settings.ShowStartingTips = false;
        TfrmVorelMain window(ProgramMainWindowHooks(*FRun.Vorelon, *FRun.List));
        showFramed(window);
        QVERIFY(!window.isMaximized());
        QVERIFY(available().contains(window.frameGeometry()));
    }

    // A normal window comes back with its frame where it was and its client
    // area as large as it was.
    void normalPlaceKeptFromRunToRun()
    {
        {
            TfrmVorelMain window(ProgramMainWindowHooks(*FRun.Vorelon, *FRun.List));
            showFramed(window);
            window.setWindowState(Qt::WindowNoState);
            // Above the Collections page's least height, below the screen's.
            window.resize(1300, 940);
            window.move(120, 20);
            QTRY_COMPARE(window.frameGeometry().topLeft(), QPoint(120, 20));
            QTest::qWait(300);
            window.FormDestroy();
        }
        SampleDatabaseRun::ResetSettings();
        Settings.ShowStartingTips = false;
        TfrmVorelMain again(ProgramMainWindowHooks(*FRun.Vorelon, *FRun.List));
        showFramed(again);
        QCOMPARE(again.frameGeometry().topLeft(), QPoint(120, 20));
        QCOMPARE(again.size(), QSize(1300, 940));
    }
};

int main(int argc, char **argv)
{
    WindowManagerDisplay display(1600, 1000);
    const QString missing = display.Start();
    if (!missing.isEmpty()) {
        fprintf(stderr, "%s\n", qPrintable(missing));
        return 1;
    }
    QApplication app(argc, argv);
    TestWindowPlacement test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowplacement.moc"
