// The export of pending changes from a real collection file, read back from
// the files it writes.
#include "SyncFixture.h"
#include "cloudsync/SyncExport.h"
#include "cloudsync/SyncFileCodec.h"
#include "cloudsync/SyncPending.h"
#include "cloudsync/SyncRecordLayout.h"
#include "database/FDCommand.h"
#include "database/FDConnection.h"
#include "framework/TarnTypes.h"
#include "support/FirebirdTestDb.h"

#include <QDir>
#include <QtTest>

namespace {
// Equals the fixed clock given to the exporter in runExport, 2 January 2024 at 03:04:05, so the
// file names can be compared as whole strings.
const QString stamp = QStringLiteral("20240102030405");

// 250 records with SYNC 1, a country, a keyword link each.
QString pendingRecords(int count)
{
    // SET TERM moves the statement end to ^, because the semicolons inside the block would
    // otherwise cut it into pieces. IDs run from 1 to count and the GUIDs follow them, R1, R2 and
    // so on; only the ID, GUID, name and SYNC mark are filled.
    return QStringLiteral("SET TERM ^ ;\n"
                          "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN\n"
                          "  WHILE (I <= %1) DO BEGIN\n"
                          "    INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, SYNC) VALUES (:I, 'R' || :I, 'Rec ' || :I, 1);\n"
                          "    I = I + 1;\n"
                          "  END\n"
                          "END^\n"
                          "SET TERM ; ^\n")
        .arg(count);
}

struct Export {
    QStringList files;
    int lookupRows = 0;
};

// The request is a copy, so a test can change its own one and export again. WorkFolder and
// DatabaseFile are always overwritten here, and each call writes into a fresh folder.
Export runExport(const QString &database, SyncExportRequest request)
{
    TFDConnection connection(QStringLiteral("export"));
    connection.SetDatabase(database);
    connection.Open();
    request.WorkFolder = TestPaths::freshFolder(QStringLiteral("work")) + QLatin1Char('/');
    request.DatabaseFile = database;
    // A count left at 0 is filled in from the database. The additional-images flag goes into the
    // count because it is part of what counts as pending.
    if (request.Records && request.RecordCount == 0)
        request.RecordCount = CountPendingCollectionRecords(connection, request.AdditionalImages);
    // These values show up in the files: 7020 in the header digits, the title after them, and the
    // source text both in the source file and, with its slash replaced, in that file's name.
    SyncWriterIdentity identity;
    identity.AppVersion = 7020;
    identity.ApplicationTitle = QStringLiteral("Vorelia 2023");
    identity.SourceText = QStringLiteral("Desk - Debian GNU/Linux 12");
    SyncProgress progress;
    SyncExporter exporter(connection, identity, progress,
                          [] { return QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)); });
    Export result;
    // lookupRows is filled through the reference while the file list comes back as the return
    // value.
    result.files = exporter.ExportSyncFiles(request, result.lookupRows);
    connection.Close();
    return result;
}

QStringList names(const QStringList &paths)
{
    QStringList result;
    for (const QString &path : paths)
        result << QFileInfo(path).fileName();
    return result;
}

// Splits a line into the record and its detail parts. The fields inside a part are still joined
// and need a second split with SyncValueSeparator; lookup lines have no parts and use
// SyncFieldSeparator between their fields.
QStringList recordParts(const QString &line)
{
    return SplitSyncText(line, SyncFieldSeparator);
}
}

class TestSyncExport : public QObject {
    Q_OBJECT

private slots:
    void init() { QTest::failOnWarning(QRegularExpression(".*")); }

    void recordsInPagesOfHundred()
    {
        const QString path = CreateSyncFixture(QStringLiteral("Coll"), pendingRecords(250));
        QVERIFY(!path.isEmpty());
        SyncExportRequest request;
        request.Records = true;
        const Export result = runExport(path, request);
        // The source file comes first, then one file per page of 100 records. The first page has
        // no number in its name, so 250 records end with Coll_3.
        QCOMPARE(names(result.files),
                 (QStringList{"Desk - Debian GNU-Linux 12.vr_sync_A", stamp + " Coll.vr_sync_1", stamp + " Coll_2.vr_sync_1",
                              stamp + " Coll_3.vr_sync_1"}));
        QList<int> lines;
        QStringList guids;
        for (int i = 1; i < 4; ++i) {
            const QStringList read = ReadSyncFileLines(result.files.at(i));
            // One less for the header line, which is also why the inner loop starts at 1.
            lines << int(read.size()) - 1;
            for (int l = 1; l < read.size(); ++l)
                guids << DecodeSyncField(SplitSyncText(read.at(l), SyncValueSeparator).at(0));
        }
        QCOMPARE(lines, (QList<int>{100, 100, 50}));
        QCOMPARE(guids.first(), QString("R1"));
        // The records must come in ID order. Sorted as text, R99 would be last, not R250. With 250
        // distinct GUIDs as well, no record is repeated or lost where two pages meet.
        QCOMPARE(guids.last(), QString("R250"));
        QCOMPARE(QSet<QString>(guids.begin(), guids.end()).size(), 250);
        // Every line: 63 record fields, six parts and no image part without additional pictures.
        const QString line = ReadSyncFileLines(result.files.at(1)).at(1);
        // Six separators and the line end: one follows the record and one follows each of the five
        // empty detail parts.
        QVERIFY(line.endsWith("#$##$##$##$##$##$##*#"));
        QCOMPARE(SplitSyncText(recordParts(line).at(0), SyncValueSeparator).size(), 63);
    }

    void nothingPendingWritesOnlyTheSource()
    {
        const QString path = CreateSyncFixture(QStringLiteral("Empty"));
        TFDConnection connection(QStringLiteral("check"));
        connection.SetDatabase(path);
        connection.Open();
        QVERIFY(!HasPendingLookupChanges(connection));
        QCOMPARE(CountPendingCollectionRecords(connection, true), 0);
        // Closed again because runExport opens a connection of its own.
        connection.Close();
        SyncExportRequest request;
        // All three kinds are asked for, yet kinds with nothing pending must leave no empty file
        // behind.
        request.Lookups = request.Records = request.Deletions = true;
        const Export result = runExport(path, request);
        QCOMPARE(names(result.files), QStringList{"Desk - Debian GNU-Linux 12.vr_sync_A"});
        // The slash is replaced only in the file name; the text inside the file keeps it.
        QCOMPARE(ReadSyncFileLines(result.files.at(0)),
                 (QStringList{"0107020110 ... Vorelia 2023#*#", "Source:Desk - Debian GNU/Linux 12"}));
    }

    void lookupSections()
    {
        // Built-in rows, those with SYS 1, must stay out even when marked with SYNC, while SYS
        // NULL counts as a row of the user. The child is inserted before its group and linked to
        // it afterwards, so it has the lower ID and position and an export in either order would
        // put it first.
        const QString path = CreateSyncFixture(
            QStringLiteral("Lookups"),
            "INSERT INTO VRL_COUNTRY (ID, UNIQUE_GUID, NAME, SYS, SYNC) VALUES (1, 'C-BUILTIN', 'Builtin', 1, 1);\n"
            "INSERT INTO VRL_COUNTRY (ID, UNIQUE_GUID, NAME, SYS, SYNC) VALUES (2, 'C-PARTNER', 'Partner', NULL, 1);\n"
            "INSERT INTO VRL_KEYWORDS (ID, UNIQUE_GUID, NAME, SYS, SYNC) VALUES (1, 'K-BUILTIN', 'Birds', 1, 1);\n"
            "INSERT INTO VRL_STATUS (ID, UNIQUE_GUID, NAME, GROUP_ID, IS_GROUP, POS, SYS, SYNC) VALUES (30, 'S-CHILD', 'Child', NULL, 0, 1, 0, 1);\n"
            "INSERT INTO VRL_STATUS (ID, UNIQUE_GUID, NAME, GROUP_ID, IS_GROUP, POS, SYS, SYNC) VALUES (31, 'S-GROUP', 'Group', NULL, 1, 3, 0, 1);\n"
            "UPDATE VRL_STATUS SET GROUP_ID = 31 WHERE ID = 30;\n"
            "UPDATE VRL_STATUS SET SYNC = 1 WHERE ID = 2;\n");
        SyncExportRequest request;
        request.Lookups = true;
        const Export result = runExport(path, request);
        QCOMPARE(result.files.size(), 2);
        // One country and two status rows. Header and section lines are not counted.
        QCOMPARE(result.lookupRows, 3);
        QStringList read = ReadSyncFileLines(result.files.at(1));
        read.removeFirst();
        QStringList sections, firstFields;
        for (const QString &line : std::as_const(read)) {
            if (line.startsWith(SyncSectionStart))
                sections << line;
            else
                firstFields << DecodeSyncField(SplitSyncText(line, SyncFieldSeparator).at(0));
        }
        // The only marked keyword is built in, so its table gets no section at all.
        QCOMPARE(sections, (QStringList{"#**#VRL_COUNTRY#*#", "#**#VRL_STATUS#*#"}));
        // The group must precede its child, so that the group is already there when a reader
        // reaches the child.
        QCOMPARE(firstFields, (QStringList{"C-PARTNER", "S-GROUP", "S-CHILD"}));
        // The group goes out as its GUID and not as the local ID 31, which could mean another row
        // in the partner's database.
        QCOMPARE(DecodeSyncField(SplitSyncText(read.last(), SyncFieldSeparator).at(3)), QString("S-GROUP"));
    }

    void pictureRules_data()
    {
        QTest::addColumn<bool>("mainImages");
        QTest::addColumn<bool>("additionalImages");
        QTest::newRow("both off") << false << false;
        QTest::newRow("main on") << true << false;
        QTest::newRow("additional on") << false << true;
        QTest::newRow("both on") << true << true;
    }

    void pictureRules()
    {
        QFETCH(bool, mainImages);
        QFETCH(bool, additionalImages);
        // CATALOG has a catalogue number and OWN has none, so the main-image setting decides only
        // about the first. I-CAT with COLNECT_ADD 1 hangs on CATALOG, I-USER with COLNECT_ADD 0 on
        // OWN, and BARE has no picture of either kind.
        const QString path = CreateSyncFixture(
            QStringLiteral("Pictures"),
            "INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, UNIQUE_NUMBER, COLNECT_IMAGE_EXISTS, IMAGE, SYNC) "
            "VALUES (1, 'CATALOG', 77, 1, 'cat-bytes', 1);\n"
            "INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, UNIQUE_NUMBER, COLNECT_IMAGE_EXISTS, IMAGE, SYNC) "
            "VALUES (2, 'OWN', NULL, 1, 'own-bytes', 1);\n"
            "INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, SYNC) VALUES (3, 'BARE', 1);\n"
            "INSERT INTO VRL_IMAGE (ID, UNIQUE_GUID, COL_ID, POS, COLNECT_ADD, IMAGE) VALUES (1, 'I-USER', 2, 1, 0, 'u');\n"
            "INSERT INTO VRL_IMAGE (ID, UNIQUE_GUID, COL_ID, POS, COLNECT_ADD, IMAGE) VALUES (2, 'I-CAT', 1, 1, 1, 'c');\n");
        SyncExportRequest request;
        request.Records = true;
        request.MainImages = mainImages;
        request.AdditionalImages = additionalImages;
        const QStringList lines = ReadSyncFileLines(runExport(path, request).files.at(1)).mid(1);
        QCOMPARE(lines.size(), 3);
        auto picture = [&](int line) {
            // A picture is stored as plain Base64 and not as escaped text, so it is not read with
            // DecodeSyncField.
            return QByteArray::fromBase64(
                SplitSyncText(recordParts(lines.at(line)).at(0), SyncValueSeparator).at(SyncRecordImageField).toLatin1());
        };
        QCOMPARE(picture(0), mainImages ? QByteArray("cat-bytes") : QByteArray());
        // A picture without a catalogue number is sent under each of the four settings.
        QCOMPARE(picture(1), QByteArray("own-bytes"));
        // Parts: record, five detail parts, the image part when sent, and the empty end.
        QCOMPARE(recordParts(lines.at(0)).size(), 8);
        // With the setting on, even BARE gets an image part, though an empty one: 1 + 5 + 1 + 1 =
        // 8 pieces against 7 without it. CATALOG has 8 in each case because of I-CAT.
        QCOMPARE(recordParts(lines.at(1)).size(), additionalImages ? 8 : 7);
        QCOMPARE(recordParts(lines.at(2)).size(), additionalImages ? 8 : 7);
        QCOMPARE(DecodeSyncField(SplitSyncText(recordParts(lines.at(0)).at(6), SyncValueSeparator).at(0)), QString("I-CAT"));
    }

    void deletionFileAndMarks()
    {
        // GONE is committed first and then deleted in a separate step. The script writes no log
        // entry itself, yet one pending deletion is found below, so deleting the row is what
        // records it.
        const QString path = CreateSyncFixture(
            QStringLiteral("Marks"),
            "INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, SYNC) VALUES (1, 'KEEP', 1);\n"
            "INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, SYNC) VALUES (2, 'GONE', 0);\n"
            "INSERT INTO VRL_COUNTRY (ID, UNIQUE_GUID, NAME, SYS, SYNC) VALUES (1, 'C-BUILTIN', 'Builtin', 1, 0);\n"
            "COMMIT;\n"
            "DELETE FROM VRL_COLLECTION WHERE ID = 2;\n");
        SyncExportRequest request;
        request.Records = true;
        QCOMPARE(names(runExport(path, request).files).size(), 2); // a first export: no deletion file
        request.Deletions = true;
        const Export result = runExport(path, request);
        QCOMPARE(names(result.files).last(), stamp + " Marks.vr_sync_2");
        QCOMPARE(ReadSyncFileLines(result.files.last()).mid(1),
                 QStringList{RecordRowToSyncText({"VRL_COLLECTION", "GONE"}, '.') + "#*#"});

        TFDConnection connection(QStringLiteral("marks"));
        connection.SetDatabase(path);
        connection.Open();
        TFDCommand command(&connection);
        // Two exports have run by now and the deletion is still pending: exporting doesn't clear
        // the marks, that takes the two calls below.
        QCOMPARE(CountPendingDeletions(connection), 1);
        // True sets the records to synchronized, so none is pending afterwards; false, further
        // down, marks them all for sending again.
        SetSyncFlags(command, true);
        ClearSyncDeleteLog(command);
        QCOMPARE(CountPendingCollectionRecords(connection, true), 0);
        QCOMPARE(CountPendingDeletions(connection), 0);
        SetSyncFlags(command, false);
        connection.Close();
        const auto [records, countries] = FirebirdTestDb::isqlRowSets(
            path, {"SELECT UNIQUE_GUID, SYNC FROM VRL_COLLECTION ORDER BY ID", "SELECT SYNC FROM VRL_COUNTRY"});
        QCOMPARE(records, QStringList{"KEEP|1"});
        QCOMPARE(countries, QStringList{"0"}); // built-in rows are never marked
    }

    // Builds the exporter by hand because runExport would replace WorkFolder with a usable one,
    // and so RecordCount has to be given here too.
    void unwritableFolderFailsTheExport()
    {
        const QString path = CreateSyncFixture(QStringLiteral("Locked"), pendingRecords(3));
        TFDConnection connection(QStringLiteral("locked"));
        connection.SetDatabase(path);
        connection.Open();
        SyncExportRequest request;
        request.Records = true;
        request.RecordCount = 3;
        request.WorkFolder = TestPaths::freshFolder(QStringLiteral("missing")) + QStringLiteral("/not/there/");
        request.DatabaseFile = path;
        SyncProgress progress;
        SyncExporter exporter(connection, {}, progress, [] { return QDateTime::currentDateTime(); });
        int rows = 0;
        // A file that can't be created must end in EError and not in a shorter file list, which a
        // caller could take for a complete export.
        QVERIFY_THROWS_EXCEPTION(EError, exporter.ExportSyncFiles(request, rows));
        connection.Close();
    }
};

QTEST_GUILESS_MAIN(TestSyncExport)
#include "tst_syncexport.moc"
