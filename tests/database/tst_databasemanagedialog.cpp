/*
 * Drives the database management dialog and the backup and restore dialog through their own
 * widgets, against real Firebird files. One template database with a small PROBE table is built at
 * the start; before each test it is copied and opened through a new TDMVorelon, which is deleted
 * afterwards. The tests click buttons by object name, then compare the dialog's result flags, the
 * recorded prompts, the files on disk and the text in PROBE. Both connections are closed before
 * isql or gbak works on the file.
 */
#include "database/DataModuleVorelon.h"
#include "database/DatabaseMaintenance.h"
#include "database/KnownDatabases.h"
#include "database/VorelDataBaseManagment.h"
#include "database/ui/FormVorelDatabaseBackupRestore.h"
#include "database/ui/FormVorelDatabaseManage.h"
#include "framework/TarnSettings.h"
#include "support/FailOnWarning.h"
#include "support/FirebirdTestDb.h"
#include "support/RecordingPrompt.h"
#include "support/TestPaths.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

// FTemplate lasts for the whole run, while init replaces FFolder, FDatabase and FDm for each test,
// so no test sees the changes of another.
class TestDatabaseManageDialog : public QObject {
    Q_OBJECT

    QString FTemplate;
    // Folder of the current copy, made fresh by init; the create test also puts its new database
    // here.
    QString FFolder;
    // The file name My.fdb matters: the backup tests expect My.orvbk and My.fbk derived from it.
    QString FDatabase;
    // Owned here: created in init and deleted in cleanup. The dialogs and TDatabaseMaintenance
    // objects are locals of the tests, so they are gone before it is deleted.
    TDMVorelon *FDm = nullptr;

    // PROBE has a single row, so one scalar tells which contents the open database holds, such as
    // "changed" before a restore and "by gbak" after it.
    QString probe() { return FDm->FDConnection1.ExecSQLScalar(QStringLiteral("SELECT TXT FROM PROBE")).toString(); }
    // There is no WHERE because PROBE has one row; the text goes in as a parameter and needs no
    // quoting.
    void setProbe(const QString &text)
    {
        FDm->FDConnection1.ExecSQL(QStringLiteral("UPDATE PROBE SET TXT = ?"), {text});
    }
    // The click is delivered before mouseClick returns, so a caller can check the outcome on its
    // next line. QVERIFY2 leaves only this helper: with a missing button the test is marked as
    // failed, but the caller goes on.
    static void click(QWidget &form, const char *name)
    {
        auto *button = form.findChild<QPushButton *>(QLatin1String(name));
        QVERIFY2(button, name);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // An engine backup made by gbak of the database holding "by gbak".
    QString gbakBackup()
    {
        // isql and gbak open the file themselves, so the program lets go of it first.
        FDm->FDConnection1.Close();
        FDm->FDConnection2.Close();
        FirebirdTestDb::runIsql(FDatabase, QStringLiteral("UPDATE PROBE SET TXT = 'by gbak';"));
        const QString backup = TestPaths::freshFolder(QStringLiteral("gbak")) + QStringLiteral("/tool.fbk");
        QProcess gbak;
        gbak.start(QStringLiteral("gbak"),
                   {QStringLiteral("-b"), FDatabase, backup, QStringLiteral("-user"), QStringLiteral("SYSDBA")});
        // Waits at most 120000 ms, which is two minutes.
        gbak.waitForFinished(120000);
        if (!FDm->SetConnection(FDatabase))
            return {};
        // Alters the open database after the backup was taken, so a later "by gbak" in PROBE can
        // only have come from a restore.
        setProbe(QStringLiteral("changed"));
        // An empty path tells the caller that the backup failed; callers check for it before they
        // use the path.
        return gbak.exitCode() == 0 ? backup : QString();
    }

    // The dialog opens large enough: its texts are not cut, and its path
    // field shows a path of forty characters.
    static void readableAtItsSize(QDialog &dialog)
    {
        // Sizes are final only once the window has been laid out and exposed, so this wait comes
        // before any width is read.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const auto *path = dialog.findChild<QLineEdit *>(QStringLiteral("edtPath"));
        // Measured in the field's own font, so the required width follows the platform's font
        // instead of a fixed pixel count.
        QVERIFY(path->width() >= path->fontMetrics().horizontalAdvance(QString(40, QLatin1Char('x'))));
        for (const QLabel *label : dialog.findChildren<QLabel *>()) {
            if (label->text().isEmpty())
                continue;
            // A wrapped text takes the lines its width needs; another, its whole width.
            const bool whole = label->wordWrap() ? label->height() >= label->heightForWidth(label->width())
                                                 : label->width() >= label->sizeHint().width();
            QVERIFY2(whole, qPrintable(QStringLiteral("%1: %2x%3, needs %4 high or %5 wide")
                                           .arg(label->text())
                                           .arg(label->width())
                                           .arg(label->height())
                                           .arg(label->heightForWidth(label->width()))
                                           .arg(label->sizeHint().width())));
        }
    }

private slots:
    // Runs once. Settings are pointed at fresh folders before anything is created, then the
    // template is built, given its PROBE row and closed.
    void initTestCase()
    {
        // The trailing slash is needed because the ini file name is appended to this path
        // directly.
        Settings.UserStuffPath = TestPaths::freshFolder(QStringLiteral("user")) + QLatin1Char('/');
        Settings.IniDatabaseUserSettings = Settings.UserStuffPath + QStringLiteral("Database.ini");
        FTemplate = TestPaths::freshFolder(QStringLiteral("template")) + QStringLiteral("/template.fdb");
        TDMVorelon dm;
        RecordingPrompt prompt;
        QVERIFY2(CreateDatabaseFile(FTemplate, false, dm.FDConnection2, &dm.FDConnection1),
                 qPrintable(prompt.shown.join('\n')));
        QVERIFY(dm.SetConnection(FTemplate));
        dm.FDConnection1.ExecSQL(QStringLiteral("CREATE TABLE PROBE (TXT VARCHAR(100))"));
        // This row must exist: setProbe only updates, so on an empty table it would change
        // nothing.
        dm.FDConnection1.ExecSQL(QStringLiteral("INSERT INTO PROBE (TXT) VALUES ('original')"));
        // Both connections are closed so that init can copy the template as a plain file.
        dm.FDConnection1.Close();
        dm.FDConnection2.Close();
    }

    void init()
    {
        failOnAnyWarning();
        FFolder = TestPaths::freshFolder(QStringLiteral("db"));
        FDatabase = FFolder + QStringLiteral("/My.fdb");
        // Clears what an earlier test left in the list of databases. The tests count on starting
        // with one entry, the one added at the end of init.
        QFile::remove(Settings.IniDatabaseUserSettings);
        // QFile::copy does not overwrite, so the target folder has to be fresh.
        QVERIFY(QFile::copy(FTemplate, FDatabase));
        FDm = new TDMVorelon;
        QVERIFY(FDm->SetConnection(FDatabase));
        AddDatabaseToList(FDatabase, true);
    }
    void cleanup()
    {
        delete FDm;
        // If a later init stops before it creates a new object, cleanup then deletes a null
        // pointer instead of the old object again.
        FDm = nullptr;
    }

    void showsTheOpenDatabaseAndRefusesToRemoveIt()
    {
        // While it exists, messages are collected in shown instead of waiting for a user.
        // Questions are answered No unless yesNoAnswer is set.
        RecordingPrompt prompt;
        TDatabaseMaintenance maintenance(*FDm);
        TfrmVorelDatabaseManage dialog(*FDm, maintenance);
        dialog.show();
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("labDatabaseName"))->text(), QStringLiteral("My.fdb"));
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("labDatabaseID"))->text(), FDm->FDatabaseID);
        auto *list = dialog.findChild<QComboBox *>(QStringLiteral("cbDatabaseList"));
        // The item's data holds the full path, while its visible text is what the tool tip
        // repeats.
        QCOMPARE(list->currentData().toString(), FDatabase);
        QCOMPARE(list->toolTip(), list->currentText());

        // Removing the open database must end in one message, with the list and its change flag as
        // they were.
        click(dialog, "btnRemove");
        QVERIFY(!dialog.bDatabaseListChange);
        QCOMPARE(list->count(), 1);
        QCOMPARE(prompt.shown.size(), 1);

        FDm->FDConnection1.Close();
        FDm->FDConnection2.Close();
        // This second dialog is not shown, so its labels must already be blank after construction
        // when no database is open.
        TfrmVorelDatabaseManage closed(*FDm, maintenance);
        QCOMPARE(closed.findChild<QLabel *>(QStringLiteral("labDatabaseName"))->text(), QString());
        QCOMPARE(closed.findChild<QLabel *>(QStringLiteral("labDatabasePath"))->text(), QString());
    }

    void createsWithTheDatabaseExtension()
    {
        RecordingPrompt prompt;
        TDatabaseMaintenance maintenance(*FDm);
        TfrmVorelDatabaseManage dialog(*FDm, maintenance);
        // The chooser is replaced by a function that ignores its argument. It returns new.txt, and
        // the dialog has to create new.fdb instead.
        dialog.FChoosers.NewDatabase = [this](const QString &) { return FFolder + QStringLiteral("/new.txt"); };
        dialog.show();
        click(dialog, "btnCreate");
        QVERIFY2(QFile::exists(FFolder + QStringLiteral("/new.fdb")), qPrintable(prompt.shown.join('\n')));
        QVERIFY(!QFile::exists(FFolder + QStringLiteral("/new.txt")));
        QVERIFY(dialog.bDatabaseListChange);
        QVERIFY(!dialog.bDatabaseChange); // "open it?" answered No
        // Creating a database adds it to the list, 1 + 1 = 2 entries, but without a Yes the open
        // database stays My.fdb.
        QCOMPARE(FDm->FDatabaseName, QStringLiteral("My.fdb"));
        QCOMPARE(dialog.findChild<QComboBox *>(QStringLiteral("cbDatabaseList"))->count(), 2);
    }

    void checkThatFailsSaysSo()
    {
        // Purchases that lost a NOT NULL column: the check cannot put it back.
        FDm->FDConnection1.Close();
        FDm->FDConnection2.Close();
        // The triggers and the index go first because Firebird does not drop a column that other
        // objects depend on. The COMMIT makes the new layout effective before the INSERT. The
        // inserted row matters: it has no COL_ID value, which is what stands in the way of adding
        // the column as NOT NULL.
        QVERIFY(FirebirdTestDb::runIsql(FDatabase, QStringLiteral(
                    "DROP TRIGGER VRL_COLLECTION_PURCHASES_SUMS;\n"
                    "DROP TRIGGER VRL_COLLECTION_SUMS_ADD;\n"
                    "DROP INDEX IDX_VRL_COLLECTION_PURCHASES01;\n"
                    "ALTER TABLE VRL_COLLECTION_PURCHASES DROP COL_ID;\n"
                    "COMMIT;\n"
                    "INSERT INTO VRL_COLLECTION_PURCHASES (UNIQUE_GUID) VALUES ('{P}');\n")).ok());
        QVERIFY(FDm->SetConnection(FDatabase));
        // A global that stays at 0 for later tests; both tests that click btnCheck set it, so each
        // also works when run alone.
        CheckDatabaseFinishDelayMs = 0;
        RecordingPrompt prompt;
        TDatabaseMaintenance maintenance(*FDm);
        TfrmVorelDatabaseManage dialog(*FDm, maintenance);
        dialog.show();
        click(dialog, "btnCheck");
        QCOMPARE(prompt.shown.size(), 1);
        // The one message must be an error that names the column, not just a general failure.
        QVERIFY2(prompt.shown.first().startsWith(QStringLiteral("error: ")) && prompt.shown.first().contains("COL_ID"),
                 qPrintable(prompt.shown.first()));
        QVERIFY(!dialog.bDatabaseChecked);
    }

    void checkLinksHoldingsToConditionsByName()
    {
        // A holding written with a condition text and no link, in a file this
        // program version has opened before: opening it again leaves it alone.
        FDm->FDConnection1.Close();
        FDm->FDConnection2.Close();
        // The text is 'mint' in lower case while the condition found at the end is "Mint", so the
        // check has to match names without regard to case.
        QVERIFY(FirebirdTestDb::runIsql(FDatabase, QStringLiteral(
                    "INSERT INTO VRL_COLLECTION (ID, NAME) VALUES (500, 'Linked');\n"
                    "INSERT INTO VRL_COLLECTION_QUANTITES (ID, COL_ID, CONDITION) VALUES (500, 500, 'mint');\n")).ok());
        QVERIFY(FDm->SetConnection(FDatabase));
        // Gives link and name in one value: "none|" without a link, or the condition's id followed
        // by "|Mint" with one. The LEFT JOIN keeps the holding in the result when it has no
        // condition.
        const QString linked = QStringLiteral("SELECT COALESCE(CAST(Q.CON_ID AS VARCHAR(10)), 'none') || '|' || "
                                              "COALESCE(C.NAME, '') FROM VRL_COLLECTION_QUANTITES Q "
                                              "LEFT JOIN VRL_CONDITIONS C ON C.ID = Q.CON_ID WHERE Q.ID = 500");
        // Makes sure that reopening the file did not set the link, so the one found later is the
        // work of btnCheck.
        QCOMPARE(FDm->FDConnection1.ExecSQLScalar(linked).toString(), QStringLiteral("none|"));
        CheckDatabaseFinishDelayMs = 0;
        RecordingPrompt prompt;
        TDatabaseMaintenance maintenance(*FDm);
        TfrmVorelDatabaseManage dialog(*FDm, maintenance);
        dialog.show();
        click(dialog, "btnCheck");
        QVERIFY(dialog.bDatabaseChecked);
        FDm->FDConnection1.Close();
        FDm->FDConnection2.Close();
        const QStringList rows = FirebirdTestDb::isqlRows(FDatabase, linked);
        QCOMPARE(rows.size(), 1);
        // Only the end is compared, because the id in front comes from the database's own
        // condition rows.
        QVERIFY2(rows.first().endsWith(QLatin1String("|Mint")), qPrintable(rows.first()));
    }

    void backsUpAndRestoresThroughTheButtons()
    {
        RecordingPrompt prompt;
        // Answers Yes to questions, which the restore further down needs in order to go ahead.
        prompt.yesNoAnswer = true;
        TDatabaseMaintenance maintenance(*FDm);
        TfrmVorelDatabaseManage dialog(*FDm, maintenance);
        // The last folder is not created here and has a blank in its name; the backup has to
        // create it.
        const QString backups = TestPaths::freshFolder(QStringLiteral("backups")) + QStringLiteral("/new folder");
        dialog.FChoosers.BackupFolder = [&backups](const QString &) { return backups; };
        dialog.show();
        click(dialog, "btnBackup");
        QVERIFY2(dialog.bDatabaseBackup, qPrintable(prompt.shown.join('\n')));
        QVERIFY(QFile::exists(backups + QStringLiteral("/My.orvbk")));
        QCOMPARE(prompt.shown.last(), QStringLiteral("information: Backup successfully created.\nBackup file: ")
                                          + backups + QStringLiteral("/My.orvbk"));

        QString chosen = QStringLiteral("/nowhere/BACKUP.FBK");
        // Captures chosen by reference, so assigning another path later changes what the next
        // click on btnRestore gets.
        dialog.FChoosers.BackupFile = [&chosen](const QString &) { return chosen; };
        prompt.shown.clear();
        click(dialog, "btnRestore");
        // A file that does not exist must lead to a single warning and leave the current database
        // connected.
        QVERIFY(!dialog.bDatabaseRestore);
        QCOMPARE(prompt.shown.size(), 1);
        QVERIFY(prompt.shown.first().startsWith(QLatin1String("warning: ")));
        QVERIFY(FDm->FDConnection1.Connected());

        // Closes and reopens FDm while the dialog is open, and leaves PROBE at "changed" for the
        // restore to overwrite.
        chosen = gbakBackup();
        QVERIFY(!chosen.isEmpty());
        click(dialog, "btnRestore");
        QVERIFY2(dialog.bDatabaseRestore, qPrintable(prompt.shown.join('\n')));
        QCOMPARE(probe(), QStringLiteral("by gbak"));
        QVERIFY(dialog.findChild<QWidget *>(QStringLiteral("panMain"))->isVisible());
    }

    void aSecondBackupIntoTheSameFolderAsksBeforeReplacing()
    {
        RecordingPrompt prompt;
        TDatabaseMaintenance maintenance(*FDm);
        const QString backups = TestPaths::freshFolder(QStringLiteral("second"));
        const QString archive = backups + QStringLiteral("/My.orvbk");
        // Each call uses a new dialog, so the returned flag speaks for this one click and not for
        // an earlier backup.
        auto backUp = [&]() {
            TfrmVorelDatabaseManage dialog(*FDm, maintenance);
            dialog.FChoosers.BackupFolder = [&backups](const QString &) { return backups; };
            dialog.show();
            click(dialog, "btnBackup");
            return dialog.bDatabaseBackup;
        };
        QVERIFY(backUp());
        // Nothing is there to replace on the first backup, so no question may appear.
        QVERIFY(!prompt.shown.join('\n').contains(QLatin1String("yesno:")));
        QFile first(archive);
        QVERIFY(first.open(QIODevice::ReadOnly));
        const QByteArray good = first.readAll();
        first.close();

        // Different contents make an overwritten archive differ from the bytes in good.
        setProbe(QStringLiteral("after a mistake"));
        prompt.shown.clear();
        QVERIFY(!backUp());
        // The whole list is compared: after No, the question must be the only prompt, with no
        // message of success behind it.
        QCOMPARE(prompt.shown, QStringList{QStringLiteral("yesno: File ") + archive
                                           + QStringLiteral(" already exists.\nDo you want to replace it?")});
        QVERIFY(first.open(QIODevice::ReadOnly));
        QCOMPARE(first.readAll(), good);
        first.close();

        // With Yes the same steps must replace the archive, so its bytes no longer equal the first
        // ones.
        prompt.yesNoAnswer = true;
        QVERIFY(backUp());
        QVERIFY(first.open(QIODevice::ReadOnly));
        QVERIFY(first.readAll() != good);
    }

    void debugPanelRunsStatementsInATransaction()
    {
        RecordingPrompt prompt;
        TDatabaseMaintenance maintenance(*FDm);
        TfrmVorelDatabaseManage dialog(*FDm, maintenance);
        dialog.show();
        // The key combination is sent to the dialog, which has to be the active window for a
        // shortcut to fire.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QTest::keyClick(&dialog, Qt::Key_X, Qt::ControlModifier | Qt::AltModifier);
        auto *statement = dialog.findChild<QPlainTextEdit *>(QStringLiteral("memDebug"));
        QVERIFY(statement->isVisible());

        statement->setPlainText(QStringLiteral("UPDATE PROBE SET TXT = 'debug'"));
        click(dialog, "btnRun");
        statement->setPlainText(QStringLiteral("UPDATE PROBE SET NO_SUCH_COLUMN = 1"));
        click(dialog, "btnRun");
        // One message for each run: "Done" for the first statement, an error for the second.
        QCOMPARE(prompt.shown.size(), 2);
        QCOMPARE(prompt.shown.first(), QStringLiteral("information: Done"));
        QVERIFY2(prompt.shown.last().startsWith(QLatin1String("error: "))
                     && prompt.shown.last().contains(QLatin1String("NO_SUCH_COLUMN")),
                 qPrintable(prompt.shown.last()));
        // The first update is still there after the second statement failed, so a failed run
        // undoes only its own work.
        QCOMPARE(probe(), QStringLiteral("debug"));
    }

    void backupDialogRestoresAnEngineBackup()
    {
        RecordingPrompt prompt;
        prompt.yesNoAnswer = true;
        TDatabaseMaintenance maintenance(*FDm);
        // Made before the dialog exists, because gbakBackup closes and reopens both connections.
        const QString backup = gbakBackup();
        QVERIFY(!backup.isEmpty());
        TfrmVorelDatabaseBackupRestore dialog(*FDm, maintenance);
        // The value 2 makes this a restore dialog and is set before show; the next test leaves it
        // alone and gets a backup.
        dialog.FFormType = 2;
        dialog.ChooseFile = [&backup](const QString &) { return backup; };
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Database Restore"));
        readableAtItsSize(dialog);
        // Looked up as a plain QWidget, since click() finds only QPushButton objects.
        QTest::mouseClick(dialog.findChild<QWidget *>(QStringLiteral("btnBrowse")), Qt::LeftButton);
        QCOMPARE(dialog.findChild<QLineEdit *>(QStringLiteral("edtPath"))->text(), backup);
        click(dialog, "btnAction");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(probe(), QStringLiteral("by gbak"));
        QVERIFY(!dialog.findChild<QPlainTextEdit *>(QStringLiteral("memLog"))->toPlainText().isEmpty());
    }

    void backupDialogWritesAnEngineBackupWithItsLog()
    {
        RecordingPrompt prompt;
        TDatabaseMaintenance maintenance(*FDm);
        // Set before the dialog is created, as the path field starts with this folder.
        Settings.BackupFolder = TestPaths::freshFolder(QStringLiteral("engine"));
        TfrmVorelDatabaseBackupRestore dialog(*FDm, maintenance);
        dialog.show();
        QCOMPARE(dialog.findChild<QLineEdit *>(QStringLiteral("edtPath"))->text(), Settings.BackupFolder);
        readableAtItsSize(dialog);
        click(dialog, "btnAction");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(QFile::exists(Settings.BackupFolder + QStringLiteral("/My.fbk")));
        // PROBE in the log shows that the engine's own progress lines, which name the tables,
        // reach the dialog.
        QVERIFY(dialog.findChild<QPlainTextEdit *>(QStringLiteral("memLog"))->toPlainText().contains(QLatin1String("PROBE")));

        // A second backup into the folder asks first; No keeps the first backup.
        const QString target = Settings.BackupFolder + QStringLiteral("/My.fbk");
        QFile first(target);
        QVERIFY(first.open(QIODevice::ReadOnly));
        const QByteArray good = first.readAll();
        first.close();
        setProbe(QStringLiteral("after a mistake"));
        // The first dialog has been accepted, so a new one is used for the second backup.
        TfrmVorelDatabaseBackupRestore again(*FDm, maintenance);
        again.show();
        click(again, "btnAction");
        // The question shows the path in its normalised form, so the expected text goes through
        // cleanPath too.
        QCOMPARE(prompt.shown.last(), QStringLiteral("yesno: File ") + QDir::cleanPath(target)
                                          + QStringLiteral(" already exists.\nDo you want to replace it?"));
        // After No the dialog stays open, so the user can still pick another folder.
        QVERIFY(again.isVisible());
        QVERIFY(first.open(QIODevice::ReadOnly));
        QCOMPARE(first.readAll(), good);
    }
};

// The dialogs are widgets, so this main function creates a full QApplication.
QTEST_MAIN(TestDatabaseManageDialog)
#include "tst_databasemanagedialog.moc"
