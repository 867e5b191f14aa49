// The form-style bulk edit on a real collection file through the browser's
// own post rules, read back with isql-fb after the program closed it.
#include "CollectionFixture.h"

#include "collection/BrowserDataSetRules.h"
#include "collection/BulkRecordEdit.h"
#include "database/CachedDataSet.h"
#include "database/FDConnection.h"
#include "framework/BusyIndicator.h"

#include <QtTest>

#include <memory>

namespace {

// Records 1 to 3; 1 and 2 have a country, a primary picture and two further
// pictures, record 3 one further picture.
const char *const kRows = R"(
INSERT INTO VRL_COUNTRY (ID, NAME) VALUES (10, 'Austria');
INSERT INTO VRL_COUNTRY (ID, NAME) VALUES (11, 'Belgium');
INSERT INTO VRL_COLLECTION (ID, NAME, COU_ID, COU_NAME, OVERPRINT, WATERMARKED, SCOTT_NUMBER, SYNC, IMAGE,
  RECORD_LAST_COLNECT_DATA_EDIT) VALUES (1, 'first', 10, 'Austria', 0, 0, '1', 0, x'0102', '2001-01-01 10:00:00');
INSERT INTO VRL_COLLECTION (ID, NAME, COU_ID, COU_NAME, OVERPRINT, WATERMARKED, SCOTT_NUMBER, SYNC, IMAGE,
  RECORD_LAST_COLNECT_DATA_EDIT) VALUES (2, 'second', 10, 'Austria', -1, -1, '2', 0, x'0304', '2001-01-01 10:00:00');
INSERT INTO VRL_COLLECTION (ID, NAME, SYNC) VALUES (3, 'third', 0);
INSERT INTO VRL_IMAGE (ID, COL_ID, NAME) VALUES (1, 1, 'a');
INSERT INTO VRL_IMAGE (ID, COL_ID, NAME) VALUES (2, 1, 'b');
INSERT INTO VRL_IMAGE (ID, COL_ID, NAME) VALUES (3, 2, 'c');
INSERT INTO VRL_IMAGE (ID, COL_ID, NAME) VALUES (4, 3, 'd');
)";

// The trigger refuses the update of record 2, which lies between two records that would go
// through. SET TERM lets the semicolons inside the body pass without ending the CREATE statement.
const char *const kFailingTrigger = R"(
CREATE EXCEPTION TEST_RECORD_FAILS 'record refused';
SET TERM ^ ;
CREATE TRIGGER TEST_RECORD_2 FOR VRL_COLLECTION ACTIVE BEFORE UPDATE POSITION 5 AS
BEGIN
  IF (NEW.ID = 2) THEN EXCEPTION TEST_RECORD_FAILS;
END^
SET TERM ; ^
)";

// The value defaults to an empty string, which is enough for codes that carry their action
// themselves, such as -10, and which clears the column for ordinary fields.
BulkEditField field(int code, const char *column, const QString &value = {})
{
    return {code, QLatin1String(column), value};
}

}

// The dataset and its connection stay open after apply(), so a test can check the loaded rows
// first and then close both to read what the file really holds.
class TestBulkRecordEdit : public QObject {
    Q_OBJECT

    QString FPath;
    std::unique_ptr<TFDConnection> FConnection;
    // Declared after the connection it points to, so that it is destroyed first.
    std::unique_ptr<CachedDataSet> FRecords;
    // Feeds BulkRecordEdit::Now and shows up in RECORD_LAST_COLNECT_DATA_EDIT. RECORD_LAST_EDIT
    // doesn't use it and is compared with today's date instead.
    const QDateTime FNow{QDate(2026, 3, 4), QTime(5, 6, 7)};

    // Called by each test itself rather than from init(), because one of them needs an additional
    // script in its file.
    void open(const QString &extra = {})
    {
        FPath = CreateCollectionFixture(QStringLiteral("bulkrecord"), QLatin1String(kRows) + extra);
        QVERIFY(!FPath.isEmpty());
        FConnection = std::make_unique<TFDConnection>(QStringLiteral("FDConnection1"));
        FConnection->SetDatabase(FPath);
        FConnection->Open();
        // The browser's main query, with its computed name-and-year column.
        FRecords = std::make_unique<CachedDataSet>(QStringLiteral("tabCollectionList"));
        FRecords->SetConnection(FConnection.get());
        FRecords->SetSQL(QStringLiteral("SELECT COL.*, COALESCE(COL.NAME, '') || '  (' || "
                                        "COALESCE(CAST(COL.ISSUED_YEAR AS VARCHAR(4)), '') || ')' AS NAME_YEAR "
                                        "FROM VRL_COLLECTION COL ORDER BY ID"));
        // The query has a computed column that the table lacks, so the table to write to is named
        // explicitly, and the key field below tells which record a changed row belongs to.
        FRecords->SetUpdateTable(QStringLiteral("VRL_COLLECTION"));
        FRecords->SetKeyField(QStringLiteral("ID"));
        // The hook must be in place before rows are posted, otherwise the edit would store values
        // that a post in the browser would have adjusted.
        FRecords->BeforePost = [](CachedDataSet &row) { CollectionBeforePost(row, {}); };
        FRecords->Open();
    }

    // Runs on the members, not on a connection of its own, so the edit works on the same loaded
    // rows that the browser would show.
    BulkRecordEdit::Outcome apply(const QList<qint64> &ids, const BulkEditFields &fields)
    {
        BulkRecordEdit edit(*FConnection, *FRecords);
        edit.Now = [this] { return FNow; };
        NullBusyIndicator busy;
        return edit.Apply(ids, fields, busy, QStringLiteral("frmVorelCollection"));
    }

    // The dataset goes before the connection it uses. With both closed, isql sees what was
    // committed and nothing that is just held in memory.
    QStringList closeAndRead(const QString &select)
    {
        FRecords.reset();
        FConnection.reset();
        return FirebirdTestDb::isqlRows(FPath, select);
    }

private slots:
    // Each row pairs a flag code with a Michel number. Record 1 starts with both flags 0 and
    // record 2 with both -1, so a flag that is set or cleared and one that is left alone can be
    // told apart.
    void flagsAndCatalogueTwinsOnEveryChosenRecord_data()
    {
        QTest::addColumn<int>("flagCode");
        QTest::addColumn<QString>("michel");
        QTest::addColumn<QString>("expected");   // OVERPRINT|WATERMARKED|MICHEL_NUMBER_K of records 1 and 2
        // "12a" gives 12, the digits before the letter. Overprint becomes -1 on both records while
        // the watermark stays at 0 and -1.
        QTest::newRow("overprint, digits with a letter") << -10 << "12a" << "-1|0|12;-1|-1|12";
        // Text without digits has no number to offer, so the numeric twin is NULL, not 0.
        QTest::newRow("not overprinted, letters") << -11 << "abc" << "0|0|<null>;0|-1|<null>";
        QTest::newRow("watermark, blank") << -30 << "" << "0|-1|<null>;-1|-1|<null>";
        // 1234567890 would still fit a 32-bit integer, yet ten digits leave the twin NULL.
        QTest::newRow("not watermarked, ten digits") << -31 << "1234567890" << "0|0|<null>;-1|0|<null>";
    }

    void flagsAndCatalogueTwinsOnEveryChosenRecord()
    {
        QFETCH(int, flagCode);
        QFETCH(QString, michel);
        QFETCH(QString, expected);
        open();
        // The codes -10 and -11 belong to OVERPRINT, and the lower ones used here, -30 and -31, to
        // WATERMARKED.
        const char *column = flagCode >= -11 ? "OVERPRINT" : "WATERMARKED";
        const auto outcome = apply({1, 2}, {field(flagCode, column), field(5, "MICHEL_NUMBER", michel)});
        QVERIFY2(outcome.saved, qPrintable(outcome.error));
        QCOMPARE(closeAndRead(QStringLiteral("SELECT OVERPRINT, WATERMARKED, MICHEL_NUMBER_K FROM VRL_COLLECTION "
                                             "WHERE ID IN (1, 2) ORDER BY ID")),
                 expected.split(QLatin1Char(';')));
    }

    void countryNameAndRecordMarks()
    {
        open();
        // The records are edited one by one with different fields, so that each row read at the
        // end shows the effect of its own set of columns.
        auto outcome = apply({1}, {field(7, "SCOTT_NUMBER", QStringLiteral("99"))});
        QVERIFY2(outcome.saved, qPrintable(outcome.error));
        // An empty country clears both columns; a chosen one brings its name.
        outcome = apply({2}, {field(2, "COU_ID")});
        QVERIFY2(outcome.saved, qPrintable(outcome.error));
        // The country is given as an ID alone. The name "Belgium" expected below has to be looked
        // up by the edit.
        outcome = apply({3}, {field(2, "COU_ID", QStringLiteral("11")), field(1, "NAME", QStringLiteral("new name")),
                              field(4, "DENOMINATION", QStringLiteral("5 c"))});
        QVERIFY2(outcome.saved, qPrintable(outcome.error));
        // The outcome lists the columns as they were passed in. COU_NAME, written along with the
        // country, isn't among them.
        QCOMPARE(outcome.columns, (QStringList{"COU_ID", "NAME", "DENOMINATION"}));
        // The loaded rows show what was stored.
        QVERIFY(FRecords->Locate(QStringLiteral("ID"), {3}));
        QCOMPARE(FRecords->Value(QStringLiteral("COU_NAME")).toString(), QStringLiteral("Belgium"));
        // The computed column must follow the new name in the loaded row too. Record 3 has no
        // year, so the brackets stay empty: "New name", two spaces, "()".
        QCOMPARE(FRecords->Value(QStringLiteral("NAME_YEAR")).toString(), QStringLiteral("New name  ()"));
        // No change may stay pending, or a later apply of the browser would write the same rows
        // again.
        QCOMPARE(FRecords->ChangeCount(), 0);
        // Scott alone leaves the catalogue-data stamp; the country and the
        // name set it. Every changed record is marked for partners.
        const QString today = QDate::currentDate().toString(Qt::ISODate) + QStringLiteral(" 00:00:00.0000");
        // Record 1 keeps its 2001 stamp, since a Scott number isn't enough to renew it, while
        // records 2 and 3 take the fixed clock. The name is stored with a capital and copied to
        // NAME_SORT.
        QCOMPARE(closeAndRead(QStringLiteral("SELECT ID, COU_ID, COU_NAME, NAME, NAME_SORT, SCOTT_NUMBER, SYNC, "
                                             "RECORD_LAST_EDIT, RECORD_LAST_COLNECT_DATA_EDIT FROM VRL_COLLECTION "
                                             "ORDER BY ID")),
                 (QStringList{"1|10|Austria|first|<null>|99|1|" + today + "|2001-01-01 10:00:00.0000",
                              "2|<null>|<null>|second|<null>|2|1|" + today + "|2026-03-04 05:06:07.0000",
                              "3|11|Belgium|New name|New name|<null>|1|" + today + "|2026-03-04 05:06:07.0000"}));
    }

    // The test before passes the denomination together with a country and a name, so it can't show
    // which of them set the stamp. Here the denomination is alone and must replace the seeded 2001
    // value.
    void denominationAloneStampsCatalogueData()
    {
        open();
        const auto outcome = apply({1}, {field(4, "DENOMINATION", QStringLiteral("1 Kr"))});
        QVERIFY2(outcome.saved, qPrintable(outcome.error));
        QCOMPARE(closeAndRead(QStringLiteral("SELECT RECORD_LAST_COLNECT_DATA_EDIT FROM VRL_COLLECTION WHERE ID = 1")),
                 QStringList{"2026-03-04 05:06:07.0000"});
    }

    void picturesAreRemovedOnlyFromTheChosenRecords()
    {
        open();
        // Primary pictures are a column of the record and further ones are rows of VRL_IMAGE. The
        // two codes together must empty both places for the chosen records.
        const auto outcome = apply({1, 2}, {field(-21, "IMAGE"), field(-20, "IMAGE")});
        QVERIFY2(outcome.saved, qPrintable(outcome.error));
        // Closes by hand instead of through closeAndRead(), which takes one SELECT, because two
        // tables are read here. The dataset again goes before its connection.
        FRecords.reset();
        FConnection.reset();
        const auto [records, images] = FirebirdTestDb::isqlRowSets(
            FPath, {QStringLiteral("SELECT ID, IIF(IMAGE IS NULL, 1, 0) FROM VRL_COLLECTION ORDER BY ID"),
                    QStringLiteral("SELECT ID, COL_ID FROM VRL_IMAGE ORDER BY ID")});
        // Record 3 had no primary picture from the start, so its 1 says nothing about the edit.
        // That it was left alone is shown by picture 4, which is still there.
        QCOMPARE(records, (QStringList{"1|1", "2|1", "3|1"}));
        QCOMPARE(images, QStringList{"4|3"});
    }

    // Dates and numbers arrive as "yyyy-mm-dd" and with "."; anything else
    // is named and nothing is written.
    void valuesAreStoredInTheColumnsType()
    {
        open();
        // The date and the year must arrive typed, and the empty PRINT_RUN must be stored as NULL
        // rather than as 0.
        auto outcome = apply({1, 2}, {field(14, "ISSUED_DATE", QStringLiteral("2020-12-24")),
                                      field(13, "ISSUED_YEAR", QStringLiteral("2020")), field(19, "PRINT_RUN")});
        QVERIFY2(outcome.saved, qPrintable(outcome.error));
        // The valid name comes before the bad date, so a write that started before all values were
        // checked would leave "kept" in the file.
        outcome = apply({1, 2}, {field(1, "NAME", QStringLiteral("kept")),
                                 field(18, "EXPIRY_DATE", QStringLiteral("24.12.2020"))});
        QVERIFY(!outcome.saved);
        QVERIFY(outcome.error.contains(QLatin1String("EXPIRY_DATE")));
        QVERIFY(outcome.error.contains(QLatin1String("24.12.2020")));
        // The values of the first apply are still there, so the refused second one neither added
        // to them nor took them back.
        QCOMPARE(closeAndRead(QStringLiteral("SELECT NAME, ISSUED_DATE, ISSUED_YEAR, PRINT_RUN FROM VRL_COLLECTION "
                                             "WHERE ID IN (1, 2) ORDER BY ID")),
                 (QStringList{"first|2020-12-24|2020|<null>", "second|2020-12-24|2020|<null>"}));
    }

    void aFailedApplyLeavesEveryRecordAsItWas()
    {
        open(QLatin1String(kFailingTrigger));
        // Name, flag and picture deletion are combined so that the failure on record 2 has to undo
        // changes in both tables.
        const auto outcome = apply({1, 2, 3}, {field(1, "NAME", QStringLiteral("changed")), field(-10, "OVERPRINT"),
                                               field(-20, "IMAGE")});
        QVERIFY(!outcome.saved);
        QVERIFY(outcome.error.contains(QLatin1String("Error at Applying Data.")));
        // The message must carry the database's own reason behind the general heading, as the
        // heading alone doesn't say what was refused.
        QVERIFY(outcome.error.contains(QLatin1String("record refused")));
        // The loaded rows have to be put back along with the file. Otherwise the browser would
        // show "changed" for a record that still has its old name.
        QCOMPARE(FRecords->ChangeCount(), 0);
        QVERIFY(FRecords->Locate(QStringLiteral("ID"), {1}));
        QCOMPARE(FRecords->Value(QStringLiteral("NAME")).toString(), QStringLiteral("first"));
        FRecords.reset();
        FConnection.reset();
        const auto [records, images] = FirebirdTestDb::isqlRowSets(
            FPath, {QStringLiteral("SELECT NAME, OVERPRINT, SYNC FROM VRL_COLLECTION ORDER BY ID"),
                    QStringLiteral("SELECT COUNT(*) FROM VRL_IMAGE")});
        // SYNC is 0 on all three records, so the mark for partners was undone as well, and record
        // 3 has its NULL overprint rather than 0.
        QCOMPARE(records, (QStringList{"first|0|0", "second|-1|0", "third|<null>|0"}));
        QCOMPARE(images, QStringList{"4"});
    }
};

QTEST_MAIN(TestBulkRecordEdit)
#include "tst_bulkrecordedit.moc"
