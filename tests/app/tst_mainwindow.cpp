#include "app/ProgramIdentity.h"
#include "app/ProgramStart.h"
#include "app/ui/FormVorelDlgStartApplication.h"
#include "app/ui/FormVorelMain.h"
#include "app/ui/NavigationBar.h"
#include "app/ui/RibbonBar.h"
#include "app/ui/WindowRaise.h"
#include "database/DataModuleVorelon.h"
#include "database/FDConnection.h"
#include "database/VorelDataBaseManagment.h"
#include "framework/DataModuleTarnel.h"
#include "framework/IniFile.h"
#include "framework/TarnSettings.h"
#include "support/RecordingPrompt.h"
#include "support/TestPaths.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

namespace {

// A module form that records what the main window asks of it.
class FakeModuleForm : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QWidget *FNavBarControl MEMBER FNavBarControl)
public:
    FakeModuleForm()
    {
        FNavBarControl = new QWidget(this);
        FNavBarControl->setProperty("Tag", 1);
    }
    Q_INVOKABLE void FormActivate(bool force) { calls << (force ? "activate forced" : "activate"); }
    Q_INVOKABLE void MngGridEvents(bool on) { calls << (on ? "grids on" : "grids off"); }
    Q_INVOKABLE void AttachStatusViews(bool on) { calls << (on ? "views on" : "views off"); }

    QWidget *FNavBarControl = nullptr;
    QStringList calls;
};

// Section and key pairs of Database.ini, as Python's configparser reads them.
QStringList readWithConfigParser(const QString &path)
{
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import configparser,sys\n"
                                 "c=configparser.RawConfigParser()\n"
                                 "c.read(sys.argv[1],encoding='utf-8')\n"
                                 "[print(s+'|'+c[s]['DatabaseName']) for s in c.sections()]"),
                  path});
    python.waitForFinished();
    return QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}

class TestMainWindow : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TDMTarnel> FTarnel;
    std::unique_ptr<TDMVorelon> FVorelon;
    QString FFirst;
    QString FSecond;

    QString createDatabase(const QString &folder, const QString &name)
    {
        RecordingPrompt prompt;
        const QString path = TestPaths::freshFolder(folder) + QLatin1Char('/') + name;
        if (!CreateDatabaseFile(path, false, FVorelon->FDConnection2, &FVorelon->FDConnection1)) {
            qWarning() << prompt.shown;
            return {};
        }
        return path;
    }

    void resetSettings()
    {
        Settings = TSettings();
        SeedIdentityValues(Settings);
        SetUserFilePaths(Settings);
        Settings.IniDatabaseUserSettings = Settings.UserStuffPath + QStringLiteral("Database.ini");
    }

    TfrmVorelMain::THooks fakeModules(FakeModuleForm **collection)
    {
        TfrmVorelMain::THooks hooks;
        hooks.CreateModuleForm = [collection](int group) -> QWidget * {
            if (group != TfrmVorelMain::nbgCollections)
                return nullptr;
            *collection = new FakeModuleForm;
            return *collection;
        };
        return hooks;
    }

private slots:
    void initTestCase()
    {
        FTarnel = std::make_unique<TDMTarnel>(QString());
        FVorelon = std::make_unique<TDMVorelon>();
        resetSettings();
        FFirst = createDatabase(QStringLiteral("first"), QStringLiteral("First.fdb"));
        FSecond = createDatabase(QStringLiteral("second"), QStringLiteral("O'Brien stamps.fdb"));
        QVERIFY(!FFirst.isEmpty() && !FSecond.isEmpty());
    }

    void init()
    {
        resetSettings();
        QFile::remove(Settings.UserStuffPath + QStringLiteral("General.ini"));
        QFile::remove(Settings.IniDatabaseUserSettings);
        AddDatabaseToList(FFirst, true);
        AddDatabaseToList(FSecond, false);
        RecordingPrompt prompt;
        QVERIFY(FVorelon->SetConnection(FFirst));
    }

    // Each module is created once and lives in its own hidden-tab page; the
    // ribbon shows the active module's tab beside the Data tab.
    void modulesOpenOnceEach()
    {
        FakeModuleForm *collection = nullptr;
        TfrmVorelMain window(fakeModules(&collection));
        window.show();
        QCOMPARE(window.NavBar->ActiveGroup(), int(TfrmVorelMain::nbgCollections)); // START_MODULE default
        QVERIFY(collection);
        QCOMPARE(window.FfrmVorelCollection, collection);

        window.NavBar->SetActiveGroup(TfrmVorelMain::nbgHome);
        window.NavBar->SetActiveGroup(TfrmVorelMain::nbgCollections);
        window.acnModuleCollection->trigger();
        window.NavBar->SetActiveGroup(TfrmVorelMain::nbgStatistics);
        window.NavBar->SetActiveGroup(TfrmVorelMain::nbgCollections);
        QCOMPARE(window.pcForms->count(), 3);
        QCOMPARE(window.FfrmVorelCollection, collection);
        QVERIFY(window.FfrmVorelHome && window.FfrmVorelStatistics);
        QCOMPARE(window.pcForms->currentWidget(), collection->parentWidget());
        QCOMPARE(collection->FNavBarControl->parentWidget(), window.NavBar->GroupControl(1));
        QVERIFY(collection->calls.count(QStringLiteral("activate")) >= 3);

        QVERIFY(window.Ribbon->IsTabVisible(window.rtModulCollections));
        QVERIFY(!window.Ribbon->IsTabVisible(window.rtModulHome));
        QVERIFY(window.Ribbon->IsTabVisible(window.rtData));
        QVERIFY(window.btnFindAndReplace->isEnabled());
        window.NavBar->SetActiveGroup(TfrmVorelMain::nbgStatistics);
        QCOMPARE(window.Ribbon->ActiveTab(), window.rtModulStatistics);
        QVERIFY(!window.btnFindAndReplace->isEnabled());
        QVERIFY(!collection->FNavBarControl->isVisible());
    }

    // Switching through either list opens the other file, updates the
    // captions, and leaves Database.ini with each file listed once.
    void switchingDatabasesThroughTheLists()
    {
        RecordingPrompt prompt;
        TfrmVorelMain window;
        window.show();
        QCOMPARE(window.cbDatabaseList->count(), 2);
        QCOMPARE(window.labAboutDatabaseName->text(), QStringLiteral("First.fdb"));
        const QString firstId = FVorelon->FDatabaseID;

        window.cbDatabaseList->setCurrentIndex(1);
        emit window.cbDatabaseList->activated(1);
        QCOMPARE(FVorelon->FDatabaseName, QStringLiteral("O'Brien stamps.fdb"));
        QCOMPARE(window.labAboutDatabaseName->text(), QStringLiteral("O'Brien stamps.fdb"));
        QCOMPARE(window.labAboutDatabasePath->text(), QFileInfo(FSecond).absolutePath() + QLatin1Char('/'));
        QVERIFY(window.labRibbonDatabaseID->text().endsWith(FVorelon->FDatabaseID));
        QVERIFY(FVorelon->FDatabaseID != firstId);
        QCOMPARE(window.cbDatabaseListBottom->currentData().toString(), FSecond); // the open one comes first
        QCOMPARE(window.cbDatabaseList->toolTip(), window.cbDatabaseList->currentText());

        window.cbDatabaseListBottom->setCurrentIndex(1);
        emit window.cbDatabaseListBottom->activated(1);
        QCOMPARE(FVorelon->FDatabaseName, QStringLiteral("First.fdb"));
        QStringList sections = readWithConfigParser(Settings.IniDatabaseUserSettings);
        sections.sort();
        QCOMPARE(sections, QStringList({QStringLiteral("Database1|") + FFirst, QStringLiteral("Database2|") + FSecond,
                                        QStringLiteral("DatabaseMain|") + FFirst}));
        QVERIFY2(prompt.shown.isEmpty(), qPrintable(prompt.shown.join(QLatin1Char('\n'))));
    }

    void noSwitchWhileDownloading()
    {
        RecordingPrompt prompt;
        TfrmVorelMain window;
        window.show();
        QTest::qWait(10); // the start-up timer sets the list's hint
        window.panVAPIProgress->show();
        window.cbDatabaseListBottom->setCurrentIndex(1);
        emit window.cbDatabaseListBottom->activated(1);
        QCOMPARE(prompt.shown,
                 QStringList(QStringLiteral("warning: You cannot manage the database while downloading stamp information.")));
        QCOMPARE(FVorelon->FDatabaseName, QStringLiteral("First.fdb"));
        QCOMPARE(window.cbDatabaseListBottom->currentData().toString(), FFirst);
    }

    void pendingSynchronisationIndicator()
    {
        TFDConnection &db = FVorelon->FDConnection1;
        db.ExecSQL(QStringLiteral("INSERT INTO VRL_COLLECTION (ID, NAME, SYNC) VALUES (900, 'Penny Black', 0)"));
        db.ExecSQL(QStringLiteral("INSERT INTO VRL_IMAGE (ID, COL_ID, POS, SYNC) VALUES (900, 900, 1, 1)"));
        TfrmVorelMain window;
        FVorelon->FSynchroActive = true;
        FVorelon->FSynchroParExportAddImages = false;
        QVERIFY(!window.GetSynchroStatus()); // a changed extra picture alone, not synchronised
        FVorelon->FSynchroParExportAddImages = true;
        QVERIFY(window.GetSynchroStatus());

        db.ExecSQL(QStringLiteral("UPDATE VRL_COLLECTION SET SYNC = 1 WHERE ID = 900"));
        Settings.SynchroDisableNotifications = true;
        QVERIFY(!window.GetSynchroStatus());
        window.SetSynchroButton(true);
        QVERIFY(!window.btnCollectionSynchro->isChecked());
        QVERIFY(!window.FSynchroNeeded);

        Settings.SynchroDisableNotifications = false;
        window.SetSynchroButton(window.GetSynchroStatus());
        QVERIFY(window.btnCollectionSynchro->isChecked());
        QVERIFY(window.FSynchroNeeded);
        FVorelon->FSynchroActive = false;
        window.SetSynchroButton(true);
        QVERIFY(!window.btnCollectionSynchro->isChecked());
    }

    // Saying No to the close leaves the program as it was: the grids that
    // were let go for the close are attached again.
    void declinedCloseKeepsEverything()
    {
        RecordingPrompt prompt;
        Settings.ConformationCloseApplication = true;
        FakeModuleForm *collection = nullptr;
        TfrmVorelMain window(fakeModules(&collection));
        Settings.ConformationCloseApplication = true; // the load reset it to the default
        window.show();
        collection->calls.clear();

        prompt.yesNoAnswer = false;
        QVERIFY(!window.close());
        QVERIFY(window.isVisible());
        QCOMPARE(collection->calls, QStringList({"grids off", "views off", "views on", "grids on"}));
        QCOMPARE(prompt.shown.last(), QStringLiteral("yesno: Are you sure that you want to close Vorelia 2023?"));

        prompt.yesNoAnswer = true;
        QVERIFY(window.close());
    }

    // The settings are written with the window's frame position and client
    // size, the same values the next start places the window by.
    void destroySavesThePlacement()
    {
        {
            TfrmVorelMain window;
            window.show();
            window.setWindowState(Qt::WindowNoState);
            window.resize(700, 450);
            window.move(30, 40);
            window.NavBar->SetActiveGroup(TfrmVorelMain::nbgStatistics);
            window.FormDestroy();
            const IniFile ini(Settings.IniGeneralUserSettings);
            QCOMPARE(ini.ReadInteger(QStringLiteral("Main"), QStringLiteral("APP_POSITION_WIDTH"), 0),
                     window.size().width());
            QCOMPARE(ini.ReadInteger(QStringLiteral("Main"), QStringLiteral("APP_POSITION_HEIGHT"), 0),
                     window.size().height());
            QCOMPARE(ini.ReadInteger(QStringLiteral("Main"), QStringLiteral("APP_POSITION_LEFT"), -1),
                     window.pos().x());
            QCOMPARE(ini.ReadInteger(QStringLiteral("Main"), QStringLiteral("START_MODULE"), 0), 2);
        }
        resetSettings();
        TfrmVorelMain again;
        again.show();
        QCOMPARE(again.NavBar->ActiveGroup(), int(TfrmVorelMain::nbgStatistics));
    }

    // A listed file that exists but is no database: the error is shown and the
    // main window starts without a database instead of asking for one.
    void unreadableDatabaseStartsWithoutOne()
    {
        const QString junk = TestPaths::freshFolder(QStringLiteral("junk")) + QStringLiteral("/Broken.fdb");
        QFile file(junk);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(40000, '\x5a'));
        file.close();
        IniFile ini(Settings.IniDatabaseUserSettings);
        ini.WriteString(QStringLiteral("DatabaseMain"), QStringLiteral("DatabaseName"), junk);
        QVERIFY(ini.UpdateFile());

        RecordingPrompt prompt;
        FVorelon->FDConnection1.Close();
        FVorelon->FDConnection2.Close();
        const bool connected = FVorelon->SetConnection(QString());
        QVERIFY(!AskForDatabaseAtStart(connected, FVorelon->LastConnectOutcome()));
        QVERIFY(prompt.shown.value(0).startsWith(QStringLiteral("error: Error at Opening Database.")));
        TfrmVorelMain window;
        window.show();
        QCOMPARE(window.labRibbonDatabaseID->text(), QStringLiteral("Database ID:"));
        QVERIFY(window.labAboutDatabaseName->text().isEmpty());

        QVERIFY(AskForDatabaseAtStart(false, TConnectOutcome::NoDatabaseNamed));
        QVERIFY(AskForDatabaseAtStart(false, TConnectOutcome::FileMissing));
    }

    // A second start brings forward the splash window while it shows, else the
    // main window, restored from the task bar.
    void windowToRaise()
    {
        TfrmVorelMain window;
        window.showMinimized();
        QCOMPARE(ProgramWindowToRaise(), &window);
        BringWindowForward(&window);
        QVERIFY(!window.isMinimized());
        {
            TfrmVorelDlgStartApplication splash;
            splash.show();
            QCOMPARE(ProgramWindowToRaise(), &splash);
        }
        QCOMPARE(ProgramWindowToRaise(), &window);
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
