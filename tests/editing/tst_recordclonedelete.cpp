// Cloning and deleting a record in the editor on a real database, read back
// with isql-fb.
#include "EditorFixture.h"

#include "database/CachedDataSet.h"
#include "editing/RecordPictures.h"
#include "support/FailOnWarning.h"

#include <QImage>
#include <QtTest>

using namespace FirebirdTestDb;

namespace {

// JPEG bytes of a blue image eight pixels high. The width is the caller's way to make pictures
// differ: addRichRecord uses 40 for the record's own picture and 41 and 42 for the two extra ones.
QByteArray picture(int width)
{
    QImage image(width, 8, QImage::Format_RGB32);
    // A QImage made from a size starts with uninitialised pixels, so it is filled before it is
    // encoded.
    image.fill(Qt::blue);
    return RecordPictures::JpegBytes(image);
}

// Record 9003 with a country, series, numbers, catalogue link, picture, two
// keywords, two more pictures, a holding, a purchase, a sale and a status.
void addRichRecord(TFDConnection &db)
{
    // UNIQUE_NUMBER and COLNECT_IMAGE_URL hold values here so that the clone test can see them
    // dropped. The country, keyword and status ids (9101, 9201, 9202, 9301) are only referred to,
    // not inserted by this helper. The picture is the one bound parameter.
    db.ExecSQL(QStringLiteral(
                   "INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, COU_ID, COU_NAME, SERIES, CATALOG_NUMBER, "
                   "MICHEL_NUMBER, UNIQUE_NUMBER, COLNECT_IMAGE_EXISTS, COLNECT_IMAGE_URL, NOTE, IMAGE, SYNC) "
                   "VALUES (9003, '{A0000000-0000-0000-0000-000000009003}', 'Rich', 9101, 'Atlantis', 'Sea series', "
                   "'C7', 'M7', 4242, 1, 'http://example.invalid/4242.jpg', NULL, ?, 0)"),
               {picture(40)});
    // The link's id becomes the end of its GUID, so 9011 gives {B...9011}. Tables with a GUID have
    // their own first letter, A to F, which lets the deletion test look for each row in the log.
    for (const auto &[id, key] : {std::pair{9011, 9201}, std::pair{9012, 9202}})
        db.ExecSQL(QStringLiteral("INSERT INTO VRL_COL_KEY_LINK (ID, UNIQUE_GUID, KEY_ID, COL_ID, SYNC) "
                                  "VALUES (?, ?, ?, 9003, 0)"),
                   {id, QStringLiteral("{B0000000-0000-0000-0000-00000000%1}").arg(id), key});
    // Position 1 gives ID 9021, a GUID ending in 9021, the name "Side 1" and a picture 41 pixels
    // wide.
    for (int pos : {1, 2})
        db.ExecSQL(QStringLiteral("INSERT INTO VRL_IMAGE (ID, UNIQUE_GUID, COL_ID, NAME, PRIMAR, POS, IMAGE, SYNC) "
                                  "VALUES (?, ?, 9003, ?, 0, ?, ?, 0)"),
                   {9020 + pos, QStringLiteral("{D0000000-0000-0000-0000-00000000902%1}").arg(pos),
                    QStringLiteral("Side %1").arg(pos), pos, picture(40 + pos)});
    db.ExecSQL(QStringLiteral("INSERT INTO VRL_COLLECTION_QUANTITES (ID, UNIQUE_GUID, COL_ID, LETTER, QUANTITY_HAVE, SYNC) "
                              "VALUES (9031, '{C0000000-0000-0000-0000-000000009031}', 9003, 0, 2, 0)"));
    db.ExecSQL(QStringLiteral("INSERT INTO VRL_COLLECTION_PURCHASES (ID, UNIQUE_GUID, COL_ID, PURCHASE_QUANTITY, SYNC) "
                              "VALUES (9041, '{E0000000-0000-0000-0000-000000009041}', 9003, 1, 0)"));
    db.ExecSQL(QStringLiteral("INSERT INTO VRL_COLLECTION_SALES (ID, UNIQUE_GUID, COL_ID, SALE_QUANTITY, SYNC) "
                              "VALUES (9051, '{F0000000-0000-0000-0000-000000009051}', 9003, 1, 0)"));
    // The status link gets no GUID, so the deletion test has none to look for in the log.
    db.ExecSQL(QStringLiteral("INSERT INTO VRL_COL_STA_LINK (COL_ID, STA_ID, SYNC) VALUES (9003, 9301, 0)"));
}

// Tables that point to a record through COL_ID. VRL_COLLECTION is missing because its key is ID,
// so its users handle it separately.
const QStringList kRecordTables{"VRL_COL_KEY_LINK", "VRL_IMAGE", "VRL_COL_STA_LINK", "VRL_COLLECTION_QUANTITES",
                                "VRL_COLLECTION_PURCHASES", "VRL_COLLECTION_SALES"};

// Runs the SQL through isql on the database file and collapses each run of white space to one
// blank, so expected texts need not know the column widths. An isql error is raised as a warning,
// and init makes warnings fail the test.
QString isqlOutput(const QString &path, const QString &sql)
{
    const IsqlResult result = runIsql(path, sql);
    if (!result.ok())
        qWarning("%s", qPrintable(result.Errors));
    return result.Output.simplified();
}

}

class TestRecordCloneDelete : public QObject {
    Q_OBJECT

    EditorFixture F;

    // Dereferences the fixture's editor without a check, so a test has to open a record before it
    // calls this.
    RecordEditor &editor() { return *F.Editor; }
    CachedDataSet &record() { return F.Records(); }

private slots:
    void initTestCase() { QVERIFY(F.CreateTemplate()); }
    void init()
    {
        failOnAnyWarning();
        // Settings outlives a single test and some tests turn the question on, so it is put back
        // here.
        Settings.ConformationDelete = false;
    }
    // A failing QVERIFY or QCOMPARE returns from the test at once, so closing here also covers
    // tests that stop half way.
    void cleanup() { F.Close(); }

    void cloneCopiesTheRecordItsKeywordsAndPicturesOnly()
    {
        QVERIFY(F.Open(9003, addRichRecord));
        // The edit of 9003 is dropped first, then a new record is appended, and its detail lists
        // are opened before the copy fills them. In another order the rows would not belong to the
        // new record.
        record().Cancel();
        record().Append();
        editor().OpenRecordDetailSets();
        QVERIFY(editor().CopyFromSourceRecord(QStringLiteral("9003")));
        QCOMPARE(editor().tabKeywordsAlready.RecordCount(), 2);
        QCOMPARE(editor().tabImages.RecordCount(), 2);
        // Copied rows are not reported as unsaved changes, yet the save below must still write
        // them.
        QCOMPARE(editor().Unsaved.images || editor().Unsaved.keywords, false);
        // The new ID already exists before the save. It is kept here because the record can't be
        // read after Close.
        const QVariant newId = record().Value(QStringLiteral("ID"));
        QVERIFY(newId.toLongLong() != 9003);
        editor().Save();
        F.Close();

        const QString id = newId.toString();
        // Each SELECT starts with a label that the checks search for, and arg() replaces every %1
        // with the new ID. COALESCE turns NULL into -1 or NOURL, and FFD8FF are the first bytes of
        // a JPEG file. The source's GUIDs are compared inside the query, since new ones can't be
        // known beforehand.
        const QString output = isqlOutput(F.FPath, QStringLiteral(
            "SELECT 'REC', COU_ID, SERIES, CATALOG_NUMBER, MICHEL_NUMBER, COALESCE(UNIQUE_NUMBER, -1), "
            "COALESCE(COLNECT_IMAGE_URL, 'NOURL'), IIF(UNIQUE_GUID = '{A0000000-0000-0000-0000-000000009003}', 'SAMEGUID', 'NEWGUID'), "
            "IIF(SUBSTRING(IMAGE FROM 1 FOR 3) = x'FFD8FF', 'JPEG', 'OTHER') FROM VRL_COLLECTION WHERE ID = %1;"
            "SELECT 'KEY', KEY_ID, IIF(UNIQUE_GUID IN (SELECT UNIQUE_GUID FROM VRL_COL_KEY_LINK WHERE COL_ID = 9003), "
            "'OLDGUID', 'NEWGUID') FROM VRL_COL_KEY_LINK "
            "WHERE COL_ID = %1 ORDER BY KEY_ID;"
            "SELECT 'PIC', POS, NAME, IIF(UNIQUE_GUID IN (SELECT UNIQUE_GUID FROM VRL_IMAGE WHERE COL_ID = 9003), "
            "'OLDGUID', 'NEWGUID'), OCTET_LENGTH(IMAGE) > 0 "
            "FROM VRL_IMAGE WHERE COL_ID = %1 ORDER BY POS;"
            "SELECT 'OTHERS', (SELECT COUNT(*) FROM VRL_COLLECTION_QUANTITES WHERE COL_ID = %1) + "
            "(SELECT COUNT(*) FROM VRL_COLLECTION_PURCHASES WHERE COL_ID = %1) + "
            "(SELECT COUNT(*) FROM VRL_COLLECTION_SALES WHERE COL_ID = %1) + "
            "(SELECT COUNT(*) FROM VRL_COL_STA_LINK WHERE COL_ID = %1) FROM RDB$DATABASE;")
                                                    .arg(id));
        // Country, series and both numbers come over. The source's 4242 and its link do not, hence
        // -1 and NOURL.
        QVERIFY2(output.contains(QStringLiteral("REC 9101 Sea series C7 M7 -1 NOURL NEWGUID JPEG")), qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("KEY 9201 NEWGUID KEY 9202 NEWGUID")), qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("PIC 1 Side 1 NEWGUID <true> PIC 2 Side 2 NEWGUID <true>")),
                 qPrintable(output));
        // The source has one row in each of these four tables, so copying them as well would give
        // 4.
        QVERIFY2(output.contains(QStringLiteral("OTHERS 0")), qPrintable(output));
    }

    void saveAndNewCloneStartsACopyOfTheSavedRecord()
    {
        QVERIFY(F.Open(9003, addRichRecord));
        // Stored as "Sea series", so the new text in the clone proves that the change was saved or
        // carried along before copying.
        record().SetValue(QStringLiteral("SERIES"), QStringLiteral("Renamed series"));
        editor().SaveAndNewClone();
        // The clone is still being inserted. It has not been stored yet.
        QCOMPARE(record().State(), dsInsert);
        QVERIFY(record().Value(QStringLiteral("ID")).toLongLong() != 9003);
        QCOMPARE(record().Value(QStringLiteral("SERIES")).toString(), QStringLiteral("Renamed series"));
        QVERIFY(record().IsNull(QStringLiteral("UNIQUE_NUMBER")));
        QCOMPARE(editor().tabImages.RecordCount(), 2);
        QCOMPARE(editor().tabQuantites.RecordCount(), 0);
    }

    void deletingAnUnsavedRecordWritesNothingAndStaysOpen()
    {
        QVERIFY(F.OpenNew());
        Settings.ConformationDelete = true;
        RecordingPrompt prompt;
        prompt.yesNoAnswer = true;
        // The count includes the new record that is not stored yet, so before - 1 is the number of
        // rows in the table.
        const int before = record().RecordCount();
        // False means that the editor stays open, not that the deletion failed.
        QVERIFY(!editor().DeleteRecord());
        QCOMPARE(prompt.shown, QStringList{QStringLiteral("yesno: Are you sure that you want to delete the current record?")});
        QVERIFY(!editor().FCancel);
        QCOMPARE(record().RecordCount(), before - 1);
        QVERIFY(!record().UpdatesPending());
        F.Close();
        QVERIFY(isqlOutput(F.FPath, QStringLiteral("SELECT 'COUNT', COUNT(*) FROM VRL_COLLECTION;"))
                    .contains(QStringLiteral("COUNT %1").arg(before - 1)));
    }

    void answeringNoDeletesNothing()
    {
        QVERIFY(F.Open(9001));
        Settings.ConformationDelete = true;
        RecordingPrompt prompt;
        // DeleteRecord also returns false after a deletion that leaves other records, so the lines
        // below check that 9001 is still shown.
        QVERIFY(!editor().DeleteRecord());
        QCOMPARE(prompt.shown.size(), 1);
        QCOMPARE(record().Value(QStringLiteral("ID")).toLongLong(), 9001);
        QVERIFY(!record().UpdatesPending());
    }

    void deletingASavedRecordRemovesItFromEveryTableAndLogsIt()
    {
        // Runs while the database is prepared. The old configuration rows are removed first, so
        // the one with both switches at 1 is the only one.
        const auto logged = [](TFDConnection &db) {
            addRichRecord(db);
            db.ExecSQL(QStringLiteral("DELETE FROM VRL_SYNC_PARAM_CONFIG"));
            db.ExecSQL(QStringLiteral("INSERT INTO VRL_SYNC_PARAM_CONFIG (ACTIVE, DELETE_TRIGGERS_ACTIVE) VALUES (1, 1)"));
        };
        QVERIFY(F.Open(9003, logged));
        RecordingPrompt prompt;
        // A changed field and a status tick are left unsaved on purpose. They must neither stop
        // the deletion nor pass to the record shown next.
        record().SetValue(QStringLiteral("NAME"), QStringLiteral("Changed first"));
        editor().TickStatus(0, true);
        QVERIFY(!editor().DeleteRecord());
        QCOMPARE(prompt.shown, QStringList());
        QVERIFY(editor().FChanged);
        QVERIFY(!editor().FCancel);
        const qint64 shown = record().Value(QStringLiteral("ID")).toLongLong();
        QVERIFY(shown != 9003);
        QCOMPARE(record().State(), dsEdit);
        // The lists now are those of the record shown.
        QCOMPARE(editor().tabImages.RecordCount(), 0);
        QVERIFY(!editor().Unsaved.statuses);
        F.Close();

        // Counts can't be negative, so a sum of 0 proves that the record and its rows in all six
        // detail tables are gone.
        QString sql = QStringLiteral("SELECT 'LEFT', (SELECT COUNT(*) FROM VRL_COLLECTION WHERE ID = 9003)");
        for (const QString &table : kRecordTables)
            sql += QStringLiteral(" + (SELECT COUNT(*) FROM %1 WHERE COL_ID = 9003)").arg(table);
        sql += QStringLiteral(" FROM RDB$DATABASE; SELECT 'LOG', TABLE_NAME, RECORD_UNIQUE_GUID FROM VRL_SYNC_DELETE_LOG "
                              "ORDER BY RECORD_UNIQUE_GUID;");
        const QString output = isqlOutput(F.FPath, sql);
        QVERIFY2(output.contains(QStringLiteral("LEFT 0")), qPrintable(output));
        // One GUID for the record, two for keywords, one for the holding, two for pictures, and
        // one each for the purchase and the sale.
        for (const char *guid : {"{A0000000-0000-0000-0000-000000009003}", "{B0000000-0000-0000-0000-000000009011}",
                                    "{B0000000-0000-0000-0000-000000009012}", "{C0000000-0000-0000-0000-000000009031}",
                                    "{D0000000-0000-0000-0000-000000009021}", "{D0000000-0000-0000-0000-000000009022}",
                                    "{E0000000-0000-0000-0000-000000009041}", "{F0000000-0000-0000-0000-000000009051}"})
            QVERIFY2(output.contains(guid), qPrintable(output));
    }

    void deletingTheLastRecordClosesTheEditor()
    {
        // Leaves 9001 as the single record, so that deleting it leaves nothing to move to. The
        // detail tables are emptied before the records.
        const auto onlyOne = [](TFDConnection &db) {
            for (const QString &table : kRecordTables)
                db.ExecSQL(QStringLiteral("DELETE FROM %1").arg(table));
            db.ExecSQL(QStringLiteral("DELETE FROM VRL_COLLECTION WHERE ID <> 9001"));
        };
        QVERIFY(F.Open(9001, onlyOne));
        QCOMPARE(record().RecordCount(), 1);
        // True tells the caller to close. FCancel is set with it and FOK is not, unlike a deletion
        // that leaves another record to show.
        QVERIFY(editor().DeleteRecord());
        QVERIFY(editor().FCancel);
        QVERIFY(!editor().FOK);
        QVERIFY(record().IsEmpty());
    }
};

QTEST_MAIN(TestRecordCloneDelete)
#include "tst_recordclonedelete.moc"
