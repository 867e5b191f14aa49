// The browser's synchronisation actions and the main window's button: what
// each entry opens and does afterwards, and a run opened from the program
// through the fake cloud.
#include "SyncPairFixture.h"
#include "app/ProgramIdentity.h"
#include "app/ui/FormVorelMain.h"
#include "app/ui/MainWindowHooks.h"
#include "app/ui/SynchroActions.h"
#include "cloudsync/ui/FormVorelSynchroDataWithCloud.h"
#include "cloudsync/ui/FormVorelSynchroDataWithCloudTroubleshoot.h"
#include "collection/ui/FormVorelCollection.h"
#include "database/DataModuleVorelList.h"
#include "framework/DataModuleTarnel.h"
#include "framework/IniFile.h"
#include "support/FailOnWarning.h"
#include "support/RecordingPrompt.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {

// Runs answer on the next modal dialog once it is shown.
void onNextDialog(const std::function<void(QDialog *)> &answer)
{
    // The zero-delay timer cannot fire until an event loop runs, and the first one to run is the
    // loop the modal dialog starts. So this has to be called before the step that opens the
    // dialog, not after it.
    QTimer::singleShot(0, [answer] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // QVERIFY returns from this lambda only, and the test function that armed it carries on.
        // Callers therefore set a flag at the end of their answer and check it afterwards.
        QVERIFY(dialog);
        answer(dialog);
    });
}

// Chooses an entry of the button's drop-down with the mouse; beforeClick
// runs once the menu is open.
void chooseFromMenu(QToolButton *button, const QString &actionName, const std::function<void()> &beforeClick = {})
{
    // showMenu() does not return until the menu has closed, so the click has to be queued before
    // the call. With the button as context object the timer is dropped if the button is destroyed
    // first.
    QTimer::singleShot(0, button, [button, actionName, beforeClick] {
        // A dialog that the entry opens must be awaited from here. If onNextDialog were armed
        // before showMenu(), its timer would fire in the menu's own loop, when no modal dialog is
        // up yet, and its check would fail.
        if (beforeClick)
            beforeClick();
        QMenu *menu = button->menu();
        // The name has to belong to an entry of the menu: without a match nothing is clicked, and
        // the open menu keeps showMenu() waiting.
        for (QAction *action : menu->actions())
            if (action->objectName() == actionName)
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    });
    button->showMenu();
}

QString currentPage(QDialog *dialog)
{
    // Takes the first stacked widget found below the dialog. The pages are told apart by object
    // name, such as "tsDatabase" before the run and "tsResult" after it.
    return dialog->findChild<QStackedWidget *>()->currentWidget()->objectName();
}

}

class TestSynchroActions : public QObject {
    Q_OBJECT

    FakeCloudApi FCloud;

private slots:
    // One fake cloud is started for the whole class; runFromTheProgram points both the pair and
    // the program's settings at it.
    void initTestCase() { QVERIFY(FCloud.start()); }
    void init() { failOnAnyWarning(); }

    void entries_data()
    {
        QTest::addColumn<QString>("entry"); // empty: a click on the button itself
        QTest::addColumn<bool>("changed");
        // The names of the steps in the order they were called, joined by blanks, so a wrong order
        // fails just as a missing step does.
        QTest::addColumn<QString>("expected");
        QTest::newRow("button, data changed") << QString() << true << "hide run reload indicator";
        QTest::newRow("button, nothing changed") << QString() << false << "hide run indicator";
        QTest::newRow("Synchronization") << "acnSynchroTemp" << true << "hide run reload indicator";
        QTest::newRow("settings") << "acnSynchroSettings" << true << "hide settings";
        QTest::newRow("manage") << "acnSynchroManage" << true << "hide manage";
        QTest::newRow("troubleshooting") << "acnSynchroTroubleshoot" << true << "hide troubleshoot";
    }

    // Every entry first moves a download dialog aside; only a run that
    // changed data reloads, every run sets the indicator, the others do
    // nothing afterwards.
    void entries()
    {
        QFETCH(QString, entry);
        QFETCH(bool, changed);
        QFETCH(QString, expected);
        QWidget browser;
        QToolButton button;
        // The button is the menu's parent and deletes it when the test function ends.
        button.setMenu(new QMenu(&button));
        QStringList log;
        TSynchroActionSteps steps;
        steps.HideDownloadDialog = [&log] { log << QStringLiteral("hide"); };
        // Stands in for the run and for the settings entry, which share this step and differ only
        // in settingsMode.
        steps.Synchronize = [&log, changed, &browser](QWidget *parent, bool settingsMode) {
            log << (settingsMode ? QStringLiteral("settings") : QStringLiteral("run"));
            // A parent other than the browser makes this false, so "reload" would be missing from
            // the log and the rows that expect it would fail.
            return parent == &browser && changed;
        };
        steps.Manage = [&log](QWidget *) { log << QStringLiteral("manage"); };
        steps.Troubleshoot = [&log](QWidget *) { log << QStringLiteral("troubleshoot"); };
        steps.ReloadAfterRun = [&log] { log << QStringLiteral("reload"); };
        steps.UpdateIndicator = [&log] { log << QStringLiteral("indicator"); };
        CreateSynchroActions(&browser, &button, steps);
        QVERIFY(button.isEnabled());
        button.show();
        // With an empty entry the button's face is clicked, which has to do the same as the
        // "acnSynchroTemp" entry.
        if (entry.isEmpty())
            QTest::mouseClick(&button, Qt::LeftButton);
        else
            chooseFromMenu(&button, entry);
        QCOMPARE(log.join(QLatin1Char(' ')), expected);
        // The action must be a child of the browser, as findChild searches only below it.
        QVERIFY(browser.findChild<QAction *>(QStringLiteral("acnSynchro")));
    }

    // From the program: the button shows A's pending change, a click opens
    // the run, which brings B's record; the browser reloads and the button
    // no longer shows a pending run. "Troubleshooting" opens its dialog on
    // the settings' port.
    void runFromTheProgram()
    {
        SyncPair pair(FCloud);
        pair.B.sql("INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, SYNC) VALUES (10, 'R-B', 'From B', 1);\n");
        // B's run uploads R-B, which gives A's run below exactly one record to bring in.
        pair.B.run();
        // A file of B's that cannot be read: refused, and the result's heading says so.
        const QString refused = QStringLiteral("20990101000000 B.vr_sync_1");
        // Put straight into B's cloud folder, past B's own export. The stamp in the name lies in
        // 2099, later than the file B has just uploaded.
        FCloud.control({{"op", "put"}, {"path", OwnCloudFolder(pair.B.Guid, pair.B.Path) + "/" + refused},
                        {"text", "not a change file"}});
        pair.A.sql("INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, SYNC) VALUES (20, 'R-A', 'From A', 1);\n");

        TDMTarnel tarnel(QCoreApplication::applicationDirPath() + QStringLiteral("/vorelia.sil"));
        // Settings is global, so it is reset to defaults before the identity values and the paths
        // are filled in; the ini file's path is read from it just below.
        Settings = TSettings();
        SeedIdentityValues(Settings);
        QVERIFY(SetUserFilePaths(Settings));
        // The in-memory store has to be installed before the token is written, so that A's refresh
        // token goes there.
        InstallSecretStore(std::make_unique<MemorySecretStore>());
        ProgramSecretStore().WriteSecret(QLatin1String(CloudRefreshTokenKey), pair.A.Tokens->RefreshToken());
        {
            // Starts from no file, so keys left by an earlier run cannot reach the program. The
            // block ends the IniFile before the main window is created.
            QFile::remove(Settings.IniGeneralUserSettings);
            IniFile ini(Settings.IniGeneralUserSettings);
            const QString main = QStringLiteral("Main");
            ini.WriteString(main, QStringLiteral("SYNCHRO_CLOUD_RPC_URL"), FCloud.rpcUrl());
            ini.WriteString(main, QStringLiteral("SYNCHRO_CLOUD_TOKEN_URL"), FCloud.rpcUrl());
            ini.WriteString(main, QStringLiteral("SYNCHRO_CLOUD_CONTENT_URL"), FCloud.contentUrl());
            ini.WriteString(main, QStringLiteral("SYNCHRO_CLOUD_AUTHORIZE_URL"), FCloud.authUrl());
            ini.WriteString(main, QStringLiteral("SYNCHRO_CLOUD_APP_KEY"), QStringLiteral("vorelia0test0id"));
            ini.WriteBool(main, QStringLiteral("SYNCHRO_DONT_SHOW_MANUAL"), true);
            ini.WriteString(main, QStringLiteral("SYNCHRO_TEMP_FOLDER"), TestPaths::freshFolder(QStringLiteral("main-temp")));
            // Deliberately not 8881, the port the troubleshooting dialog is expected to show
            // further down.
            ini.WriteInteger(main, QStringLiteral("SYNCHRO_DROPBOX_REDIRECT_PORT"), 8999);
            QVERIFY(ini.UpdateFile());
        }
        {
            // Declared first in the block, so it outlives the data modules and the window and
            // records prompts from all of them; the list must still be empty at the end.
            RecordingPrompt prompt;
            TDMVorelon vorelon;
            QVERIFY(vorelon.SetConnection(pair.A.Path));
            vorelon.FSynchroActive = true;
            TDMVorelList lists(vorelon);
            TDMVorelTemp temp;
            {
                // The inner block destroys the window before the two connections are closed.
                TfrmVorelMain window(ProgramMainWindowHooks(vorelon, lists));
                Settings.SynchroDropBoxToken = pair.A.Tokens->AccessToken();
                window.show();
                // The browser is not expected to exist as soon as show() returns; QTRY_VERIFY
                // keeps processing events until the pointer is set or its time is up.
                QTRY_VERIFY(window.FfrmVorelCollection);
                auto *browser = dynamic_cast<TfrmVorelCollection *>(window.FfrmVorelCollection);
                QVERIFY(browser);
                auto *button = window.findChild<QToolButton *>(QStringLiteral("btnCollectionSynchro"));
                QVERIFY(button->isEnabled());
                // Checked means that a change is pending, here A's record R-A.
                QTRY_VERIFY(button->isChecked());
                QTRY_VERIFY(browser->tabCollectionList.Active());

                bool ran = false;
                // Armed before the click, because the click does not return until the dialog has
                // closed.
                onNextDialog([&ran, &refused](QDialog *dialog) {
                    QVERIFY(qobject_cast<TfrmVorelSynchroDataWithCloud *>(dialog));
                    QTRY_COMPARE(currentPage(dialog), QStringLiteral("tsDatabase"));
                    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnSynchronize")),
                                      Qt::LeftButton);
                    // The run goes on while QTRY_COMPARE processes events, so the result page is
                    // waited for instead of being compared once.
                    QTRY_COMPARE(currentPage(dialog), QStringLiteral("tsResult"));
                    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("labResultImportNew"))->text(),
                             QStringLiteral("1 Records inserted"));
                    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("labResult"))->text(),
                             QStringLiteral("Synchronization finished, but not everything was synchronized: see "
                                            "the lines below"));
                    QVERIFY(dialog->findChild<QLabel *>(QStringLiteral("labResultProblems"))->text().contains(refused));
                    // Closing the dialog lets the mouse click on the toolbar button return.
                    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnCancel")), Qt::LeftButton);
                    ran = true;
                });
                QTest::mouseClick(button, Qt::LeftButton);
                // Still false if no dialog came up or if a check inside the answer ended it early.
                QVERIFY(ran);
                QVERIFY(!button->isChecked());
                // Looks in the browser's own data set, not in the file: R-B is found there only if
                // the browser has reloaded after the run.
                QVERIFY(browser->tabCollectionList.Locate(QStringLiteral("NAME"), {QStringLiteral("From B")}));

                bool troubleshot = false;
                chooseFromMenu(button, QStringLiteral("acnSynchroTroubleshoot"), [&troubleshot] {
                    onNextDialog([&troubleshot](QDialog *dialog) {
                        QVERIFY(qobject_cast<TfrmVorelSynchroDataWithCloudTroubleshoot *>(dialog));
                        // The dialog's port is the listener's fixed one, whatever the setting says.
                        QCOMPARE(dialog->findChild<QLineEdit *>(QStringLiteral("dbeRedirectPort"))->text(),
                                 QStringLiteral("8881"));
                        dialog->reject();
                        troubleshot = true;
                    });
                });
                QVERIFY(troubleshot);
            }
            vorelon.FDConnection1.Close();
            vorelon.FDConnection2.Close();
            QVERIFY2(prompt.shown.isEmpty(), qPrintable(prompt.shown.join(QLatin1Char('\n'))));
        }
        // R-A was exported, so its pending mark is gone; R-B came in without one and would not be
        // sent back.
        QCOMPARE(pair.A.rows("SELECT UNIQUE_GUID FROM VRL_COLLECTION WHERE SYNC = 1"), QStringList{});
        QCOMPARE(pair.A.rows("SELECT UNIQUE_GUID FROM VRL_COLLECTION ORDER BY UNIQUE_GUID"),
                 QStringList({"R-A", "R-B"}));
    }
};

// The tests show widgets and need a QApplication, which the guiless main of the other tests here
// does not create.
QTEST_MAIN(TestSynchroActions)
#include "tst_synchroactions.moc"
