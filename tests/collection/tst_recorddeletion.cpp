// Deleting the browser's selected records on a real file, read back with isql-fb.
#include "CollectionFixture.h"

#include "collection/RecordDeletion.h"
#include "database/CachedDataSet.h"
#include "database/DataModuleVorelon.h"
#include "framework/TarnSettings.h"
#include "support/FailOnWarning.h"
#include "support/RecordingPrompt.h"

#include <QtTest>

#include <memory>

namespace {

// Records 1 to 12, each with one row in every detail table.
const char *const kRows = R"(
SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE I INTEGER = 1;
BEGIN
  WHILE (I <= 12) DO
  BEGIN
    INSERT INTO VRL_COLLECTION (ID, NAME) VALUES (:I, 'Stamp ' || :I);
    INSERT INTO VRL_IMAGE (ID, COL_ID, POS) VALUES (:I, :I, 1);
    INSERT INTO VRL_COL_KEY_LINK (ID, KEY_ID, COL_ID) VALUES (:I, 1, :I);
    INSERT INTO VRL_COL_STA_LINK (ID, COL_ID, STA_ID) VALUES (:I, :I, 2);
    INSERT INTO VRL_COLLECTION_QUANTITES (ID, COL_ID) VALUES (:I, :I);
    INSERT INTO VRL_COLLECTION_PURCHASES (ID, COL_ID) VALUES (:I, :I);
    INSERT INTO VRL_COLLECTION_SALES (ID, COL_ID) VALUES (:I, :I);
    I = I + 1;
  END
END^
SET TERM ; ^
CREATE EXCEPTION E_KEEP_RECORD 'This record stays';
)";

// VRL_COLLECTION is the only table read by its ID; the others are read by COL_ID. The order here
// is also the order of the lists that storedIds returns.
const QStringList kTables{"VRL_COLLECTION",           "VRL_IMAGE",
                          "VRL_COL_KEY_LINK",         "VRL_COL_STA_LINK",
                          "VRL_COLLECTION_QUANTITES", "VRL_COLLECTION_PURCHASES",
                          "VRL_COLLECTION_SALES"};

}

// The tests that delete each create a file of their own, so the records missing after one do not
// affect the next.
class TestRecordDeletion : public QObject {
    Q_OBJECT

    QString FPath;
    // Declared before the list, which works through this module's connection and has to be
    // destroyed first.
    std::unique_ptr<TDMVorelon> FDm;
    std::unique_ptr<CachedDataSet> FList;

    // The first page of six records, as the browser holds it.
    void openPage(const QString &name)
    {
        FPath = CreateCollectionFixture(name, QString::fromUtf8(kRows));
        QVERIFY(!FPath.isEmpty());
        FDm = std::make_unique<TDMVorelon>();
        // Has to happen before Open, so that the module's own handler does not run on this small
        // fixture.
        FDm->FDConnection1.AfterConnect = nullptr;
        FDm->FDConnection1.SetDatabase(FPath);
        FDm->FDConnection1.Open();
        FList = std::make_unique<CachedDataSet>(QStringLiteral("tabCollectionList"));
        // The page holds records 1 to 6 while the file holds 12, so the tests can tell records off
        // the page from deleted ones.
        FDm->PrepareDataSet(*FList, QStringLiteral("VRL_COLLECTION"), QStringLiteral("VRL_COLLECTION_ID_GEN"),
                            QStringLiteral("SELECT ID, NAME FROM VRL_COLLECTION WHERE ID <= 6 ORDER BY ID"));
    }

    // Reads by row index without moving the current record, whose position the tests check
    // afterwards.
    QList<qint64> pageIds() const
    {
        QList<qint64> ids;
        for (int row = 0; row < FList->RecordCount(); ++row)
            ids << FList->ValueAt(row, FList->FieldIndex(QStringLiteral("ID"))).toLongLong();
        return ids;
    }

    // The COL_ID (ID for records) values of every table, in one isql-fb run.
    QList<QStringList> storedIds()
    {
        // Closes the list and the connection so that isql-fb can read the file alone. The tests
        // therefore call this last, after their checks on the list.
        FList->Close();
        FDm->FDConnection1.Close();
        QStringList selects;
        for (const QString &table : kTables)
            selects << QStringLiteral("SELECT %1 FROM %2 ORDER BY 1")
                           .arg(table == u"VRL_COLLECTION" ? QStringLiteral("ID") : QStringLiteral("COL_ID"), table);
        return FirebirdTestDb::isqlRowSetList(FPath, selects);
    }

    static QStringList numbers(std::initializer_list<int> values)
    {
        QStringList result;
        for (int value : values)
            result << QString::number(value);
        return result;
    }

private slots:
    void init()
    {
        failOnAnyWarning();
        // Settings is global and questions() changes it, so each test starts again from true.
        Settings.ConformationDelete = true;
    }

    void cleanup()
    {
        FList.reset();
        FDm.reset();
    }

    void questions_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("asked");
        QTest::newRow("one") << true << 1 << "yesno: Are you sure that you want to delete the selected record?";
        QTest::newRow("three")
            << true << 3 << "yesno: Are you sure that you want to delete all selected (3) records ?";
        QTest::newRow("not asked") << false << 3 << "";
    }

    void questions()
    {
        QFETCH(bool, confirm);
        QFETCH(int, count);
        QFETCH(QString, asked);
        Settings.ConformationDelete = confirm;
        // Both answers are tried for each row. With confirmation switched off the result is true
        // even when the prompt would say no, because nothing is asked.
        for (bool yes : {true, false}) {
            RecordingPrompt prompt;
            prompt.yesNoAnswer = yes;
            QCOMPARE(TRecordDeletion::ConfirmDeletion(count), yes || !confirm);
            QCOMPARE(prompt.shown, asked.isEmpty() ? QStringList() : QStringList{asked});
        }
    }

    void deletesTheRecordsWithTheirDetails()
    {
        openPage(QStringLiteral("delete_details"));
        TRecordDeletion deletion(*FDm, *FList, QStringLiteral("frmVorelCollection"));
        // Record numbers count from 1, while the selected rows passed below count from 0: rows 1,
        // 4 and 2 are IDs 2, 5 and 3, in the order given. Without a selection the current record
        // is taken.
        FList->SetRecNo(4);
        QCOMPARE(deletion.IdsToDelete({}), QList<qint64>{4});
        const QList<qint64> ids = deletion.IdsToDelete({1, 4, 2});
        QCOMPARE(ids, (QList<qint64>{2, 5, 3}));
        RecordingPrompt prompt;
        // Record 9 is on another page, so not deleted here.
        QCOMPARE(deletion.DeleteRecords(ids + QList<qint64>{9}), 3);
        QCOMPARE(prompt.shown, QStringList());
        QCOMPARE(pageIds(), (QList<qint64>{1, 4, 6}));
        // The current record was not among the deleted ones, so the list has to stay on it
        // although rows before it are gone.
        QCOMPARE(FList->Value(QStringLiteral("ID")).toLongLong(), 4);
        QVERIFY(!FList->UpdatesPending());
        // Record 9 is still stored along with its details, and so are the other records beyond the
        // page.
        const QStringList left = numbers({1, 4, 6, 7, 8, 9, 10, 11, 12});
        const QList<QStringList> stored = storedIds();
        for (int i = 0; i < kTables.size(); ++i)
            QCOMPARE(stored.value(i), left);
    }

    void aRejectedDeleteRollsEverythingBack()
    {
        openPage(QStringLiteral("delete_rejected"));
        // Only record 5 is refused. It stands between 3 and 6 in the call below, so the test also
        // covers a record that could have been deleted by itself.
        FDm->FDConnection1.ExecSQL(QStringLiteral(
            "CREATE TRIGGER KEEP_FIVE FOR VRL_COLLECTION BEFORE DELETE AS "
            "BEGIN IF (OLD.ID = 5) THEN EXCEPTION E_KEEP_RECORD; END"));
        TRecordDeletion deletion(*FDm, *FList, QStringLiteral("frmVorelCollection"));
        FList->SetRecNo(2);
        RecordingPrompt prompt;
        // One refusal makes the whole call count as 0, not as the number of records that could
        // have gone.
        QCOMPARE(deletion.DeleteRecords({3, 5, 6}), 0);
        QCOMPARE(prompt.shown.size(), 1);
        QVERIFY2(prompt.shown.first().startsWith(
                     QStringLiteral("error: Error at Applying Data.\nForm: frmVorelCollection")),
                 qPrintable(prompt.shown.first()));
        QVERIFY2(prompt.shown.first().contains(QStringLiteral("This record stays")), qPrintable(prompt.shown.first()));
        // The rows removed from the page are back, the list is still on record 2 and no change is
        // left waiting for a later save.
        QCOMPARE(pageIds(), (QList<qint64>{1, 2, 3, 4, 5, 6}));
        QCOMPARE(FList->Value(QStringLiteral("ID")).toLongLong(), 2);
        QVERIFY(!FList->UpdatesPending());
        const QStringList all = numbers({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
        const QList<QStringList> stored = storedIds();
        // value() gives an empty list when isql-fb returned fewer results than tables, so the
        // comparison fails instead of reading past the end.
        for (int i = 0; i < kTables.size(); ++i)
            QCOMPARE(stored.value(i), all);
    }
};

// No widgets are shown, since RecordingPrompt answers the questions, so no GUI application is
// needed.
QTEST_GUILESS_MAIN(TestRecordDeletion)
#include "tst_recorddeletion.moc"
