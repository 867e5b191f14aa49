/*
 * Tests backup, restore, shrinking and single statements of TDatabaseMaintenance on a live data
 * module. A template database is built once and copied for each test, so every test starts from
 * the same state with the database open. The one-row table PROBE acts as a marker: tests change
 * its text before or after an operation and read it back to see which state of the database they
 * have. Connections are closed whenever another tool or a file check needs the database file, and
 * opened again before the module is used.
 */
#include "database/DataModuleVorelon.h"
#include "database/DatabaseMaintenance.h"
#include "database/VorelDataBaseManagment.h"
#include "framework/TarnSettings.h"
#include "support/FailOnWarning.h"
#include "support/FirebirdTestDb.h"
#include "support/RecordingPrompt.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

namespace {

// Runs a Python script with arguments; its stdout, trimmed.
QString python(const QString &script, const QStringList &args = {})
{
    QProcess process;
    process.start(QStringLiteral("python3"), QStringList{QStringLiteral("-c"), script} + args);
    // A failure comes back as text starting with "<failed>" and Python's error output. Callers
    // compare the result with what they expect, so a failed comparison shows the reason.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<failed> ") + QString::fromUtf8(process.readAllStandardError());
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

int runTool(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    process.waitForFinished(120000);
    // A crashed tool gives -1, so it cannot pass for one that ended with exit code 0.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

QStringList folderEntries(const QString &folder)
{
    // Hidden files and subfolders are listed too, so leftover working files of an operation show
    // up. Sorting by name makes the list comparable.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

}

class TestDatabaseMaintenance : public QObject {
    Q_OBJECT

    QString FTemplate;
    // Folder of the current test's database. It should hold My.fdb and nothing else after each
    // operation.
    QString FFolder;
    QString FDatabase;
    // Owned by the test object: made in init and deleted in cleanup, so no connection lives on
    // into the next test.
    TDMVorelon *FDm = nullptr;
    // Counts the calls of the callback handed to TDatabaseMaintenance for the time after a
    // restore.
    int FAfterRestore = 0;

    void setProbe(const QString &text)
    {
        // No WHERE is needed, since the template puts a single row into PROBE.
        FDm->FDConnection1.ExecSQL(QStringLiteral("UPDATE PROBE SET TXT = ?"), {text});
    }
    QString probe() { return FDm->FDConnection1.ExecSQLScalar(QStringLiteral("SELECT TXT FROM PROBE")).toString(); }
    // Both connections of the module must let go of the file before isql, gbak or a size check
    // uses it.
    void closeDatabase()
    {
        FDm->FDConnection1.Close();
        FDm->FDConnection2.Close();
    }
    void openDatabase() { QVERIFY(FDm->SetConnection(FDatabase)); }

private slots:
    void initTestCase()
    {
        // Set before the first data module is made, so that user files and the ini file belong to
        // a fresh test folder.
        Settings.UserStuffPath = TestPaths::freshFolder(QStringLiteral("user")) + QLatin1Char('/');
        Settings.IniDatabaseUserSettings = Settings.UserStuffPath + QStringLiteral("Database.ini");
        FTemplate = TestPaths::freshFolder(QStringLiteral("template")) + QStringLiteral("/template.fdb");
        TDMVorelon dm;
        // Collects messages shown during the creation, so that they can be printed if it fails.
        RecordingPrompt prompt;
        QVERIFY2(CreateDatabaseFile(FTemplate, false, dm.FDConnection2, &dm.FDConnection1),
                 qPrintable(prompt.shown.join('\n')));
        QVERIFY(dm.SetConnection(FTemplate));
        // The column is wide so that the shrink test can fill the file quickly.
        dm.FDConnection1.ExecSQL(QStringLiteral("CREATE TABLE PROBE (TXT VARCHAR(2000))"));
        dm.FDConnection1.ExecSQL(QStringLiteral("INSERT INTO PROBE (TXT) VALUES ('original')"));
        // The template is copied as a plain file later, so both connections are closed to leave it
        // complete on disk.
        dm.FDConnection1.Close();
        dm.FDConnection2.Close();
    }

    void init()
    {
        failOnAnyWarning();
        FFolder = TestPaths::freshFolder(QStringLiteral("db"));
        FDatabase = FFolder + QStringLiteral("/My.fdb");
        // The copy must exist before openDatabase. Changes made by a test stay in its copy and
        // never reach the template.
        QVERIFY(QFile::copy(FTemplate, FDatabase));
        FDm = new TDMVorelon;
        FAfterRestore = 0;
        openDatabase();
    }
    void cleanup()
    {
        delete FDm;
        FDm = nullptr;
    }

    void zipBackupHoldsTheDatabaseAloneAndIsReplacedByTheNext()
    {
        TDatabaseMaintenance maintenance(*FDm);
        const QString backups = TestPaths::freshFolder(QStringLiteral("backups"));
        QList<int> progress;
        QVERIFY(maintenance.ZipBackup(backups, [&progress](int p) { progress << p; }).Ok);
        // Changed between the two backups, so the text in the archive tells which run it came
        // from.
        setProbe(QStringLiteral("second"));
        QVERIFY(maintenance.ZipBackup(backups).Ok);
        QVERIFY(FDm->FDConnection1.Connected());
        // Only the first backup was given the progress callback, so this is the end of that run.
        QCOMPARE(progress.last(), 100);
        // Both runs write the same name, taken from the database, so one file remains.
        QCOMPARE(folderEntries(backups), QStringList{QStringLiteral("My.orvbk")});

        const QString extracted = TestPaths::freshFolder(QStringLiteral("extracted"));
        // A ZIP local header has 30 fixed bytes, with the lengths of name and extra field at
        // offsets 26 and 28. The script skips the name and walks the extra field, tag by tag, to
        // look for tag 1, the ZIP64 entry. It then unpacks the first entry so that its contents
        // can be queried.
        const QString report = python(QStringLiteral(R"(
import sys, zipfile, struct
z = zipfile.ZipFile(sys.argv[1])
infos = z.infolist()
# The ZIP64 field sits in the entry's local header.
data = open(sys.argv[1], 'rb').read()
start = infos[0].header_offset
name_length, extra_length = struct.unpack('<HH', data[start + 26:start + 30])
extra = data[start + 30 + name_length:start + 30 + name_length + extra_length]
def zip64(extra):
    while len(extra) >= 4:
        tag, size = struct.unpack('<HH', extra[:4])
        if tag == 1:
            return True
        extra = extra[4 + size:]
    return False
print(','.join(i.filename for i in infos), infos[0].compress_type, zip64(extra), infos[0].flag_bits & 0x800)
z.extract(infos[0], sys.argv[2])
)"),
                                      {backups + QStringLiteral("/My.orvbk"), extracted});
        // A single entry without a folder, compression method 8 (deflate), a ZIP64 field present,
        // and the flag for UTF-8 names not set.
        QCOMPARE(report, QStringLiteral("My.fdb 8 True 0"));

        closeDatabase();
        const auto [probeRows, backupDate] = FirebirdTestDb::isqlRowSets(
            extracted + QStringLiteral("/My.fdb"),
            {QStringLiteral("SELECT TXT FROM PROBE"), QStringLiteral("SELECT DATABASE_LAST_BACKUP FROM COM_DATABASE")});
        QCOMPARE(probeRows, QStringList{QStringLiteral("second")});
        // The date is already in the archived copy, so it must be written before the file is
        // packed, not after.
        QVERIFY(!backupDate.isEmpty());
        // The live database carries the same mark, with the current day.
        QCOMPARE(FirebirdTestDb::isqlRows(FDatabase, QStringLiteral("SELECT DATABASE_LAST_BACKUP FROM COM_DATABASE")),
                 QStringList{QDate::currentDate().toString(Qt::ISODate)});
    }

    void restoresArchivesAndEngineBackups()
    {
        TDatabaseMaintenance maintenance(*FDm, [this] { ++FAfterRestore; });
        const QString backups = TestPaths::freshFolder(QStringLiteral("backups"));
        QVERIFY(maintenance.ZipBackup(backups).Ok);
        QVERIFY(maintenance.EngineBackup(backups).Ok);

        // Archive, then the program's own engine backup.
        for (const QString &file : {QStringLiteral("My.orvbk"), QStringLiteral("My.fbk")}) {
            // Both backups were taken while the text was "original", so finding that word again
            // proves that the restore replaced the data.
            setProbe(QStringLiteral("changed"));
            const TDatabaseMaintenance::TResult result = maintenance.Restore(backups + QLatin1Char('/') + file);
            QVERIFY2(result.Ok, qPrintable(result.Message));
            // Restore has to close the database to replace it, and must hand it back open.
            QVERIFY(FDm->FDConnection1.Connected());
            QCOMPARE(probe(), QStringLiteral("original"));
            QCOMPARE(folderEntries(FFolder), QStringList{QStringLiteral("My.fdb")});
        }
        // One call for each of the two restores in the loop.
        QCOMPARE(FAfterRestore, 2);

        // The engine's own tools: gbak -c reads the program's backup, and the
        // program restores one gbak -b made.
        closeDatabase();
        const QString fromTool = TestPaths::freshFolder(QStringLiteral("tool"));
        QCOMPARE(runTool(QStringLiteral("gbak"), {QStringLiteral("-c"), backups + QStringLiteral("/My.fbk"),
                                                  fromTool + QStringLiteral("/fromprogram.fdb"),
                                                  QStringLiteral("-user"), QStringLiteral("SYSDBA")}),
                 0);
        QCOMPARE(FirebirdTestDb::isqlRows(fromTool + QStringLiteral("/fromprogram.fdb"), QStringLiteral("SELECT TXT FROM PROBE")),
                 QStringList{QStringLiteral("original")});
        // Written straight into the closed file, so this text can return later only through the
        // backup gbak is about to make.
        FirebirdTestDb::runIsql(FDatabase, QStringLiteral("UPDATE PROBE SET TXT = 'by gbak';"));
        QCOMPARE(runTool(QStringLiteral("gbak"), {QStringLiteral("-b"), FDatabase, fromTool + QStringLiteral("/tool.fbk"),
                                                  QStringLiteral("-user"), QStringLiteral("SYSDBA")}),
                 0);
        openDatabase();
        // Overwrites the text after the tool's backup, so that the restore has something to undo.
        setProbe(QStringLiteral("changed"));
        QVERIFY(maintenance.Restore(fromTool + QStringLiteral("/tool.fbk")).Ok);
        QCOMPARE(probe(), QStringLiteral("by gbak"));
    }

    void archiveEntryIsExtractedUnderItsOwnNameOnly()
    {
        // A database stored as "../evil.fdb" is restored, but nothing is
        // written where its stored path points.
        closeDatabase();
        // The archive lies beside the database folder, not in it, so the folder check at the end
        // still expects one file.
        const QString archive = FFolder + QStringLiteral("/../evil.orvbk");
        // Python stores the entry uncompressed by default, so this also covers an archive packed
        // differently from the program's own. The script prints nothing, hence the empty string
        // expected.
        QCOMPARE(python(QStringLiteral("import sys, zipfile\n"
                                       "zipfile.ZipFile(sys.argv[1], 'w').write(sys.argv[2], '../evil.fdb')\n"),
                        {archive, FTemplate}),
                 QString());
        openDatabase();
        setProbe(QStringLiteral("changed"));
        TDatabaseMaintenance maintenance(*FDm);
        QVERIFY(maintenance.Restore(archive).Ok);
        QCOMPARE(probe(), QStringLiteral("original"));
        // Following the stored path from the database folder would have put the file exactly here.
        QVERIFY(!QFile::exists(FFolder + QStringLiteral("/../evil.fdb")));
        QCOMPARE(folderEntries(FFolder), QStringList{QStringLiteral("My.fdb")});
    }

    void badRestoreFilesLeaveTheDatabaseOpenAndUnchanged_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("content");
        // Only this row brings its own bytes. Empty content means that the test builds the file: a
        // real archive around a text for text.orvbk, and half an engine backup for the other
        // three.
        QTest::newRow("text file as archive") << "notes.orvbk" << QByteArray("just some text\n");
        QTest::newRow("archive of a text file") << "text.orvbk" << QByteArray();
        QTest::newRow("truncated engine backup") << "cut.fbk" << QByteArray();
        QTest::newRow("upper-case extension") << "BACKUP.FBK" << QByteArray();
        QTest::newRow("other extension") << "backup.zip" << QByteArray();
    }
    void badRestoreFilesLeaveTheDatabaseOpenAndUnchanged()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, content);
        TDatabaseMaintenance maintenance(*FDm);
        const QString folder = TestPaths::freshFolder(QStringLiteral("bad"));
        const QString file = folder + QLatin1Char('/') + fileName;
        // Supplies My.fbk, a genuine backup to cut in half, and shows that backing up works before
        // the bad file is tried.
        QVERIFY(maintenance.EngineBackup(folder).Ok);
        if (fileName == QLatin1String("text.orvbk")) {
            QCOMPARE(python(QStringLiteral("import sys, zipfile\n"
                                           "zipfile.ZipFile(sys.argv[1], 'w').writestr('../evil.fdb', 'not a database')\n"),
                            {file}),
                     QString());
        } else {
            QByteArray bytes = content;
            if (bytes.isEmpty()) {
                QFile backup(folder + QStringLiteral("/My.fbk"));
                QVERIFY(backup.open(QIODevice::ReadOnly));
                // The first half begins like a proper backup, so the fault lies in the missing
                // rest and not in the start of the file.
                bytes = backup.read(backup.size() / 2);
            }
            // The file is closed at the end of this block, which puts its bytes on disk before
            // Restore reads them.
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(bytes);
        }
        const QByteArray before = FDm->tabDatabaseInfo.Value(QStringLiteral("DATABASE_GUID")).toByteArray();
        // Set after the backup was taken, so "kept" exists only in the live database. Reading it
        // back shows that nothing from a backup file came in.
        setProbe(QStringLiteral("kept"));

        const TDatabaseMaintenance::TResult result = maintenance.Restore(file);
        QVERIFY(!result.Ok);
        QVERIFY(!result.Message.isEmpty());
        QVERIFY(FDm->FDConnection1.Connected());
        QCOMPARE(probe(), QStringLiteral("kept"));
        // Read afresh by SQL and not from the open dataset, so it shows what the database holds
        // now.
        QCOMPARE(FDm->FDConnection1.ExecSQLScalar(QStringLiteral("SELECT DATABASE_GUID FROM COM_DATABASE")).toByteArray(),
                 before);
        QCOMPARE(folderEntries(FFolder), QStringList{QStringLiteral("My.fdb")});
        QVERIFY(!QFile::exists(FFolder + QStringLiteral("/../evil.fdb")));
    }

    void shrinkLeavesASmallerFileAndNothingElse()
    {
        TFDConnection &connection = FDm->FDConnection1;
        // One transaction around all inserts saves a commit for each of the 3000 rows.
        connection.StartTransaction();
        for (int i = 0; i < 3000; ++i)
            connection.ExecSQL(QStringLiteral("INSERT INTO PROBE (TXT) VALUES (?)"), {QString(2000, QLatin1Char('x'))});
        connection.Commit();
        // Firebird keeps the pages of deleted rows in the file for reuse, so the file stays large
        // while only the original row is left. That is the space Shrink has to give back.
        connection.ExecSQL(QStringLiteral("DELETE FROM PROBE WHERE TXT <> 'original'"));
        closeDatabase();
        // Measured with the connections closed, so that the size on disk is settled; the second
        // measurement is taken the same way.
        const qint64 before = QFileInfo(FDatabase).size();
        openDatabase();

        QStringList log;
        TDatabaseMaintenance maintenance(*FDm);
        const TDatabaseMaintenance::TResult result = maintenance.Shrink([&log](const QString &line) { log << line; });
        QVERIFY2(result.Ok, qPrintable(result.Message));
        QVERIFY(FDm->FDConnection1.Connected());
        QCOMPARE(probe(), QStringLiteral("original"));
        // The exact line is expected, with its two leading blanks, so a change of wording in the
        // log has to be made here too.
        QVERIFY(log.contains(QStringLiteral("  Shrinking Database...")));
        closeDatabase();
        QVERIFY2(QFileInfo(FDatabase).size() < before,
                 qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(QFileInfo(FDatabase).size())));
        QCOMPARE(folderEntries(FFolder), QStringList{QStringLiteral("My.fdb")});
    }

    void debugStatementCommitsOrRollsBack()
    {
        TDatabaseMaintenance maintenance(*FDm);
        // The blanks around the statement must do no harm.
        QVERIFY(maintenance.RunStatement(QStringLiteral("  UPDATE PROBE SET TXT = 'debug'  ")).Ok);
        const TDatabaseMaintenance::TResult bad = maintenance.RunStatement(QStringLiteral("UPDATE NO_SUCH_TABLE SET X = 1"));
        QVERIFY(!bad.Ok);
        QVERIFY2(bad.Message.contains(QLatin1String("NO_SUCH_TABLE")), qPrintable(bad.Message));
        // After the failed statement no transaction may stay open, or later work would run inside
        // it.
        QVERIFY(!FDm->FDConnection1.InTransaction());
        closeDatabase();
        // Read from the closed file, so the first update was really committed and the failure
        // after it did not undo it.
        QCOMPARE(FirebirdTestDb::isqlRows(FDatabase, QStringLiteral("SELECT TXT FROM PROBE")),
                 QStringList{QStringLiteral("debug")});
    }
};

QTEST_MAIN(TestDatabaseMaintenance)
#include "tst_databasemaintenance.moc"
