/*
 * Runs the Firebird layer against real database files: the lock folder, file creation, shared
 * connections, value reading, scripts, backup and restore. Each test that needs a database makes
 * its own, so no rows pass from one test to another; the process environment with FIREBIRD_LOCK is
 * what they share. Several tests write through TFDConnection, close it and then read the file with
 * isqlRows, so the stored result is judged by a second route and not by the connection that wrote
 * it.
 */
#include "database/CachedDataSet.h"
#include "database/FDConnection.h"
#include "database/FDScript.h"
#include "database/FirebirdApi.h"
#include "database/FirebirdLock.h"
#include "framework/TarnTypes.h"
#include "support/FailOnWarning.h"
#include "support/FirebirdTestDb.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace FirebirdTestDb;

class TestConnection : public QObject {
    Q_OBJECT

    static QString newDatabasePath(const QString &name)
    {
        // The name serves for both the folder and the file, so "script" gives script.fdb in a
        // folder of its own. Only the path is built here; the file must not exist yet, because
        // FbCreateDatabase refuses an existing one.
        return QDir(TestPaths::freshFolder(name)).filePath(name + QStringLiteral(".fdb"));
    }

private slots:
    // QtTest calls this before each test function and each data row.
    void init() { failOnAnyWarning(); }
    void initTestCase()
    {
        // The test environment sets a lock folder; the setup keeps it.
        const QByteArray before = qgetenv("FIREBIRD_LOCK");
        // Without a value in the environment the comparison below would no longer be about keeping
        // a given folder.
        QVERIFY(!before.isEmpty());
        QCOMPARE(SetupFirebirdLock(), QString::fromLocal8Bit(before));
    }

    void lockFolderOfTheUser()
    {
        // Without a lock folder in the environment the user gets a private one.
        const QByteArray before = qgetenv("FIREBIRD_LOCK");
        // The variable has to be gone, not just changed, before the call, or the function would
        // keep the given folder as initTestCase expects.
        qunsetenv("FIREBIRD_LOCK");
        const QString folder = SetupFirebirdLock();
        // Compared as bytes: encodeName turns the folder into the 8-bit form in which the
        // environment holds it.
        QCOMPARE(qgetenv("FIREBIRD_LOCK"), QFile::encodeName(folder));
        QVERIFY(QFileInfo(folder).isDir());
        // The mask keeps just the read and write bits of group and others, and none may remain.
        // Mode 0700 leaves nothing and passes; 0750 leaves ReadGroup and fails. Execute bits are
        // not looked at.
        QCOMPARE(QFileInfo(folder).permissions() & (QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ReadGroup | QFileDevice::WriteGroup),
                 QFileDevice::Permissions());
        // The environment belongs to the whole process, so the old value goes back for the tests
        // that follow.
        qputenv("FIREBIRD_LOCK", before);
    }

    void createdFileHasPageSizeAndCharset()
    {
        const QString path = newDatabasePath(QStringLiteral("created"));
        const FbResult created = FbCreateDatabase(path);
        QVERIFY2(created.Ok, qPrintable(created.Message));
        // isqlRows gives one string per row with the columns joined by '|', so this is a page size
        // of 16384 and SQL dialect 3.
        QCOMPARE(isqlRows(path, QStringLiteral("SELECT MON$PAGE_SIZE, MON$SQL_DIALECT FROM MON$DATABASE;")),
                 QStringList{QStringLiteral("16384|3")});
        // The system column is padded with blanks, hence the TRIM.
        QCOMPARE(isqlRows(path, QStringLiteral("SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE;")),
                 QStringList{QStringLiteral("UTF8")});

        // A second creation at the same path must fail with a message and not replace the database
        // already there.
        const FbResult again = FbCreateDatabase(path);
        QVERIFY(!again.Ok);
        QVERIFY(!again.Message.isEmpty());
    }

    void connectionsShareFileAndReopen()
    {
        const QString path = createTempDatabase(QStringLiteral("reopen"),
                                                QStringLiteral("CREATE TABLE T (ID INTEGER, NAME VARCHAR(20));"));
        QVERIFY(!path.isEmpty());
        TFDConnection one(QStringLiteral("FDConnection1"));
        TFDConnection two(QStringLiteral("FDConnection2"));
        int connects = 0;
        // The handler is set before Open, so the first connect is counted too.
        one.AfterConnect = [&] { ++connects; };
        one.SetDatabase(path);
        two.SetDatabase(path);
        one.Open();
        two.Open();
        QVERIFY(one.Connected() && two.Connected());

        // The letter outside ASCII checks the character set on the way in and out, along with the
        // bound parameters.
        one.ExecSQL(QStringLiteral("INSERT INTO T VALUES (?, ?)"), {1, QStringLiteral("Žabnica")});
        // The second connection sees the row at once, so a statement run outside StartTransaction
        // is committed on its own.
        QCOMPARE(two.ExecSQLScalar(QStringLiteral("SELECT NAME FROM T WHERE ID = ?"), {1}).toString(),
                 QStringLiteral("Žabnica"));

        one.Close();
        QVERIFY(!one.Connected());
        one.Open();
        // Only the first connection has the handler: one call from its first Open and one from the
        // reopening.
        QCOMPARE(connects, 2);

        // A rolled-back transaction leaves nothing behind.
        one.StartTransaction();
        one.ExecSQL(QStringLiteral("INSERT INTO T VALUES (2, 'x')"));
        one.Rollback();
        // The one row left is the committed insert from above; row 2 went with the rollback.
        QCOMPARE(one.ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 1);

        // With both connections closed, the row found next is what the file itself holds.
        one.Close();
        two.Close();
        QCOMPARE(isqlRows(path, QStringLiteral("SELECT ID, NAME FROM T;")), QStringList{QStringLiteral("1|Žabnica")});
    }

    void openErrorsRaise()
    {
        TFDConnection one(QStringLiteral("FDConnection1"));
        // 40000 equal bytes are longer than two pages of 16384, so the file is neither missing nor
        // empty; it just has no database header.
        one.SetDatabase(writeTempFile(QStringLiteral("garbage"), QStringLiteral("x.fdb"),
                                      QByteArray(40000, '\x5a')));
        // Open reports failure by throwing EError, and the object must then still count as not
        // connected.
        QVERIFY_THROWS_EXCEPTION(EError, one.Open());
        QVERIFY(!one.Connected());
    }

    // A FLOAT column reads as the decimal that was typed into it, through a
    // plain statement, a prepared one moved about by seek, and a cached
    // dataset; DOUBLE PRECISION values and NULL come through untouched.
    void singleValuesReadAsTyped()
    {
        const QString path = createTempDatabase(
            QStringLiteral("singles"), QStringLiteral("CREATE TABLE T (ID INTEGER, F FLOAT, D DOUBLE PRECISION);"));
        QVERIFY(!path.isEmpty());
        TFDConnection one(QStringLiteral("FDConnection1"));
        one.SetDatabase(path);
        one.Open();
        const double typed[] = {1234.56, 0.1, 19.99, -7.25, 3.4e38, 1e-7};
        // D gets the value already squeezed through float, for example 0.10000000149011612 for
        // 0.1. Those are the digits a widened FLOAT would show, so D proves that a DOUBLE
        // PRECISION column is not shortened as well. The IDs run from 0 to 5, matching the array.
        for (int i = 0; i < int(std::size(typed)); ++i)
            one.ExecSQL(QStringLiteral("INSERT INTO T VALUES (?, ?, ?)"), {i, typed[i], double(float(typed[i]))});
        one.ExecSQL(QStringLiteral("INSERT INTO T VALUES (99, NULL, NULL)"));

        QSqlQuery plain(one.Db());
        QVERIFY(plain.exec(QStringLiteral("SELECT F, D FROM T WHERE ID < 99 ORDER BY ID")));
        for (const double value : typed) {
            QVERIFY(plain.next());
            // QCOMPARE allows doubles a relative difference of about 1e-12. A merely widened float
            // would miss that: 1234.56 becomes 1234.56005859375, off by roughly 5e-8.
            QCOMPARE(plain.value(0).toDouble(), value);
            QCOMPARE(plain.value(1).toDouble(), double(float(value)));
        }
        QVERIFY(!plain.next());

        QSqlQuery prepared(one.Db());
        QVERIFY(prepared.prepare(QStringLiteral("SELECT ID, F FROM T WHERE ID >= ? ORDER BY ID")));
        // The bound 4 selects IDs 4, 5 and 99, which stand at positions 0, 1 and 2. The test seeks
        // to the last row first and then back to the first, so the conversion must follow the
        // current row.
        prepared.addBindValue(4);
        QVERIFY(prepared.exec());
        QVERIFY(prepared.seek(2));
        QCOMPARE(prepared.value(0).toInt(), 99);
        // A missing FLOAT has to stay NULL and not turn into 0.
        QVERIFY(prepared.value(1).isNull());
        QVERIFY(prepared.seek(0));
        QCOMPARE(prepared.value(1).toDouble(), 3.4e38);

        CachedDataSet rows(QStringLiteral("rows"));
        rows.SetConnection(&one);
        rows.SetSQL(QStringLiteral("SELECT ID, F FROM T ORDER BY ID"));
        rows.Open();
        // After Open the dataset stands on its first row, ID 0, which holds the first array value.
        QCOMPARE(rows.Value(QStringLiteral("F")).toDouble(), 1234.56);
        // A bad column name makes the same query object return false and fill lastError; plain
        // QSqlQuery does not throw as TFDConnection does.
        QVERIFY(!plain.exec(QStringLiteral("SELECT NOTHING FROM T")));
        QVERIFY(plain.lastError().isValid());
    }

    void scriptRunsTerminatorBlocksAndCollectsFailures()
    {
        const QString path = newDatabasePath(QStringLiteral("script"));
        QVERIFY(FbCreateDatabase(path).Ok);
        TFDConnection one(QStringLiteral("FDConnection1"));
        one.SetDatabase(path);
        one.Open();

        TFDScript script;
        script.SetConnection(&one);
        script.Clear();
        script.Add(QStringLiteral(
            "/* a table and its trigger */\n"
            "CREATE TABLE T (ID INTEGER, NAME VARCHAR(40));\n"
            "CREATE GENERATOR T_ID_GEN;\n"
            "SET TERM ^ ;\n"
            "CREATE TRIGGER BI_T_ID FOR T ACTIVE BEFORE INSERT POSITION 0 AS\n"
            "DECLARE VARIABLE N INTEGER;\n"
            "BEGIN\n"
            "  -- only an empty ID is filled; a ';' here is no end\n"
            "  SELECT 1 FROM RDB$DATABASE INTO :N;\n"
            "  IF (NEW.ID IS NULL) THEN NEW.ID = NEXT VALUE FOR T_ID_GEN;\n"
            "END^\n"
            "SET TERM ; ^\n"
            "INSERT INTO T (NAME) VALUES ('it''s; here');\n"
            "INSERT INTO MISSING_TABLE VALUES (1);\n"
            "INSERT INTO T (NAME) VALUES ('after the failure')"));
        // Validation only splits the text, so the insert into a table that does not exist passes
        // here and fails when it is run.
        QVERIFY(script.ValidateAll());
        // One table, one generator, one trigger and three inserts. The SET TERM lines and the
        // leading comment do not count, and the last insert counts although no terminator follows
        // it.
        QCOMPARE(script.Statements().size(), 6);
        // The result is false because one statement failed, yet the insert after it was still run,
        // as the rows below show.
        QVERIFY(!script.ExecuteAll());
        QCOMPARE(script.Failures().size(), 1);
        // The failure keeps the statement without its terminator.
        QCOMPARE(script.Failures().first().Statement, QStringLiteral("INSERT INTO MISSING_TABLE VALUES (1)"));
        QVERIFY(script.Failures().first().Message.contains(QLatin1String("MISSING_TABLE")));
        one.Close();
        // The trigger numbers the rows 1 and 2 from the generator. The doubled quote arrives as a
        // single one, and the ';' inside the text ended nothing.
        QCOMPARE(isqlRows(path, QStringLiteral("SELECT ID, NAME FROM T ORDER BY ID;")),
                 (QStringList{QStringLiteral("1|it's; here"), QStringLiteral("2|after the failure")}));
    }

    void scriptParseErrors_data()
    {
        // Each text stops inside something still open: a quoted string, a comment, or a statement
        // that waits for '^'. The second row also shows that a complete statement in front does
        // not save the script.
        QTest::addColumn<QString>("text");
        QTest::newRow("quote") << QStringLiteral("INSERT INTO T VALUES ('open;\n");
        QTest::newRow("comment") << QStringLiteral("SELECT 1 FROM RDB$DATABASE; /* open");
        QTest::newRow("term block") << QStringLiteral("SET TERM ^ ;\nCREATE PROCEDURE P AS BEGIN END");
    }

    void scriptParseErrors()
    {
        QFETCH(QString, text);
        TFDScript script;
        script.Add(text);
        QVERIFY(!script.ValidateAll());
        QCOMPARE(script.Failures().size(), 1);
        // No connection was set: a text that cannot be split must make the run report failure too.
        QVERIFY(!script.ExecuteAll());
    }

    void scriptCommitInsideTransaction()
    {
        const QString path = createTempDatabase(QStringLiteral("scriptcommit"),
                                                QStringLiteral("CREATE TABLE T (ID INTEGER);"));
        TFDConnection one(QStringLiteral("FDConnection1"));
        one.SetDatabase(path);
        one.Open();
        one.StartTransaction();
        TFDScript script;
        script.SetConnection(&one);
        // COMMIT WORK ends the transaction begun by the test, and a new one has to start for the
        // rest. Row 1 is thus permanent, InTransaction stays true, and the rollback drops row 2
        // alone.
        script.Add(QStringLiteral("INSERT INTO T VALUES (1);\nCOMMIT WORK;\nINSERT INTO T VALUES (2);"));
        QVERIFY(script.ExecuteAll());
        QVERIFY(one.InTransaction());
        one.Rollback();
        one.Close();
        QCOMPARE(isqlRows(path, QStringLiteral("SELECT ID FROM T;")), QStringList{QStringLiteral("1")});
    }

    void backupAndRestoreReportLines()
    {
        const QString path = createTempDatabase(QStringLiteral("backup"),
                                                QStringLiteral("CREATE TABLE T (ID INTEGER);\n"
                                                               "INSERT INTO T VALUES (7);"));
        const QString backup = QFileInfo(path).absolutePath() + QStringLiteral("/backup.fbk");
        QStringList lines;
        const FbResult saved = FbBackupDatabase(path, backup, [&](const QString &line) { lines << line; });
        QVERIFY2(saved.Ok, qPrintable(saved.Message));
        QVERIFY(QFile::exists(backup));
        // The callback is handed the engine's report in pieces, so the list must grow by several
        // entries.
        QVERIFY(lines.size() > 5);

        const QString restored = QFileInfo(path).absolutePath() + QStringLiteral("/restored.fdb");
        // Emptied so that the later check sees lines of the restore and not those of the backup.
        lines.clear();
        const FbResult back = FbRestoreDatabase(backup, restored, false,
                                                [&](const QString &line) { lines << line; });
        QVERIFY2(back.Ok, qPrintable(back.Message));
        QVERIFY(!lines.isEmpty());
        QCOMPARE(isqlRows(restored, QStringLiteral("SELECT ID FROM T;")), QStringList{QStringLiteral("7")});

        // Without replace an existing file is kept; a broken backup fails.
        QVERIFY(!FbRestoreDatabase(backup, restored, false).Ok);
        const QString broken = writeTempFile(QStringLiteral("brokenbackup"), QStringLiteral("b.fbk"),
                                             QByteArray(5000, '\x01'));
        const FbResult bad = FbRestoreDatabase(broken, QFileInfo(broken).absolutePath() + QStringLiteral("/x.fdb"), false);
        QVERIFY(!bad.Ok);
        QVERIFY(!bad.Message.isEmpty());
        // Neither of the two failed restores may have touched the file made by the first one.
        QCOMPARE(isqlRows(restored, QStringLiteral("SELECT ID FROM T;")), QStringList{QStringLiteral("7")});
    }
};

// The main function made here needs no display. The .moc include must follow because a Q_OBJECT
// class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestConnection)
#include "tst_connection.moc"
