/*
 * Drives the cached data set, the in-memory table and the table model over them, and checks both
 * what the cache shows and what reaches a real Firebird file. Edits go through Edit or Append,
 * SetValue and Post into the cache; ApplyUpdates writes them inside a transaction, after which
 * CommitUpdates or CancelUpdates settles the cache. Stored results are mostly read back with isql,
 * apart from the classes under test. Filters, sort indexes and the model are checked as views over
 * the cached records.
 */
#include "database/CachedDataSet.h"
#include "database/DataSetFunctions.h"
#include "database/DataSetTableModel.h"
#include "database/FDConnection.h"
#include "framework/TarnTypes.h"
#include "support/FailOnWarning.h"
#include "support/FirebirdTestDb.h"
#include "support/TestPaths.h"

#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>

#include <thread>

using namespace FirebirdTestDb;

namespace {

// The trigger logs each update of VRL_COUNTRY, which lets a test see which rows were written and
// with what values. The generator stands at 100, so the first new ID is 101. Austria has no
// UNIQUE_NUMBER and serves the null cases. SET TERM is needed because the trigger body itself
// contains semicolons.
const char *const fixture = R"(
CREATE GENERATOR VRL_COUNTRY_ID_GEN;
SET GENERATOR VRL_COUNTRY_ID_GEN TO 100;
CREATE TABLE VRL_COUNTRY (
  ID INTEGER NOT NULL PRIMARY KEY,
  NAME VARCHAR(150) NOT NULL COLLATE UNICODE_CI,
  UNIQUE_NUMBER INTEGER,
  SYS SMALLINT DEFAULT 0,
  NOTE BLOB SUB_TYPE 1 SEGMENT SIZE 80,
  PIC BLOB SUB_TYPE 0,
  NAME_UPPER COMPUTED BY (UPPER(NAME)));
CREATE TABLE WRITE_LOG (ID INTEGER, OLD_NAME VARCHAR(150), NEW_NAME VARCHAR(150), NEW_NUMBER INTEGER);
CREATE TABLE VRL_COLLECTION (ID INTEGER NOT NULL PRIMARY KEY, SYS SMALLINT, COU_ID INTEGER, COU_NAME VARCHAR(150) COLLATE UNICODE_CI, NEW_SORT INTEGER);
SET TERM ^ ;
CREATE TRIGGER BU_VRL_COUNTRY FOR VRL_COUNTRY ACTIVE BEFORE UPDATE AS
BEGIN
  INSERT INTO WRITE_LOG VALUES (OLD.ID, OLD.NAME, NEW.NAME, NEW.UNIQUE_NUMBER);
END^
SET TERM ; ^
INSERT INTO VRL_COUNTRY (ID, NAME, UNIQUE_NUMBER) VALUES (1, 'Slovenia', 10);
INSERT INTO VRL_COUNTRY (ID, NAME, UNIQUE_NUMBER) VALUES (2, 'Croatia', 20);
INSERT INTO VRL_COUNTRY (ID, NAME, UNIQUE_NUMBER) VALUES (3, 'Austria', NULL);
)";

// INDEX_AUTO_SHOW exists only in the query, not in the table. The ORDER BY fixes the positions the
// tests rely on: Slovenia is first, Croatia second and Austria last.
const QString countrySql = QStringLiteral(
    "SELECT C.*, LPAD(C.ID, 7, '0') AS INDEX_AUTO_SHOW FROM VRL_COUNTRY C ORDER BY C.ID");

}

class TestCachedDataSet : public QObject {
    Q_OBJECT

    QString FTemplate;
    // Path of the current test's working copy; FTemplate itself is only copied from after it has
    // been made.
    QString FPath;
    // Owned here, while the data sets get a bare pointer. They are locals of the test functions
    // and so are gone before cleanup() destroys the connection.
    std::unique_ptr<TFDConnection> FConnection;

    // Opens the three fixture countries for editing: changes go to VRL_COUNTRY, rows are
    // identified by ID and Append draws the ID from the generator.
    void prepare(CachedDataSet &ds)
    {
        ds.SetConnection(FConnection.get());
        ds.SetUpdateTable(QStringLiteral("VRL_COUNTRY"));
        ds.SetKeyField(QStringLiteral("ID"));
        ds.SetGenerator(QStringLiteral("VRL_COUNTRY_ID_GEN"));
        ds.SetSQL(countrySql);
        ds.Open();
    }

    // Applies in one transaction as the program does; returns failed rows.
    int applyInTransaction(CachedDataSet &ds)
    {
        FConnection->StartTransaction();
        const int failed = ds.ApplyUpdates(0);
        if (failed == 0) {
            FConnection->Commit();
            // The cache gives up its pending changes only after the database has committed them.
            ds.CommitUpdates();
        } else {
            FConnection->Rollback();
            // The rollback undid also the rows that had been written without error, so the whole
            // cache returns to the fetched state to match the file.
            ds.CancelUpdates();
        }
        return failed;
    }

    // Reads through isql with the program's own connection closed, so that only committed data is
    // seen, then opens the connection again. Each row comes back as its values joined by '|'.
    // Callers close their data set first, as its connection goes away in between.
    QStringList readBack(const QString &select)
    {
        FConnection->Close();
        const QStringList rows = isqlRows(FPath, select);
        FConnection->Open();
        return rows;
    }

private slots:
    void initTestCase()
    {
        FTemplate = createTempDatabase(QStringLiteral("template"), QString::fromUtf8(fixture));
        QVERIFY(!FTemplate.isEmpty());
    }

    // Each test works on its own copy of the fixture.
    void init()
    {
        failOnAnyWarning();
        FPath = QDir(TestPaths::freshFolder(QStringLiteral("dataset"))).filePath(QStringLiteral("dataset.fdb"));
        QVERIFY(QFile::copy(FTemplate, FPath));
        // QFile::copy also copies the permissions of the template, and the tests must be able to
        // write to their copy.
        QFile::setPermissions(FPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        FConnection = std::make_unique<TFDConnection>(QStringLiteral("FDConnection1"));
        FConnection->SetDatabase(FPath);
        FConnection->Open();
    }

    void cleanup()
    {
        // Runs after a failed test as well, so the next init() does not meet a connection left
        // open.
        FConnection.reset();
    }

    // Follows one new row from Append to the file. The ID is there right after Append, before
    // anything has been written, so that other code could refer to the row already.
    void insertTakesGeneratorValueBeforeApply()
    {
        CachedDataSet ds(QStringLiteral("tabCountry"));
        prepare(ds);
        QCOMPARE(ds.RecordCount(), 3);
        ds.Append();
        QCOMPARE(ds.Value(QStringLiteral("ID")).toInt(), 101);
        ds.SetValue(QStringLiteral("NAME"), QStringLiteral("Škofja Loka"));
        ds.SetValue(QStringLiteral("NOTE"), QStringLiteral("Žiri — čipka"));
        // A real PNG contains zero bytes, so a blob handled as zero-terminated text would come
        // back shortened.
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        image.save(&buffer, "PNG");
        ds.SetValue(QStringLiteral("PIC"), png);
        ds.Post();
        QCOMPARE(ds.UpdateStatus(), rsInserted);
        // Post must not draw a second generator value.
        QCOMPARE(ds.Value(QStringLiteral("ID")).toInt(), 101);
        QCOMPARE(applyInTransaction(ds), 0);
        QCOMPARE(ds.UpdateStatus(), rsUnchanged);
        QVERIFY(!ds.UpdatesPending());

        // Read back by the program and by isql: text blob as text, picture bytes intact,
        // the column left out of the insert took its default.
        ds.Open();
        QVERIFY(ds.Locate(QStringLiteral("ID"), {101}));
        QCOMPARE(ds.Value(QStringLiteral("NOTE")).toString(), QStringLiteral("Žiri — čipka"));
        QCOMPARE(ds.Value(QStringLiteral("PIC")).toByteArray(), png);
        QCOMPARE(ds.Value(QStringLiteral("NAME_UPPER")).toString(), QStringLiteral("ŠKOFJA LOKA"));
        // LPAD fills 101 up to seven characters.
        QCOMPARE(ds.Value(QStringLiteral("INDEX_AUTO_SHOW")).toString(), QStringLiteral("0000101"));
        ds.Close();
        QCOMPARE(readBack(QStringLiteral("SELECT ID, NAME, SYS FROM VRL_COUNTRY WHERE ID = 101;")),
                 QStringList{QStringLiteral("101|Škofja Loka|0")});
    }

    // Field names are joined by semicolons and take one value each, in the same order.
    void locateMatchesKeysOfAnyNumberTypeTextAndNull_data()
    {
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QString>("found"); // the located NAME, empty when none
        QTest::newRow("64-bit key, integer column") << "ID" << QVariantList{qint64(2)} << "Croatia";
        QTest::newRow("key as text") << "ID" << QVariantList{QStringLiteral("3")} << "Austria";
        QTest::newRow("fractional key") << "UNIQUE_NUMBER" << QVariantList{20.0} << "Croatia";
        QTest::newRow("null key finds the null") << "UNIQUE_NUMBER" << QVariantList{QVariant()} << "Austria";
        QTest::newRow("two fields") << "ID;NAME" << QVariantList{1, QStringLiteral("Slovenia")} << "Slovenia";
        QTest::newRow("two fields, one differs") << "ID;NAME" << QVariantList{1, QStringLiteral("Croatia")} << "";
        QTest::newRow("missing key") << "ID" << QVariantList{40} << "";
        // Cut to 32 bits it would read 2.
        QTest::newRow("key past 32 bits") << "ID" << QVariantList{(qint64(1) << 32) + 2} << "";
    }
    void locateMatchesKeysOfAnyNumberTypeTextAndNull()
    {
        QFETCH(QString, fields);
        QFETCH(QVariantList, values);
        QFETCH(QString, found);
        CachedDataSet ds(QStringLiteral("tabCountry"));
        prepare(ds);
        // Starts on Austria, the last row; a search that only went forward from here would miss
        // Slovenia and Croatia.
        ds.Last();
        QCOMPARE(ds.Locate(fields, values), !found.isEmpty());
        if (!found.isEmpty())
            QCOMPARE(ds.Value(QStringLiteral("NAME")).toString(), found);
    }

    // The trigger's log is the witness: it holds one line for each row really updated, with the
    // UNIQUE_NUMBER the row had afterwards.
    void onlyChangedColumnsAreWritten()
    {
        CachedDataSet ds(QStringLiteral("tabCountry"));
        prepare(ds);
        // Another writer changes UNIQUE_NUMBER after the fetch; writing NAME
        // alone must keep that change.
        FConnection->ExecSQL(QStringLiteral("UPDATE VRL_COUNTRY SET UNIQUE_NUMBER = 77 WHERE ID = 1"));
        // The direct update above was logged by the trigger too; clearing the log leaves only what
        // ApplyUpdates causes.
        FConnection->ExecSQL(QStringLiteral("DELETE FROM WRITE_LOG"));

        QVERIFY(ds.Locate(QStringLiteral("ID"), {1}));
        ds.Edit();
        ds.SetValue(QStringLiteral("NAME"), QStringLiteral("Slovenija"));
        ds.Post();
        // A row edited back to its own values writes nothing.
        QVERIFY(ds.Locate(QStringLiteral("ID"), {2}));
        ds.Edit();
        ds.SetValue(QStringLiteral("NAME"), QStringLiteral("Croatia"));
        ds.Post();
        // Posting an edit marks the row as modified even though its values are equal; the
        // comparison that spares the write shows in the log below.
        QCOMPARE(ds.UpdateStatus(), rsModified);
        QCOMPARE(applyInTransaction(ds), 0);
        ds.Close();
        // Row 2 is missing because nothing was written for it. The 77 shows that UNIQUE_NUMBER was
        // left out of the update; sending the fetched value would have logged 10.
        QCOMPARE(readBack(QStringLiteral("SELECT ID, OLD_NAME, NEW_NAME, NEW_NUMBER FROM WRITE_LOG;")),
                 QStringList{QStringLiteral("1|Slovenia|Slovenija|77")});
        QCOMPARE(readBack(QStringLiteral("SELECT NAME, UNIQUE_NUMBER FROM VRL_COUNTRY WHERE ID = 1;")),
                 QStringList{QStringLiteral("Slovenija|77")});
    }

    // Rows read on another connection in another thread, as the background
    // reads do, behave as if this set had fetched them: filtered, and an edit
    // written through this set's own connection.
    void rowsReadElsewhereOpenAsFetched()
    {
        // Filled by the reader thread and used here only after join(), so the two threads do not
        // touch it at the same time.
        TFetchedRows fetched;
        std::thread reader([&] {
            TFDConnection other(QStringLiteral("OtherThread"));
            other.SetDatabase(FPath);
            other.Open();
            CachedDataSet read(QStringLiteral("tabRead"));
            read.SetConnection(&other);
            read.SetUpdateTable(QStringLiteral("VRL_COUNTRY"));
            read.SetKeyField(QStringLiteral("ID"));
            read.SetSQL(countrySql);
            read.Open();
            // The rows are taken out while the set is open and then outlive both that set and its
            // connection, which end with the lambda.
            fetched = read.FetchedRows();
        });
        reader.join();

        // No SQL is set on this one: OpenFetched supplies the rows, while the update table and key
        // are still needed to write the edit.
        CachedDataSet ds(QStringLiteral("tabCountry"));
        ds.SetConnection(FConnection.get());
        ds.SetUpdateTable(QStringLiteral("VRL_COUNTRY"));
        ds.SetKeyField(QStringLiteral("ID"));
        // Of the numbers 10, 20 and null only 20 passes, which leaves Croatia.
        ds.SetFilter(QStringLiteral("UNIQUE_NUMBER >= 15"));
        ds.SetFiltered(true);
        ds.OpenFetched(fetched);
        QCOMPARE(ds.RecordCount(), 1);
        QCOMPARE(ds.Value(QStringLiteral("NAME")).toString(), QStringLiteral("Croatia"));
        ds.Edit();
        ds.SetValue(QStringLiteral("NAME"), QStringLiteral("Hrvatska"));
        ds.Post();
        QCOMPARE(applyInTransaction(ds), 0);
        ds.SetFiltered(false);
        // The filter only hid the other rows, so all three return when it is switched off.
        QCOMPARE(ds.RecordCount(), 3);
        ds.Close();
        QCOMPARE(readBack(QStringLiteral("SELECT ID, OLD_NAME, NEW_NAME FROM WRITE_LOG;")),
                 QStringList{QStringLiteral("2|Croatia|Hrvatska")});
    }

    // Queues an insert, a delete and an update of which only the update can fail, then checks that
    // the other two are undone along with it.
    void failedApplyRollsBackEverything()
    {
        CachedDataSet ds(QStringLiteral("tabCountry"));
        prepare(ds);
        QStringList reports;
        // Builds set name, change kind, ID and message into one text. The ID is read through the
        // set, so the handler depends on the failing row being the current one during the call.
        ds.OnReconcileError = [&](CachedDataSet &set, const QString &message, TRowState kind) {
            reports << set.Name() + QLatin1Char('/') + RowStateName(kind) + QLatin1Char('/')
                           + set.Value(QStringLiteral("ID")).toString() + QLatin1Char('/') + message;
            return TReconcileAction::Skip;
        };
        ds.Append();
        ds.SetValue(QStringLiteral("NAME"), QStringLiteral("New land"));
        ds.Post();
        QVERIFY(ds.Locate(QStringLiteral("ID"), {3}));
        ds.Delete();
        QVERIFY(ds.Locate(QStringLiteral("ID"), {2}));
        ds.Edit();
        // A null QVariant stands for SQL NULL, which the NOT NULL column NAME refuses.
        ds.SetValue(QStringLiteral("NAME"), QVariant());
        ds.Post();

        QCOMPARE(applyInTransaction(ds), 1);
        QCOMPARE(reports.size(), 1);
        QVERIFY2(reports.first().startsWith(QLatin1String("tabCountry/rsModified/2/")), qPrintable(reports.first()));
        QVERIFY2(reports.first().contains(QLatin1String("NAME")), qPrintable(reports.first()));
        // Cancelled: the cache is back to what was fetched.
        QVERIFY(!ds.UpdatesPending());
        // The value of ID 2 and the rows read by isql tell which three these are, since one row
        // added and one deleted would also make 3.
        QCOMPARE(ds.RecordCount(), 3);
        QVERIFY(ds.Locate(QStringLiteral("ID"), {2}));
        QCOMPARE(ds.Value(QStringLiteral("NAME")).toString(), QStringLiteral("Croatia"));
        ds.Close();
        QCOMPARE(readBack(QStringLiteral("SELECT ID, NAME FROM VRL_COUNTRY ORDER BY ID;")),
                 (QStringList{QStringLiteral("1|Slovenia"), QStringLiteral("2|Croatia"), QStringLiteral("3|Austria")}));
    }

    // Covers three kinds of column that must stay out of the written statements: computed in the
    // table, computed in the query, and joined from another table.
    void computedAndJoinedColumnsAreNeverWritten()
    {
        CachedDataSet ds(QStringLiteral("tabCountry"));
        ds.SetConnection(FConnection.get());
        ds.SetUpdateTable(QStringLiteral("VRL_COUNTRY"));
        ds.SetKeyField(QStringLiteral("ID"));
        ds.SetGenerator(QStringLiteral("VRL_COUNTRY_ID_GEN"));
        // SYS of the joined row shares a name with a column of the update table.
        ds.SetSQL(QStringLiteral("SELECT C.ID, C.NAME, C.NAME_UPPER, O.SYS, LPAD(C.ID, 7, '0') AS INDEX_AUTO_SHOW "
                                 "FROM VRL_COUNTRY C LEFT JOIN VRL_COLLECTION O ON O.ID = C.ID"));
        ds.Open();
        QVERIFY(ds.FieldDef(ds.FieldIndex(QStringLiteral("NAME"))).InUpdates);
        // Firebird refuses a value for a computed column, so letting one of these into an update
        // would make the whole row fail.
        for (const char *name : {"NAME_UPPER", "INDEX_AUTO_SHOW"})
            QVERIFY2(!ds.FieldDef(ds.FieldIndex(QLatin1String(name))).InUpdates, name);
        QVERIFY(ds.Locate(QStringLiteral("ID"), {1}));
        ds.Edit();
        ds.SetValue(QStringLiteral("NAME"), QStringLiteral("Slovenija"));
        // Setting such a field raises no error; the value stays in the cache and is left out when
        // the row is written.
        ds.SetValue(QStringLiteral("NAME_UPPER"), QStringLiteral("ignored"));
        ds.SetValue(QStringLiteral("INDEX_AUTO_SHOW"), QStringLiteral("ignored"));
        ds.Post();
        ds.Append();
        ds.SetValue(QStringLiteral("NAME"), QStringLiteral("Italia"));
        ds.SetValue(QStringLiteral("NAME_UPPER"), QStringLiteral("ignored"));
        ds.Post();
        QCOMPARE(applyInTransaction(ds), 0);
        ds.Close();
        // The upper-case names come from the database's own computation on the new NAME, not from
        // the text set above. 101 is the generator's first value.
        QCOMPARE(readBack(QStringLiteral("SELECT ID, NAME_UPPER FROM VRL_COUNTRY WHERE ID IN (1, 101) ORDER BY ID;")),
                 (QStringList{QStringLiteral("1|SLOVENIJA"), QStringLiteral("101|ITALIA")}));
    }

    // Walks one set through the states of its cache: a cancelled edit, a cancelled insert, an
    // insert deleted again and a real delete.
    void cacheStatesAndCancel()
    {
        CachedDataSet ds(QStringLiteral("tabCountry"));
        prepare(ds);
        ds.First();
        ds.Edit();
        ds.SetValue(QStringLiteral("NAME"), QStringLiteral("X"));
        // While the edit is open the fetched value stays readable beside the new one; Cancel
        // depends on it to restore the row.
        QCOMPARE(ds.OldValue(QStringLiteral("NAME")).toString(), QStringLiteral("Slovenia"));
        ds.Cancel();
        QCOMPARE(ds.Value(QStringLiteral("NAME")).toString(), QStringLiteral("Slovenia"));
        QVERIFY(!ds.UpdatesPending());

        ds.Insert();
        ds.Cancel();
        QCOMPARE(ds.RecordCount(), 3);
        ds.Append();
        ds.SetValue(QStringLiteral("NAME"), QStringLiteral("Temp"));
        ds.Post();
        ds.Delete(); // an inserted row that is deleted leaves no trace
        QCOMPARE(ds.ChangeCount(), 0);

        ds.Last();
        ds.Delete();
        // A deleted row leaves the view at once but still counts as a change until it has been
        // applied.
        QCOMPARE(ds.RecordCount(), 2);
        QCOMPARE(ds.ChangeCount(), 1);
        QCOMPARE(applyInTransaction(ds), 0);
        QCOMPARE(ds.ChangeCount(), 0);
        QCOMPARE(FConnection->ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM VRL_COUNTRY")).toInt(), 2);

        // Writing needs Edit, Insert or Append first, and an unknown field name is an error rather
        // than a null value.
        QVERIFY_THROWS_EXCEPTION(EError, ds.SetValue(QStringLiteral("NAME"), QStringLiteral("not editing")));
        QVERIFY_THROWS_EXCEPTION(EError, ds.Value(QStringLiteral("NO_SUCH_FIELD")));
    }

    // The row is deleted behind the cache after the fetch, so the update finds nothing to change.
    // SQL itself sees no error in that; the set has to count it as a failed row.
    void updateOfVanishedRowIsReported()
    {
        CachedDataSet ds(QStringLiteral("tabCountry"));
        prepare(ds);
        FConnection->ExecSQL(QStringLiteral("DELETE FROM VRL_COUNTRY WHERE ID = 1"));
        ds.First();
        ds.Edit();
        ds.SetValue(QStringLiteral("NAME"), QStringLiteral("Gone"));
        ds.Post();
        QCOMPARE(applyInTransaction(ds), 1);
    }

    // The expected IDs refer to the four rows built in filters(): IDs 1 and 3 are checked, 2 and 3
    // are in group 7, 4 is in group 8 and 1 has no group.
    void filters_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QList<int>>("ids");
        QTest::newRow("checked") << QStringLiteral("(CHECKED = 1)") << QList<int>{1, 3};
        QTest::newRow("group") << QStringLiteral("(GROUP_ID = 7)") << QList<int>{2, 3};
        // In a filter, unequal to null means that the field has a value. In SQL the same
        // comparison would match no row.
        QTest::newRow("not null") << QStringLiteral("(GROUP_ID <> null)") << QList<int>{2, 3, 4};
        QTest::newRow("is null") << QStringLiteral("GROUP_ID IS NULL") << QList<int>{1};
        QTest::newRow("in") << QStringLiteral("(ID IN (1, 4, 99))") << QList<int>{1, 4};
        QTest::newRow("not in") << QStringLiteral("ID NOT IN (1, 4)") << QList<int>{2, 3};
        QTest::newRow("and or") << QStringLiteral("(CHECKED = 1) AND ((GROUP_ID = 7) OR (ID = 1))") << QList<int>{1, 3};
        // The doubled quote stands for one quote character, and O'Brien matches in spite of its
        // capitals because the test makes the filter ignore case.
        QTest::newRow("text case") << QStringLiteral("NAME = 'o''brien'") << QList<int>{4};
        QTest::newRow("comparison") << QStringLiteral("ID >= 3") << QList<int>{3, 4};
        QTest::newRow("empty") << QString() << QList<int>{1, 2, 3, 4};
    }

    void filters()
    {
        QFETCH(QString, filter);
        QFETCH(QList<int>, ids);
        TMemTable table(QStringLiteral("cdsTest"));
        table.AddFieldDef(QStringLiteral("ID"), QMetaType::Int);
        table.AddFieldDef(QStringLiteral("CHECKED"), QMetaType::Bool);
        table.AddFieldDef(QStringLiteral("GROUP_ID"), QMetaType::Int);
        table.AddFieldDef(QStringLiteral("NAME"), QMetaType::QString, 50);
        table.CreateDataSet();
        const QList<QVariantList> rows{{1, true, QVariant(), QStringLiteral("a")},
                                       {2, false, 7, QStringLiteral("b")},
                                       {3, true, 7, QStringLiteral("c")},
                                       {4, false, 8, QStringLiteral("O'Brien")}};
        for (const QVariantList &row : rows) {
            table.Append();
            for (int i = 0; i < row.size(); ++i)
                table.SetValue(i, row.at(i));
            table.Post();
        }
        table.SetFilterCaseInsensitive(true);
        table.SetFilter(filter);
        table.SetFiltered(true);
        QList<int> seen;
        // Collects the IDs by moving through the view, so rows hidden by the filter must be
        // skipped by First and Next.
        for (table.First(); !table.Eof(); table.Next())
            seen << table.Value(QStringLiteral("ID")).toInt();
        QCOMPARE(seen, ids);
        // A row edited out of the filter leaves the view.
        if (!ids.isEmpty() && filter == QLatin1String("(CHECKED = 1)")) {
            // The first visible row has ID 1. Unchecking it breaks the condition, so of the two
            // matching rows one remains after Post.
            table.First();
            table.Edit();
            table.SetValue(QStringLiteral("CHECKED"), false);
            table.Post();
            QCOMPARE(table.RecordCount(), ids.size() - 1);
        }
    }

    void badFilterIsReported_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::newRow("unknown field") << QStringLiteral("(NOPE = 1)");
        QTest::newRow("unclosed") << QStringLiteral("(ID = 1");
        QTest::newRow("quote") << QStringLiteral("NAME = 'x");
        QTest::newRow("operator") << QStringLiteral("ID ! 1");
    }

    // The error must come out of SetFilter itself, where the caller can still react, and not from
    // a later move through the rows.
    void badFilterIsReported()
    {
        QFETCH(QString, filter);
        TMemTable table(QStringLiteral("cdsTest"));
        table.AddFieldDef(QStringLiteral("ID"), QMetaType::Int);
        table.AddFieldDef(QStringLiteral("NAME"), QMetaType::QString);
        table.CreateDataSet();
        table.SetFiltered(true);
        QVERIFY_THROWS_EXCEPTION(EError, table.SetFilter(filter));
        QCOMPARE(table.Filter(), QString()); // the old filter stays
    }

    // Lets Firebird sort the names by the UNICODE_CI column and requires the same order from the
    // local index, in both directions. The two must agree so that sorting in memory gives the
    // order a query would.
    void localSortMatchesUnicodeCi()
    {
        // Mixes accents, letter case, letters with a stroke, digits, hyphens, quotes and spaces;
        // many names differ from a neighbour only in accent or case.
        const QStringList names{
            QStringLiteral("zebra"), QStringLiteral("Zèbre"), QStringLiteral("Ångström"), QStringLiteral("angstrom"),
            QStringLiteral("Österreich"), QStringLiteral("osterreich"), QStringLiteral("ñandú"), QStringLiteral("Nandu"),
            QStringLiteral("Île"), QStringLiteral("ibiza"), QStringLiteral("čaj"), QStringLiteral("Caj"),
            QStringLiteral("Ćevapi"), QStringLiteral("Ärger"), QStringLiteral("arger"), QStringLiteral("Zürich"),
            QStringLiteral("zurich"), QStringLiteral("Łódź"), QStringLiteral("lodz"), QStringLiteral("Ølen"),
            QStringLiteral("olen"), QStringLiteral("D'Artagnan"), QStringLiteral("de la Cruz"),
            QStringLiteral("Del Monte"), QStringLiteral("123"), QStringLiteral("a-b"), QStringLiteral("ab"),
            QStringLiteral("Ab c"), QStringLiteral("Émile"), QStringLiteral("emilia"), QStringLiteral("ÉMILE B")};
        int id = 0;
        // A braced list is evaluated from left to right, so the first row gets ID 1 and COU_ID
        // 999. COU_ID thus falls as ID rises, and a sort by the number instead of the name would
        // show.
        for (const QString &name : names)
            FConnection->ExecSQL(QStringLiteral("INSERT INTO VRL_COLLECTION (ID, COU_ID, COU_NAME) VALUES (?, ?, ?)"),
                                 {++id, 1000 - id, name});
        // Two rows without a name check where nulls go and that ID orders them among themselves.
        FConnection->ExecSQL(QStringLiteral("INSERT INTO VRL_COLLECTION (ID, COU_ID, COU_NAME) VALUES (?, NULL, NULL)"),
                             {++id});
        FConnection->ExecSQL(QStringLiteral("INSERT INTO VRL_COLLECTION (ID, COU_ID, COU_NAME) VALUES (?, NULL, NULL)"),
                             {++id});

        // Must run before the data set below is opened, because readBack closes the connection.
        const auto databaseOrder = [&](const QString &order) {
            QStringList result;
            for (const QString &row : readBack(QStringLiteral("SELECT ID FROM VRL_COLLECTION ORDER BY ") + order
                                               + QStringLiteral(";")))
                result << row;
            return result;
        };
        const QStringList ascending = databaseOrder(QStringLiteral("COU_NAME NULLS FIRST, ID"));
        // Nulls come first here too, and only the name is reversed: ID still breaks ties in
        // ascending order.
        const QStringList descending = databaseOrder(QStringLiteral("COU_NAME DESC NULLS FIRST, ID"));

        CachedDataSet ds(QStringLiteral("tabMain"));
        ds.SetConnection(FConnection.get());
        ds.SetUpdateTable(QStringLiteral("VRL_COLLECTION"));
        ds.SetKeyField(QStringLiteral("ID"));
        // The fetch order runs against ID, so a sort that did nothing could not pass for the
        // expected one.
        ds.SetSQL(QStringLiteral("SELECT * FROM VRL_COLLECTION ORDER BY ID DESC"));
        ds.Open();
        const auto localOrder = [&] {
            QStringList result;
            for (ds.First(); !ds.Eof(); ds.Next())
                result << ds.Value(QStringLiteral("ID")).toString();
            return result;
        };
        // COU_ID sorts by the country's name; ID breaks ties as in the database query.
        SetDataSetSortIndex(&ds, {QStringLiteral("COU_ID"), QStringLiteral("ID")}, {}, true, false);
        QCOMPARE(ds.IndexName(), QStringLiteral("SortFields"));
        QCOMPARE(localOrder(), ascending);
        // The third argument names the fields to sort downwards; ID is not among them and stays
        // ascending.
        SetDataSetSortIndex(&ds, {QStringLiteral("COU_ID"), QStringLiteral("ID")}, {QStringLiteral("COU_ID")}, true, false);
        QCOMPARE(localOrder(), descending);

        ClearDataSetSortIndex(&ds);
        QCOMPARE(ds.IndexName(), QString());
        // Without an index the fetch order returns, which starts with the highest ID; id still
        // holds that number.
        QCOMPARE(localOrder().first(), QString::number(id));
    }

    // IDs 1 to 4 get the names n4 to n1, and ID 3 alone has NEW_SORT 0. By name the order is 4, 3,
    // 2, 1; with NEW_SORT in front it becomes 3, 4, 2, 1.
    void sortIndexKeepsPositionAndNewRowsFirst()
    {
        for (int id = 1; id <= 4; ++id)
            FConnection->ExecSQL(QStringLiteral("INSERT INTO VRL_COLLECTION (ID, COU_NAME, NEW_SORT) VALUES (?, ?, ?)"),
                                 {id, QStringLiteral("n%1").arg(5 - id), id == 3 ? 0 : 1});
        CachedDataSet ds(QStringLiteral("tabMain"));
        ds.SetConnection(FConnection.get());
        ds.SetSQL(QStringLiteral("SELECT * FROM VRL_COLLECTION"));
        ds.Open();
        QVERIFY(ds.Locate(QStringLiteral("ID"), {2}));
        // Taken before the sort and used after it: the bookmark holds on to the row, not to its
        // place in the order.
        const TBookmark mark = ds.GetBookmark();
        SetDataSetSortIndex(&ds, {QStringLiteral("COU_NAME")}, {}, true, true);
        QCOMPARE(ds.Value(QStringLiteral("ID")).toInt(), 2); // position kept
        ds.First();
        QCOMPARE(ds.Value(QStringLiteral("ID")).toInt(), 3); // NEW_SORT first
        ds.Next();
        QCOMPARE(ds.Value(QStringLiteral("ID")).toInt(), 4);
        QVERIFY(ds.GotoBookmark(mark));
        QCOMPARE(ds.Value(QStringLiteral("ID")).toInt(), 2);

        // A field that does not exist: the error reaches the caller, the position stays.
        QVERIFY_THROWS_EXCEPTION(EError, SetDataSetSortIndex(&ds, {QStringLiteral("MISSING")}, {}, true, false));
        QCOMPARE(ds.Value(QStringLiteral("ID")).toInt(), 2);
        // Controls left disabled by the failed call would keep attached views from following the
        // set from then on.
        QVERIFY(!ds.ControlsDisabled());
        // A null data set is accepted and nothing happens.
        SetDataSetSortIndex(nullptr, {QStringLiteral("ID")}, {}, false, false);
    }

    // For this table the flags that put new rows first and sort by a country's name have no
    // effect: with NEW_SORT in front, c with its 0 would lead, yet a comes first.
    void memTableSortIgnoresFlags()
    {
        TMemTable table(QStringLiteral("cdsImportStampData"));
        table.AddFieldDef(QStringLiteral("NEW_SORT"), QMetaType::Int);
        table.AddFieldDef(QStringLiteral("NAME"), QMetaType::QString);
        table.CreateDataSet();
        for (const auto &[sort, name] : {std::pair{1, "b"}, std::pair{0, "c"}, std::pair{1, "a"}}) {
            table.Append();
            table.SetValue(QStringLiteral("NEW_SORT"), sort);
            table.SetValue(QStringLiteral("NAME"), QString::fromLatin1(name));
            table.Post();
        }
        // Posting into a memory table leaves no change waiting to be applied.
        QVERIFY(!table.UpdatesPending());
        SetDataSetSortIndex(&table, {QStringLiteral("NAME")}, {}, true, true);
        table.First();
        QCOMPARE(table.Value(QStringLiteral("NAME")).toString(), QStringLiteral("a"));
        // An empty field list removes the index instead of building one.
        SetDataSetSortIndex(&table, {}, {}, true, true);
        QCOMPARE(table.IndexName(), QString());
        table.EmptyDataSet();
        QVERIFY(table.IsEmpty());
        // Emptying takes the rows away but leaves the table open for new ones.
        QVERIFY(table.Active());
    }

    // A post that leaves the row in order keeps it where it is, also among
    // rows of the same key; one that changes the key moves it.
    void postedRowKeepsItsPlaceAmongEqualKeys()
    {
        TMemTable table(QStringLiteral("cdsImportStampData"));
        table.AddFieldDef(QStringLiteral("YEAR"), QMetaType::QString);
        table.AddFieldDef(QStringLiteral("NAME"), QMetaType::QString);
        table.AddFieldDef(QStringLiteral("CHECKED"), QMetaType::Bool);
        table.CreateDataSet();
        for (const char *name : {"a", "b", "c", "d"}) {
            table.Append();
            table.SetValue(QStringLiteral("YEAR"), name == QLatin1String("d") ? "2018" : "2019");
            table.SetValue(QStringLiteral("NAME"), QString::fromLatin1(name));
            table.Post();
        }
        // Sorted downwards by YEAR, the three rows of 2019 come before d with 2018, and a, b and c
        // keep the order in which they were added.
        SetDataSetSortIndex(&table, {QStringLiteral("YEAR")}, {QStringLiteral("YEAR")}, true, true);
        auto names = [&table] {
            QString order;
            // ValueAt reads by row number, counted from 0, without moving the current record.
            for (int row = 0; row < table.RecordCount(); ++row)
                order += table.ValueAt(row, table.FieldIndex(QStringLiteral("NAME"))).toString();
            return order;
        };
        QCOMPARE(names(), QStringLiteral("abcd"));
        // Record numbers count from 1, unlike the rows of ValueAt, so this is row a.
        table.SetRecNo(1);
        table.Edit();
        table.SetValue(QStringLiteral("CHECKED"), true);
        table.Post();
        QCOMPARE(names(), QStringLiteral("abcd"));
        QCOMPARE(table.RecNo(), 1);
        table.Edit();
        // 2017 is below d's 2018, so a goes to the end of the descending order.
        table.SetValue(QStringLiteral("YEAR"), QStringLiteral("2017"));
        table.Post();
        QCOMPARE(names(), QStringLiteral("bcda"));
    }

    // Sets fields one after another within a single edit and asks after each step whether the
    // record really differs from what was fetched.
    void recordModifiedTest()
    {
        // Done before the set is opened, so that C.* in the query includes the new column. The
        // change stays in this test's copy of the database.
        FConnection->ExecSQL(QStringLiteral("ALTER TABLE VRL_COUNTRY ADD RECORD_LAST_EDIT DATE"));
        CachedDataSet ds(QStringLiteral("tabCountry"));
        prepare(ds);
        ds.First();
        QVERIFY(!IsRecordModified(&ds));
        ds.Edit();
        // The date of the last edit does not count, otherwise stamping it would by itself make a
        // record look modified.
        ds.SetValue(QStringLiteral("RECORD_LAST_EDIT"), QDate(2024, 1, 1));
        ds.SetValue(QStringLiteral("NOTE"), QStringLiteral("blobs do not count"));
        ds.SetValue(QStringLiteral("INDEX_AUTO_SHOW"), QStringLiteral("nor computed ones"));
        QVERIFY(!IsRecordModified(&ds));
        ds.SetValue(QStringLiteral("NAME"), QStringLiteral("SLOVENIA")); // case counts
        QVERIFY(IsRecordModified(&ds));
        // NAME goes back to its fetched value, so that the next check rests on UNIQUE_NUMBER
        // alone, which changes from 10 to null.
        ds.SetValue(QStringLiteral("NAME"), QStringLiteral("Slovenia"));
        ds.SetValue(QStringLiteral("UNIQUE_NUMBER"), QVariant());
        QVERIFY(IsRecordModified(&ds));
        ds.Cancel();
        ds.Append();
        // A new record counts as modified before the test has set any field in it.
        QVERIFY(IsRecordModified(&ds));
        ds.Cancel();
        QVERIFY(!IsRecordModified(nullptr));
    }

    // Changes the set in every way a grid would see: edit through the model, append, sort, moved
    // row, disabled controls, filter, delete, cancel and reopen. The tester checks the model's
    // structure and signals along the way.
    void modelPassesTesterThroughChanges()
    {
        CachedDataSet ds(QStringLiteral("tabCountry"));
        // Model and tester are attached while the set is still closed, so that they witness its
        // opening as well.
        DataSetTableModel model(&ds);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        prepare(ds);
        model.SetPictureFields({QStringLiteral("PIC")});
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.columnCount(), ds.FieldCount());
        QCOMPARE(model.index(0, ds.FieldIndex(QStringLiteral("NAME"))).data().toString(), QStringLiteral("Slovenia"));

        // The edit goes through the model into Croatia, the second row, and the set then reports
        // that row as modified.
        QVERIFY(model.setData(model.index(1, ds.FieldIndex(QStringLiteral("NAME"))), QStringLiteral("Hrvaška")));
        QCOMPARE(ds.UpdateStatus(), rsModified);
        QVERIFY(!(model.flags(model.index(0, ds.FieldIndex(QStringLiteral("NAME_UPPER")))) & Qt::ItemIsEditable));

        QImage image(3, 3, QImage::Format_RGB32);
        image.fill(Qt::blue);
        // The bytes are PNG whatever the array's name says.
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        image.save(&buffer, "PNG");
        ds.Append();
        ds.SetValue(QStringLiteral("NAME"), QStringLiteral("Zambia"));
        ds.SetValue(QStringLiteral("PIC"), jpeg);
        ds.Post();
        QCOMPARE(model.rowCount(), 4);
        // Row 3 is the appended one. For a picture field the decoration role gives the decoded
        // image instead of the bytes.
        const QVariant decoration = model.index(3, ds.FieldIndex(QStringLiteral("PIC"))).data(Qt::DecorationRole);
        QCOMPARE(decoration.value<QImage>().size(), QSize(3, 3));

        // Sorted downwards by name the rows are Zambia, Slovenia, Hrvaška, Austria.
        SetDataSetSortIndex(&ds, {QStringLiteral("NAME")}, {QStringLiteral("NAME")}, true, false);
        QCOMPARE(model.index(0, ds.FieldIndex(QStringLiteral("NAME"))).data().toString(), QStringLiteral("Zambia"));
        ds.First();
        ds.Edit();
        ds.SetValue(QStringLiteral("NAME"), QStringLiteral("Albania")); // moves to the end of the index
        ds.Post();
        QCOMPARE(model.index(3, ds.FieldIndex(QStringLiteral("NAME"))).data().toString(), QStringLiteral("Albania"));
        // Changes made while the controls are disabled reach the view at the end.
        ds.DisableControls();
        ds.Last();
        ds.Edit();
        ds.SetValue(QStringLiteral("NAME"), QStringLiteral("Andorra"));
        ds.Post();
        // Read while the controls are still disabled: Andorra takes Albania's place, still behind
        // Austria in the descending order, so the row number is the same.
        QCOMPARE(model.index(3, ds.FieldIndex(QStringLiteral("NAME"))).data().toString(), QStringLiteral("Andorra"));
        ds.EnableControls();
        ds.SetFilter(QStringLiteral("UNIQUE_NUMBER IS NULL"));
        ds.SetFiltered(true);
        // Austria and the appended Andorra have no UNIQUE_NUMBER.
        QCOMPARE(model.rowCount(), 2);
        ds.First();
        ds.Delete();
        QCOMPARE(model.rowCount(), 1);
        ds.CancelUpdates();
        ds.Close();
        QCOMPARE(model.rowCount(), 0);
        ds.Open();
        // The filter outlasts closing and reopening. Nothing was applied to the file, so the
        // deleted Austria is back and the appended row is gone, which leaves one match.
        QCOMPARE(model.rowCount(), 1);
    }
};

QTEST_MAIN(TestCachedDataSet)
#include "tst_cacheddataset.moc"
