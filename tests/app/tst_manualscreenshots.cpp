// The manual's pictures that no other test makes: the main window with the
// Home page, the settings dialog and "Manage Database", on the sample records.
// Runs only when VORELIA_SCREENSHOT_DIR names the folder to write them to.
#include "app/ProgramIdentity.h"
#include "app/ui/FormVorelMain.h"
#include "app/ui/MainWindowHooks.h"
#include "database/DataModuleVorelList.h"
#include "database/DataModuleVorelTemp.h"
#include "database/DataModuleVorelon.h"
#include "database/KnownDatabases.h"
#include "database/VorelDataBaseManagment.h"
#include "framework/DataModuleTarnel.h"
#include "framework/TarnSettings.h"
#include "support/RecordingPrompt.h"
#include "support/TestPaths.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTest>
#include <QTimer>

#include <memory>

class TestManualScreenshots : public QObject {
    Q_OBJECT

    QString FShots;
    std::unique_ptr<TDMTarnel> FTarnel;
    std::unique_ptr<TDMVorelon> FVorelon;
    std::unique_ptr<TDMVorelList> FList;
    std::unique_ptr<TDMVorelTemp> FTemp;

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
        FTarnel = std::make_unique<TDMTarnel>(QString());
        FVorelon = std::make_unique<TDMVorelon>();
        FList = std::make_unique<TDMVorelList>(*FVorelon);
        FTemp = std::make_unique<TDMVorelTemp>();
        Settings = TSettings();
        SeedIdentityValues(Settings);
        SetUserFilePaths(Settings);
        Settings.IniDatabaseUserSettings = Settings.UserStuffPath + QStringLiteral("Database.ini");
        Settings.StartHomeModule = true;
        Settings.ShowStartingTips = false;
        RecordingPrompt prompt;
        const QString path = TestPaths::freshFolder(QStringLiteral("db")) + QStringLiteral("/Vorelia.fdb");
        QVERIFY2(CreateDatabaseFile(path, true, FVorelon->FDConnection2, &FVorelon->FDConnection1),
                 qPrintable(prompt.shown.join(u'\n')));
        AddDatabaseToList(path, true);
    }

    void mainWindowSettingsAndManageDatabase()
    {
        TfrmVorelMain window(ProgramMainWindowHooks(*FVorelon, *FList));
        window.resize(1280, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(window.FfrmVorelHome && window.FfrmVorelHome->isVisible());
        QTest::qWait(1500); // the Home page reads its newest records after it is shown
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
