// Two real collections synchronised through the fake cloud: damaged change
// files, files that cannot be read, deletions of detail rows, references
// found by name, and runs killed half-way.
#include "SyncPairFixture.h"
#include "support/FailOnWarning.h"
#include "support/RecordingPrompt.h"

#include <QtTest>

#include <csignal>
#include <thread>

namespace {

// Both collections row by row by UNIQUE_GUID, every reference as the GUID
// of the row it points to.
const QStringList sharedContent = {
    QStringLiteral("SELECT C.UNIQUE_GUID, C.NAME, COU.UNIQUE_GUID FROM VRL_COLLECTION C LEFT JOIN VRL_COUNTRY COU ON "
                   "COU.ID = C.COU_ID ORDER BY C.UNIQUE_GUID"),
    QStringLiteral("SELECT UNIQUE_GUID, NAME FROM VRL_COUNTRY WHERE SYS IS DISTINCT FROM 1 ORDER BY UNIQUE_GUID"),
    QStringLiteral("SELECT UNIQUE_GUID, NAME FROM VRL_KEYWORDS WHERE SYS IS DISTINCT FROM 1 ORDER BY UNIQUE_GUID"),
    QStringLiteral("SELECT UNIQUE_GUID, NAME FROM VRL_PEOPLE ORDER BY UNIQUE_GUID"),
    QStringLiteral("SELECT L.UNIQUE_GUID, C.UNIQUE_GUID, K.UNIQUE_GUID FROM VRL_COL_KEY_LINK L LEFT JOIN VRL_COLLECTION "
                   "C ON C.ID = L.COL_ID LEFT JOIN VRL_KEYWORDS K ON K.ID = L.KEY_ID ORDER BY L.UNIQUE_GUID"),
    QStringLiteral("SELECT Q.UNIQUE_GUID, C.UNIQUE_GUID, Q.QUANTITY_HAVE FROM VRL_COLLECTION_QUANTITES Q LEFT JOIN "
                   "VRL_COLLECTION C ON C.ID = Q.COL_ID ORDER BY Q.UNIQUE_GUID"),
    QStringLiteral("SELECT P.UNIQUE_GUID, C.UNIQUE_GUID, CAST(P.PURCHASE_VALUE AS NUMERIC(9, 2)), PE.UNIQUE_GUID FROM "
                   "VRL_COLLECTION_PURCHASES P LEFT JOIN VRL_COLLECTION C ON C.ID = P.COL_ID LEFT JOIN VRL_PEOPLE PE "
                   "ON PE.ID = P.PEO_ID ORDER BY P.UNIQUE_GUID"),
    QStringLiteral("SELECT I.UNIQUE_GUID, C.UNIQUE_GUID, I.POS FROM VRL_IMAGE I LEFT JOIN VRL_COLLECTION C ON "
                   "C.ID = I.COL_ID ORDER BY I.UNIQUE_GUID"),
    // Nothing doubled.
    QStringLiteral("SELECT UNIQUE_GUID, COUNT(*) FROM VRL_COLLECTION GROUP BY UNIQUE_GUID HAVING COUNT(*) > 1"),
};

// Empty when both sides hold the same rows; else the first difference.
QString differenceOf(SyncSide &a, SyncSide &b)
{
    // Each list holds one entry per query, so index i in either list belongs to
    // sharedContent.at(i). Local ID values never appear in the queries, because the two databases
    // may number the same row differently.
    const QList<QStringList> left = FirebirdTestDb::isqlRowSetList(a.Path, sharedContent);
    const QList<QStringList> right = FirebirdTestDb::isqlRowSetList(b.Path, sharedContent);
    // right.value(i) gives an empty list when B returned fewer row sets than A, so a shortfall
    // shows up as a difference instead of an out-of-range access.
    for (qsizetype i = 0; i < left.size(); ++i)
        if (right.value(i) != left.at(i))
            return QStringLiteral("%1\nA: %2\nB: %3")
                .arg(sharedContent.at(i), left.at(i).join(", "), right.value(i).join(", "));
    return {};
}

// Three records to delete, on both sides from the start.
const QString startRows = QStringLiteral(
    "INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, SYNC) VALUES (1, 'D-1', 'Gone 1', 0);\n"
    "INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, SYNC) VALUES (2, 'D-2', 'Gone 2', 0);\n"
    "INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, SYNC) VALUES (3, 'D-3', 'Gone 3', 0);\n");

// One export of A with all three kinds of file: two people, five records
// (the last with a purchase from the second person), three deletions.
const QString aExport = QStringLiteral(
    "INSERT INTO VRL_PEOPLE (ID, UNIQUE_GUID, NAME, SYNC) VALUES (30, 'P-1', 'Anna', 1);\n"
    "INSERT INTO VRL_PEOPLE (ID, UNIQUE_GUID, NAME, SYNC) VALUES (31, 'P-2', 'Bert', 1);\n"
    "INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, SYNC) VALUES (11, 'N-1', 'New 1', 1);\n"
    "INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, SYNC) VALUES (12, 'N-2', 'New 2', 1);\n"
    "INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, SYNC) VALUES (13, 'N-3', 'New 3', 1);\n"
    "INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, SYNC) VALUES (14, 'N-4', 'New 4', 1);\n"
    "INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, SYNC) VALUES (15, 'N-5', 'New 5', 1);\n"
    "INSERT INTO VRL_COLLECTION_PURCHASES (ID, UNIQUE_GUID, COL_ID, PURCHASE_VALUE, PEO_ID, SYNC) "
    "VALUES (80, 'PU-1', 15, 12.5, 31, 1);\n"
    "DELETE FROM VRL_COLLECTION WHERE UNIQUE_GUID STARTING WITH 'D-';\n");

// The newest file of a side's cloud folder with the extension.
QString newestCloudFile(FakeCloudApi &fake, SyncSide &side, const QString &extension)
{
    // The closing slash keeps out a folder whose name merely begins with this side's folder name.
    const QString folder = OwnCloudFolder(side.Guid, side.Path) + QLatin1Char('/');
    QString newest;
    for (const QString &path : fake.tree())
        if (path.startsWith(folder) && path.endsWith(extension))
            newest = path;
    // The last match wins, so "newest" rests on tree() listing later exports after earlier ones. A
    // null string means that no file matched, which callers can check with isEmpty().
    return newest;
}

QByteArray cloudBytes(SyncSide &side, const QString &path)
{
    const QString local = QDir(TestPaths::freshFolder(QStringLiteral("fetched"))).filePath(QStringLiteral("file"));
    // A failed download is returned as an empty array and does not fail the test here.
    if (side.Cloud->CloudDownloadFile(path, local) != CloudOk)
        return {};
    QFile file(local);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void putCloudFile(FakeCloudApi &fake, const QString &path, const QByteArray &text)
{
    // Each byte becomes the character with the same code. The escaped change files and the '~'
    // filler are ASCII, so they pass through this conversion unchanged.
    fake.control({{"op", "put"}, {"path", path}, {"text", QString::fromLatin1(text)}});
}

QStringList problemsNaming(const SyncRunResult &result, const QString &cloudPath)
{
    // Matches on the bare file name, not on the whole cloud path. A problem text counts once even
    // if it repeats the name, so the size of the result is the number of problems about that file.
    QStringList found;
    for (const QString &problem : result.Problems)
        if (problem.contains(ExtractCloudFileName(cloudPath)))
            found << problem;
    return found;
}

// A text with every character escaped, as change files carry it.
QByteArray escaped(const char *text)
{
    QByteArray result;
    for (const char *c = text; *c; ++c)
        result += "\\u" + QStringLiteral("%1").arg(int(uchar(*c)), 4, 16, QLatin1Char('0')).toUpper().toLatin1();
    return result;
}

// Kills itself at the given moment of a run: the n-th time the page lets
// the message queue run.
class KillPoint : public SyncProgress {
public:
    // The object only announces the moment and then holds the run still; the kill itself comes
    // from the parent process in killedRunRecovers. The count is per showing of the page: with
    // Importing and 4, the run stops at the fourth ProcessEvents call after that page is shown.
    KillPoint(SyncRunPage page, int count) : FPage(page), FCount(count) {}
    void Show(SyncRunPage page)
    {
        // Reached through the page callback that childRunsUntilKilled passes to run(). Showing
        // another page turns counting off, and showing the wanted page again starts from zero.
        FShown = page == FPage;
        FSeen = 0;
    }
    void ProcessEvents() override
    {
        // FSeen moves only while the wanted page is shown. The test for equality makes it fire
        // once per showing, because later calls have already counted past FCount.
        if (FShown && ++FSeen == FCount) {
            fputs("killpoint\n", stdout);
            // Standard output is a pipe here and therefore buffered. Without the flush the marker
            // would stay in this process during the sleep and the parent would never see it.
            fflush(stdout);
            // Keeps the run at this exact point until the parent's signal arrives. If none comes
            // within 60 seconds the run simply goes on, and the child then ends in its QFAIL.
            std::this_thread::sleep_for(std::chrono::seconds(60));
        }
    }

private:
    SyncRunPage FPage;
    int FCount;
    bool FShown = false;
    int FSeen = 0;
};

}

// The same program plays two roles. Normally it starts the fake cloud and runs every test; with
// VORELIA_SYNC_CHILD set it is the child of killedRunRecovers, which works on the parent's cloud
// and the parent's database for B. That is why the setup functions below ask for the variable
// first.
class TestSyncIntegrity : public QObject {
    Q_OBJECT

    FakeCloudApi FCloud;

private slots:
    void initTestCase()
    {
        // The child attaches to the server of its parent, so it must not start a second one.
        if (!qEnvironmentVariableIsSet("VORELIA_SYNC_CHILD"))
            QVERIFY(FCloud.start());
    }

    void init()
    {
        // Every test starts with an empty cloud tree and an empty log. The child must skip this:
        // init() also runs before its own test function, and removing the tree would delete the
        // files that the parent's A has just uploaded.
        if (!qEnvironmentVariableIsSet("VORELIA_SYNC_CHILD")) {
            failOnAnyWarning();
            FCloud.control({{"op", "remove"}, {"path", "/Orvanta"}});
            FCloud.control({{"op", "clear_log"}});
        }
    }

    void damagedFileIsRefusedAndArrivesWhole_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("untouched");
        // "untouched" is a query run on B after the damaged file was refused, and "before" is the
        // answer it must still give. "damage" is a key that the test body compares literally, so a
        // new row needs a matching branch there.
        QTest::addColumn<QString>("before");
        const QString newRecords = QStringLiteral("SELECT COUNT(*) FROM VRL_COLLECTION WHERE UNIQUE_GUID STARTING 'N-'");
        const QString purchases = QStringLiteral("SELECT COUNT(*) FROM VRL_COLLECTION_PURCHASES");
        // Two counts in one value, people first and new records second. "0/0" therefore says that
        // neither the lookup rows nor the records of the same export have arrived.
        const QString people = QStringLiteral("SELECT COUNT(*) || '/' || (SELECT COUNT(*) FROM VRL_COLLECTION WHERE "
                                              "UNIQUE_GUID STARTING 'N-') FROM VRL_PEOPLE");
        const QString deleted = QStringLiteral("SELECT COUNT(*) FROM VRL_COLLECTION WHERE UNIQUE_GUID STARTING 'D-'");
        QTest::newRow("records cut in the last line") << ".vr_sync_1" << "cut last line" << newRecords << "0";
        QTest::newRow("records cut in a purchase") << ".vr_sync_1" << "cut purchase" << purchases << "0";
        QTest::newRow("records with junk after 300 characters") << ".vr_sync_1" << "junk" << newRecords << "0";
        QTest::newRow("empty record file") << ".vr_sync_1" << "empty" << newRecords << "0";
        QTest::newRow("records losing their tail in transfer") << ".vr_sync_1" << "transfer" << newRecords << "0";
        QTest::newRow("records with a broken escape") << ".vr_sync_1" << "escape" << newRecords << "0";
        // The records of the same export wait for their lookup rows.
        QTest::newRow("lookups cut at 60%") << ".vr_sync_0" << "60%" << people << "0/0";
        // startRows puts three D- records on B, so 3 means that not even the readable first part
        // of the deletion file was carried out.
        QTest::newRow("deletions cut at 60%") << ".vr_sync_2" << "60%" << deleted << "3";
        QTest::newRow("lookups not downloaded") << ".vr_sync_0" << "download fails" << people << "0/0";
    }

    // Nothing of a damaged file is applied or logged; the result names it,
    // and once the file is put right the next run brings all of it.
    void damagedFileIsRefusedAndArrivesWhole()
    {
        QFETCH(QString, extension);
        QFETCH(QString, damage);
        QFETCH(QString, untouched);
        QFETCH(QString, before);
        SyncPair pair(FCloud);
        // A gets the start rows and then deletes them again within aExport, so its run has
        // deletions to export. B keeps its three D- records until it imports that file.
        pair.A.sql(startRows + aExport);
        pair.B.sql(startRows);
        pair.A.run();
        const QString path = newestCloudFile(FCloud, pair.A, extension);
        QVERIFY(!path.isEmpty());
        // Taken before anything is damaged, because the same bytes are put back later for the
        // second run of B.
        const QByteArray whole = cloudBytes(pair.A, path);
        QByteArray damaged = whole;
        if (damage == "cut last line") {
            // The search starts before the closing line break, so it finds the break in front of
            // the last line. In a file of 100 bytes whose last line starts at 80, that break is at
            // 78, start is 80, and the cut keeps 80 + 20 / 2 = 90 bytes.
            const qsizetype start = whole.lastIndexOf("\r\n", whole.size() - 3) + 2;
            damaged = whole.left(start + (whole.size() - start) / 2);
        } else if (damage == "cut purchase") {
            // Twelve bytes are two escaped characters, so the file ends right after the "PU" of
            // the purchase's GUID. The records in front of it are complete, yet must not be
            // applied either.
            damaged = whole.left(whole.indexOf(escaped("PU-1")) + 12);
        } else if (damage == "junk") {
            // The filler brings the file back to its full length, so its size gives no hint of the
            // damage. The file has to be longer than 300 bytes for this.
            damaged = whole.left(300) + QByteArray(whole.size() - 300, '~');
        } else if (damage == "empty") {
            damaged.clear();
        } else if (damage == "escape") {
            damaged.replace(escaped("New 3"), QByteArray(escaped("New 3")).replace("\\u0033", "\\uZZ33"));
        } else if (damage == "60%") {
            damaged = whole.left(whole.size() * 6 / 10);
        }
        // In these first two cases the file in the cloud stays whole and only its way to B is
        // disturbed: the server answers 500, or sends just the first half of the bytes. All other
        // cases store damaged bytes.
        if (damage == "download fails")
            FCloud.fault("/2/files/download", 500, ExtractCloudFileName(path));
        else if (damage == "transfer")
            FCloud.control({{"op", "fault"}, {"path", "/2/files/download"}, {"action", "truncate"},
                            {"keep", int(whole.size() / 2)}, {"match", ExtractCloudFileName(path)}});
        else
            putCloudFile(FCloud, path, damaged);

        const SyncRunResult refused = pair.B.run();
        // A refused file is a reported problem and not a failed run, so the outcome is still
        // Finished.
        QCOMPARE(refused.Result, SyncRunResult::Outcome::Finished);
        const QStringList named = problemsNaming(refused, path);
        QCOMPARE(named.size(), 1);
        const char *said = damage == "download fails" ? "Cannot download" : "was not imported";
        QVERIFY2(named.at(0).contains(said) && named.at(0).contains("A"), qPrintable(named.at(0)));
        QCOMPARE(pair.B.rows(untouched), QStringList{before});
        // A row in this log would mark the file as dealt with. It has to be missing, or the next
        // run would not fetch the repaired file.
        QCOMPARE(pair.B.rows(QStringLiteral("SELECT COUNT(*) FROM VRL_SYNC_DB_LOG WHERE FILE_NAME = '%1'")
                                 .arg(ExtractCloudFileName(path))),
                 QStringList{"0"});

        putCloudFile(FCloud, path, whole);
        const SyncRunResult whole2 = pair.B.run();
        QCOMPARE(whole2.Problems, QStringList());
        QCOMPARE(differenceOf(pair.A, pair.B), QString());
        // The fixed counts from here on back up the comparison above, which would also be
        // satisfied if both sides had lost the same rows.
        QCOMPARE(pair.B.rows("SELECT COUNT(*) FROM VRL_COLLECTION WHERE UNIQUE_GUID STARTING 'N-'"), QStringList{"5"});
        // PEO_ID is a local number, 31 on A. Joining through B's own IDs shows that the reference
        // was carried over to the right person and not copied as a bare number.
        QCOMPARE(pair.B.rows("SELECT P.UNIQUE_GUID, PE.NAME FROM VRL_COLLECTION_PURCHASES P JOIN VRL_PEOPLE PE ON "
                             "PE.ID = P.PEO_ID"),
                 QStringList{"PU-1|Bert"});
        QCOMPARE(pair.B.rows("SELECT COUNT(*) FROM VRL_COLLECTION WHERE UNIQUE_GUID STARTING 'D-'"), QStringList{"0"});
    }

    // A file that cannot be read, and a name no local file can have, are
    // reported; the partner's next file, the other partner and the own
    // upload go on.
    void badFileDoesNotStopTheOthers()
    {
        SyncPair pair(FCloud);
        SyncSide c(QStringLiteral("C"), QStringLiteral("CCCCCCCC-0000-0000-0000-000000000003"), FCloud);
        c.run();
        pair.B.addPartner(c.Guid);

        pair.A.sql("INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, SYNC) VALUES (11, 'N-1', 'First', 1);\n");
        pair.A.run();
        // Must be looked up before A runs again, since after that the newest record file would be
        // the one with N-2.
        const QString bad = newestCloudFile(FCloud, pair.A, ".vr_sync_1");
        const QByteArray whole = cloudBytes(pair.A, bad);
        // Only the "F" is made unreadable; the other four escapes still spell "irst". The
        // replacement is as long as the original, 30 bytes.
        putCloudFile(FCloud, bad, QByteArray(whole).replace(escaped("First"), "\\uQQQQ\\u0069\\u0072\\u0073\\u0074"));
        pair.A.sql("INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, SYNC) VALUES (12, 'N-2', 'Second', 1);\n");
        pair.A.run();
        // The name has only 155 characters, but each é takes two bytes in UTF-8, which makes 285
        // bytes. Common Linux file systems allow 255 bytes for a name.
        const QString longName = QStringLiteral("20991231000000 ") + QString(130, QChar(0xE9)) + ".vr_sync_1";
        putCloudFile(FCloud, OwnCloudFolder(pair.A.Guid, pair.A.Path) + "/" + longName, "x");
        c.sql("INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, SYNC) VALUES (11, 'C-1', 'From C', 1);\n");
        c.run();
        pair.B.sql("INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, SYNC) VALUES (2000, 'B-1', 'From B', 1);\n");

        const SyncRunResult result = pair.B.run();
        QCOMPARE(result.Result, SyncRunResult::Outcome::Finished);
        QCOMPARE(problemsNaming(result, bad).size(), 1);
        QCOMPARE(problemsNaming(result, longName).size(), 1);
        QVERIFY(!result.MarksKept);
        // B-1 went from SYNC 1 to 0, so B's own export was completed, while imported rows carry no
        // mark. N-1 is missing because its file was refused; N-2, from the next file of the same
        // partner, is there.
        QCOMPARE(pair.B.rows("SELECT UNIQUE_GUID, SYNC FROM VRL_COLLECTION ORDER BY UNIQUE_GUID"),
                 (QStringList{"B-1|0", "C-1|<null>", "N-2|<null>"}));
        // Shows from the other side that B's upload reached the cloud in spite of the two bad
        // files.
        pair.A.run();
        QCOMPARE(pair.A.rows("SELECT NAME FROM VRL_COLLECTION WHERE UNIQUE_GUID = 'B-1'"), QStringList{"From B"});

        // The repaired file is older than the one with N-2 that B has already imported. It must
        // still be picked up, so progress is kept per file and not as a "latest file seen".
        putCloudFile(FCloud, bad, whole);
        pair.B.run();
        QCOMPARE(pair.B.rows("SELECT NAME FROM VRL_COLLECTION WHERE UNIQUE_GUID = 'N-1'"), QStringList{"First"});
    }

    // A partner's rows whose values no column here can hold: the record with
    // a number that does not convert and the holdings beyond their columns'
    // range are left out, the over-long name is cut; each is named, the
    // file's other rows arrive, and so does the partner's next file.
    void unstorableRowsAreLeftOutAndNamed()
    {
        SyncPair pair(FCloud);
        pair.A.sql(
            "INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, ISSUED_YEAR, SYNC) VALUES (11, 'N-1', 'Minus', 1987, 1);\n"
            "INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, SYNC) VALUES (12, 'N-2', 'Longname', 1);\n"
            "INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, SYNC) VALUES (13, 'N-3', 'Many', 1);\n"
            "INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, SYNC) VALUES (14, 'N-4', 'Dear', 1);\n"
            "INSERT INTO VRL_COLLECTION_QUANTITES (ID, UNIQUE_GUID, COL_ID, QUANTITY_HAVE, SYNC) VALUES (31, 'Q-3', 13, 777, 1);\n"
            "INSERT INTO VRL_COLLECTION_QUANTITES (ID, UNIQUE_GUID, COL_ID, QUANTITY_HAVE, SYNC) VALUES (32, 'Q-3B', 13, 1, 1);\n"
            "INSERT INTO VRL_COLLECTION_QUANTITES (ID, UNIQUE_GUID, COL_ID, VALUE_CATALOG, SYNC) VALUES (41, 'Q-4', 14, 4.25, 1);\n");
        pair.A.run();
        const QString file = newestCloudFile(FCloud, pair.A, ".vr_sync_1");
        QByteArray bytes = cloudBytes(pair.A, file);
        const std::string longName(201, 'x');
        // In order: a text that is no number, a name one character over the limit of 200, a value
        // above the 32-bit maximum of 2147483647, and a value far too large for its column. The
        // array keeps only the pointer from longName.c_str(), so longName has to outlive it.
        const std::pair<const char *, const char *> damage[] = {
            {"1987", "-"}, {"Longname", longName.c_str()}, {"777", "99999999999"}, {"4.25", "340000000000000000000000000000000000000000"}};
        for (const auto &[from, to] : damage) {
            // replace() does nothing when the text is not found. This check stops the test if a
            // value was written in some other form and the file would stay undamaged.
            QVERIFY2(bytes.contains(escaped(from)), from);
            bytes.replace(escaped(from), escaped(to));
        }
        putCloudFile(FCloud, file, bytes);
        pair.A.sql("INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, SYNC) VALUES (15, 'N-5', 'Later', 1);\n");
        pair.A.run();

        const SyncRunResult result = pair.B.run();
        QCOMPARE(result.Result, SyncRunResult::Outcome::Finished);
        // Counts records only: N-2, N-3, N-4 and N-5. The holding Q-3B is imported as well but is
        // not part of this number.
        QCOMPARE(result.Imported.Inserted, 4);
        const QStringList expected{"Record \"Minus\" N-1 from ", "N-2 from ", "NAME was longer than 200 characters",
                                   "Holding Q-3 of Record \"Many\"", "QUANTITY_HAVE \"99999999999\"",
                                   "Holding Q-4 of Record \"Dear\"", "VALUE_CATALOG"};
        for (const QString &part : expected)
            QVERIFY2(result.Problems.join('\n').contains(part), qPrintable(part + "\n" + result.Problems.join('\n')));
        // One problem each for the left-out record N-1, the cut name of N-2, and the holdings Q-3
        // and Q-4. The seven expected parts are spread over these four texts.
        QCOMPARE(result.Problems.size(), 4);
        const auto [records, holdings, logged] = FirebirdTestDb::isqlRowSets(
            pair.B.Path, {"SELECT UNIQUE_GUID, CHAR_LENGTH(NAME) FROM VRL_COLLECTION ORDER BY UNIQUE_GUID",
                          "SELECT UNIQUE_GUID, QUANTITY_HAVE FROM VRL_COLLECTION_QUANTITES ORDER BY UNIQUE_GUID",
                          "SELECT COUNT(*) FROM VRL_SYNC_DB_LOG WHERE FILE_NAME LIKE '%.vr_sync_1'"});
        // 200 is what remains of the 201 characters. N-3 and N-4 stay although a holding of each
        // was left out.
        QCOMPARE(records, (QStringList{"N-2|200", "N-3|4", "N-4|4", "N-5|5"}));
        QCOMPARE(holdings, QStringList{"Q-3B|1"});
        // Both record files are logged, including the one with left-out rows. This differs from a
        // damaged file, which is not logged and is tried again.
        QCOMPARE(logged, QStringList{"2"});
        // Nothing waits: the next run fetches nothing again.
        QCOMPARE(pair.B.run().Problems, QStringList());
    }

    // A holding, a purchase, a keyword link and a picture deleted on B
    // while A edits them: gone on both sides for good.
    void localDeletionOfDetailRowsWins()
    {
        SyncPair pair(FCloud);
        const QString shared = QStringLiteral(
            "INSERT INTO VRL_KEYWORDS (ID, UNIQUE_GUID, NAME, SYNC) VALUES (50, 'K-1', 'Ships', 0);\n"
            "INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, SYNC) VALUES (10, 'R-1', 'Record', 0);\n"
            "INSERT INTO VRL_COL_KEY_LINK (ID, UNIQUE_GUID, KEY_ID, COL_ID, SYNC) VALUES (60, 'KL-1', 50, 10, 0);\n"
            "INSERT INTO VRL_COLLECTION_QUANTITES (ID, UNIQUE_GUID, COL_ID, QUANTITY_HAVE, SYNC) "
            "VALUES (70, 'Q-1', 10, 2, 0);\n"
            "INSERT INTO VRL_COLLECTION_PURCHASES (ID, UNIQUE_GUID, COL_ID, PURCHASE_VALUE, SYNC) "
            "VALUES (80, 'PU-1', 10, 12.5, 0);\n"
            "INSERT INTO VRL_IMAGE (ID, UNIQUE_GUID, COL_ID, POS, COLNECT_ADD, IMAGE, SYNC) "
            "VALUES (90, 'I-1', 10, 1, 0, 'picture', 0);\n");
        // The same GUIDs with SYNC 0 on both sides stand for rows that were synchronised earlier
        // and have no pending change.
        pair.A.sql(shared);
        pair.B.sql(shared);
        // Makes sure the rows really were on B. Otherwise the deletions would do nothing and the
        // zero at the end would prove little.
        QCOMPARE(pair.B.rows("SELECT COUNT(*) FROM VRL_COLLECTION_QUANTITES"), QStringList{"1"});
        pair.B.sql("DELETE FROM VRL_COLLECTION_QUANTITES WHERE UNIQUE_GUID = 'Q-1';\n"
                   "DELETE FROM VRL_COLLECTION_PURCHASES WHERE UNIQUE_GUID = 'PU-1';\n"
                   "DELETE FROM VRL_COL_KEY_LINK WHERE UNIQUE_GUID = 'KL-1';\n"
                   "DELETE FROM VRL_IMAGE WHERE UNIQUE_GUID = 'I-1';\n");
        pair.A.sql("UPDATE VRL_COLLECTION_QUANTITES SET QUANTITY_HAVE = 9, SYNC = 1;\n"
                   "UPDATE VRL_COLLECTION_PURCHASES SET PURCHASE_VALUE = 20, SYNC = 1;\n"
                   "UPDATE VRL_COL_KEY_LINK SET SYNC = 1;\n"
                   "UPDATE VRL_IMAGE SET POS = 2, SYNC = 1;\n");
        // The order creates the conflict: A's edits reach the cloud first, B meets them after
        // deleting the rows, and the third run brings B's deletions back to A.
        pair.A.run(nullptr, {false, false, false, true});
        pair.B.run(nullptr, {false, false, false, true});
        pair.A.run(nullptr, {false, false, false, true});
        QCOMPARE(differenceOf(pair.A, pair.B), QString());
        // Counts cannot be negative, so a sum of 0 means that all four tables are empty.
        // RDB$DATABASE is Firebird's system table with a single row, used here to select a plain
        // expression.
        QCOMPARE(pair.A.rows("SELECT (SELECT COUNT(*) FROM VRL_COLLECTION_QUANTITES) + (SELECT COUNT(*) FROM "
                             "VRL_COLLECTION_PURCHASES) + (SELECT COUNT(*) FROM VRL_COL_KEY_LINK) + (SELECT COUNT(*) "
                             "FROM VRL_IMAGE) FROM RDB$DATABASE"),
                 QStringList{"0"});
        // The deletions concern the details alone; the record they belonged to has to survive.
        QCOMPARE(pair.A.rows("SELECT UNIQUE_GUID FROM VRL_COLLECTION"), QStringList{"R-1"});
    }

    // Countries and keywords of one name on both sides, and a keyword
    // renamed on one side while the other links to it: both end with the
    // same rows and every reference to the same row.
    void sameNamesEndEqual()
    {
        SyncPair pair(FCloud);
        const QString shared = QStringLiteral(
            "INSERT INTO VRL_KEYWORDS (ID, UNIQUE_GUID, NAME, SYNC) VALUES (51, 'K-R', 'Ships', 0);\n"
            "INSERT INTO VRL_KEYWORDS (ID, UNIQUE_GUID, NAME, SYNC) VALUES (52, 'K-O', 'Ships', 0);\n"
            "INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, SYNC) VALUES (10, 'R-S', 'Shared', 0);\n");
        // Built-in keywords carry their catalogue number; their GUIDs are each side's own.
        pair.A.sql(shared + "INSERT INTO VRL_KEYWORDS (ID, UNIQUE_GUID, NAME, SYS, UNIQUE_NUMBER) "
                            "VALUES (40, 'KS-A', 'Lighthouses', 1, 2100100040);\n");
        // The built-in keyword has another GUID here than on A but the same UNIQUE_NUMBER, so the
        // GUID cannot be used to recognise it across the two sides.
        pair.B.sql(shared + "INSERT INTO VRL_KEYWORDS (ID, UNIQUE_GUID, NAME, SYS, UNIQUE_NUMBER) "
                            "VALUES (40, 'KS-B', 'Lighthouses', 1, 2100100040);\n");
        // Two traps for a search by name: K-UL has the same name as the built-in keyword, and KL-S
        // points to K-R, whose name "Ships" is shared by K-O. Each link must end at the row with
        // the right GUID.
        pair.A.sql("INSERT INTO VRL_COUNTRY (ID, UNIQUE_GUID, NAME, SYNC) VALUES (70, 'CA-A', 'Atlantis', 1);\n"
                   "INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, COU_ID, COU_NAME, SYNC) "
                   "VALUES (11, 'N-A', 'From A', 70, 'Atlantis', 1);\n"
                   "INSERT INTO VRL_KEYWORDS (ID, UNIQUE_GUID, NAME, SYNC) VALUES (53, 'K-UL', 'Lighthouses', 1);\n"
                   "INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, SYNC) VALUES (12, 'N-L', 'Lighthouse', 1);\n"
                   "INSERT INTO VRL_COL_KEY_LINK (ID, UNIQUE_GUID, KEY_ID, COL_ID, SYNC) VALUES (60, 'KL-L', 53, 12, 1);\n"
                   "INSERT INTO VRL_COL_KEY_LINK (ID, UNIQUE_GUID, KEY_ID, COL_ID, SYNC) VALUES (61, 'KL-S', 51, 10, 1);\n");
        // CA-B has the name of A's country but its own GUID. Renaming K-R leaves K-O as the only
        // "Ships" on B, so resolving A's link KL-S by name would attach it to the wrong keyword.
        pair.B.sql("INSERT INTO VRL_COUNTRY (ID, UNIQUE_GUID, NAME, SYNC) VALUES (70, 'CA-B', 'Atlantis', 1);\n"
                   "INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, COU_ID, COU_NAME, SYNC) "
                   "VALUES (2000, 'N-B', 'From B', 70, 'Atlantis', 1);\n"
                   "UPDATE VRL_KEYWORDS SET NAME = 'Boats', SYNC = 1 WHERE UNIQUE_GUID = 'K-R';\n");
        // Two rounds are needed: A uploads, B imports that and uploads its own changes, A takes
        // those in, and the last run gives B whatever A exported in its second run.
        pair.A.run();
        pair.B.run();
        pair.A.run();
        pair.B.run();
        QCOMPARE(differenceOf(pair.A, pair.B), QString());
        // Countries of one name are not merged. Both exist on A afterwards, and each record still
        // points to the one it was created with.
        QCOMPARE(pair.A.rows("SELECT C.UNIQUE_GUID, COU.UNIQUE_GUID FROM VRL_COLLECTION C JOIN VRL_COUNTRY COU ON "
                             "COU.ID = C.COU_ID ORDER BY 1"),
                 (QStringList{"N-A|CA-A", "N-B|CA-B"}));
        QCOMPARE(pair.A.rows("SELECT L.UNIQUE_GUID, K.UNIQUE_GUID, K.NAME FROM VRL_COL_KEY_LINK L JOIN VRL_KEYWORDS K "
                             "ON K.ID = L.KEY_ID ORDER BY 1"),
                 (QStringList{"KL-L|K-UL|Lighthouses", "KL-S|K-R|Boats"}));
        QCOMPARE(pair.B.rows("SELECT COUNT(*) FROM VRL_COL_KEY_LINK WHERE SYNC = 1"), QStringList{"0"});
    }

    // A run killed at a few moments of its download, import, export and
    // upload: the next runs bring both collections to the same rows.
    void killedRunRecovers_data()
    {
        // The page travels as a plain int because it is handed to the child as text and turned
        // back into a SyncRunPage there.
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("count");
        QTest::newRow("download") << int(SyncRunPage::Downloading) << 2;
        QTest::newRow("import") << int(SyncRunPage::Importing) << 4;
        QTest::newRow("export") << int(SyncRunPage::Exporting) << 2;
        QTest::newRow("upload") << int(SyncRunPage::Uploading) << 2;
    }

    void killedRunRecovers()
    {
        QFETCH(int, page);
        QFETCH(int, count);
        SyncPair pair(FCloud);
        pair.A.sql(startRows + aExport);
        pair.B.sql(startRows);
        pair.A.run();
        // Gives B something of its own to export and upload, so the kill points on those two pages
        // have work to interrupt.
        pair.B.sql("INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, SYNC) VALUES (2000, 'B-1', 'From B', 1);\n"
                   "INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, SYNC) VALUES (2001, 'B-2', 'From B 2', 1);\n");

        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Seven values joined by "|", read back by position in childRunsUntilKilled. No value may
        // contain that character, or the child would count a different number of parts and skip.
        environment.insert(QStringLiteral("VORELIA_SYNC_CHILD"),
                           QStringList{pair.B.Path, pair.B.Guid, pair.B.WorkFolder, FCloud.ports(),
                                       QString::number(page), QString::number(count),
                                       SyncTestMoment().toString(Qt::ISODate)}
                               .join(QLatin1Char('|')));
        child.setProcessEnvironment(environment);
        // The child's error output goes straight to the console, while its standard output stays
        // readable here, where the marker is awaited.
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Naming the function makes Qt Test run only that one in the child, besides the setup
        // functions.
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("childRunsUntilKilled")});
        QVERIFY(child.waitForStarted());
        QByteArray output;
        // The macro evaluates the expression again and again. Each read empties the pipe and the
        // marker may arrive in pieces, so the output is collected instead of testing each read
        // alone.
        QTRY_VERIFY_WITH_TIMEOUT((output += child.readAllStandardOutput()).contains("killpoint"), 60000);
        ::kill(pid_t(child.processId()), SIGKILL);
        // SIGKILL cannot be caught, so the child runs no destructors and no orderly rollback.
        // Waiting for its end ensures that it no longer holds B's database when the next run opens
        // it.
        QVERIFY(child.waitForFinished(10000));
        // The child's exports took the next hours of the clock.
        SyncTestMoment() = SyncTestMoment().addDays(1);

        // The first run after the kill has to get through on the leftovers alone, without any
        // repair step before it.
        QCOMPARE(pair.B.run().Result, SyncRunResult::Outcome::Finished);
        pair.A.run();
        pair.B.run();
        QCOMPARE(differenceOf(pair.A, pair.B), QString());
        // The five N- records of A and the two of B; the three D- records are gone. A doubled or
        // lost record would change the number.
        QCOMPARE(pair.A.rows("SELECT COUNT(*) FROM VRL_COLLECTION"), QStringList{"7"});
        QCOMPARE(pair.B.rows("SELECT COUNT(*) FROM VRL_COLLECTION WHERE SYNC = 1"), QStringList{"0"});
    }

    // Started by killedRunRecovers: runs B until the kill point.
    void childRunsUntilKilled()
    {
        // In a normal run the variable is not set. Splitting the empty text gives one part, not
        // seven, so this function is skipped there.
        const QStringList args = qEnvironmentVariable("VORELIA_SYNC_CHILD").split(QLatin1Char('|'));
        if (args.size() != 7)
            QSKIP("started by killedRunRecovers");
        FakeCloudApi fake;
        fake.attach(args.at(3));
        SyncSide side(args.at(0), args.at(1), args.at(2), fake);
        // The clock starts an hour past the parent's moment, so what the child exports is dated
        // later than what A exported before.
        SyncTestMoment() = QDateTime::fromString(args.at(6), Qt::ISODate).addSecs(3600);
        KillPoint point(SyncRunPage(args.at(4).toInt()), args.at(5).toInt());
        // The callback holds a reference to point, which lives until the end of this function and
        // so outlasts the run. It tells point which page is shown, and ProcessEvents does the
        // counting.
        side.run(&point, {}, {}, [&point](SyncRunPage shown) { point.Show(shown); });
        // Reached if the wanted call never came, for example because a page made fewer calls than
        // the given count, or if the sleep ended without a kill.
        QFAIL("the run ended before its kill point");
    }
};

// A main function without a graphical interface; QCoreApplication is enough for QProcess and the
// timed waits. The class with Q_OBJECT is defined in this source file, so its moc output has to be
// included below.
QTEST_GUILESS_MAIN(TestSyncIntegrity)
#include "tst_syncintegrity.moc"
