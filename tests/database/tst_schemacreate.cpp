/*
 * Takes CreateDatabaseFile through its successes and refusals: path rules, asking for a name,
 * replacing a file, files in use, and failures while seeding. Each case is judged by the return
 * value, the recorded messages, the files on disk and the list of known databases. init gives each
 * case or data row its own settings path, prompt and folder, so the list starts empty and the
 * messages belong to that case alone. The connection used for creating is shared and closed again
 * in cleanup.
 */
#include "database/FDConnection.h"
#include "database/KnownDatabases.h"
#include "database/VorelDataBaseManagment.h"
#include "framework/TarnSettings.h"
#include "support/FailOnWarning.h"
#include "support/FirebirdTestDb.h"
#include "support/RecordingPrompt.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <optional>

using namespace FirebirdTestDb;

namespace {

// True only when isql can read the file and its single version row is 110; a missing or foreign
// file gives some other result and so false.
bool isDatabase(const QString &path)
{
    return isqlRows(path, QStringLiteral("SELECT DATABASE_VERSION FROM COM_DATABASE;")) == QStringList{"110"};
}

// One sample record of 33 fields, each ended by a semicolon and a line break, with a dashed line
// closing the record. Only fields 0 and 30 hold text; the "Have" in field 30 is what
// failedCreationRemovesItsFile looks for in the message.
QByteArray sampleWithBadStatus()
{
    QByteArray block;
    for (int i = 0; i < 33; ++i)
        block += (i == 0 ? QByteArray("Broken") : i == 30 ? QByteArray("Have") : QByteArray()) + ";\n";
    return block + "-----\n";
}

} // namespace

// The order within a case matters, since several compare the whole list of messages recorded so
// far.
class TestSchemaCreate : public QObject {
    Q_OBJECT

    TFDConnection creating{QStringLiteral("FDConnection2")};
    std::optional<RecordingPrompt> prompt; // a fresh one for each test
    QString folder;

    // Reads the list anew on each call, so it shows what creation has stored.
    QStringList known()
    {
        QStringList list;
        ListKnownDatabases(list);
        return list;
    }

private slots:
    void init()
    {
        failOnAnyWarning();
        folder = TestPaths::freshFolder(QStringLiteral("create"));
        Settings.IniDatabaseUserSettings = QDir(folder).filePath(QStringLiteral("Database.ini"));
        prompt.emplace();
        // Also drops the function set by blankNameAsksForOne, which refers to local variables of
        // that case.
        ChooseNewDatabaseFile = nullptr;
    }

    // Qt calls this after a failed case too, so a connection left open on a test file does not
    // reach the next one.
    void cleanup()
    {
        prompt.reset();
        creating.Close();
    }

    // Qt builds the rows before init has set the folder, so %1 holds its place until the test
    // runs. An empty second column means that the path must be refused.
    void pathRules_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("created");
        // Blanks around the name are removed and the extension is replaced.
        QTest::newRow("other extension") << " %1/Stamps.txt " << "%1/Stamps.fdb";
        QTest::newRow("one missing folder is made") << "%1/new/Stamps.fdb" << "%1/new/Stamps.fdb";
        QTest::newRow("two missing folders") << "%1/a/b/Stamps.fdb" << "";
        QTest::newRow("no folder") << "Stamps.fdb" << "";
        QTest::newRow("no file name") << "%1/" << "";
    }

    void pathRules()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, created);
        fileName.replace(QStringLiteral("%1"), folder);
        created.replace(QStringLiteral("%1"), folder);
        const bool ok = CreateDatabaseFile(fileName, false, creating, nullptr);
        QCOMPARE(ok, !created.isEmpty());
        if (ok) {
            QVERIFY(isDatabase(created));
            QCOMPARE(known(), QStringList{DatabaseListEntry(created)});
            // The name as typed must not have been created beside the .fdb file.
            QVERIFY(!QFile::exists(QDir(folder).filePath(QStringLiteral("Stamps.txt"))));
        } else {
            QCOMPARE(prompt->shown, QStringList{"information: The specified path is not valid."});
            QVERIFY(known().isEmpty());
        }
    }

    void blankNameAsksForOne()
    {
        // With no function to ask for a name, a blank one ends in a refusal.
        QVERIFY(!CreateDatabaseFile(QStringLiteral("  "), false, creating, nullptr));
        QString startFolder;
        ChooseNewDatabaseFile = [&](const QString &start) {
            startFolder = start;
            // The answer follows the same rule as a typed name: Chosen.dat becomes Chosen.fdb.
            return QDir(folder).filePath(QStringLiteral("Chosen.dat"));
        };
        QVERIFY(CreateDatabaseFile(QString(), false, creating, nullptr));
        QCOMPARE(startFolder, QDir::homePath() + QStringLiteral("/Vorelia Database/"));
        QVERIFY(isDatabase(QDir(folder).filePath(QStringLiteral("Chosen.fdb"))));
    }

    // The prompt answers no until told otherwise, so the first call must leave the bytes untouched
    // and the second, after a yes, must put a database in their place.
    void existingFileIsReplacedOnlyAfterYes()
    {
        const QString path = writeTempFile(QStringLiteral("create"), QStringLiteral("Old.fdb"), "keep me");
        QVERIFY(!CreateDatabaseFile(path, false, creating, nullptr));
        QCOMPARE(prompt->shown,
                 QStringList{QStringLiteral("yesno: File %1 already exists.\r\nDo you want to replace it?").arg(path)});
        QFile kept(path);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("keep me"));
        // Releases the file before the next call replaces it.
        kept.close();

        prompt->yesNoAnswer = true;
        QVERIFY(CreateDatabaseFile(path, false, creating, nullptr));
        QVERIFY(isDatabase(path));
    }

    void fileOpenByEitherConnectionIsRefused()
    {
        TFDConnection current(QStringLiteral("FDConnection1"));
        const QString open = QDir(folder).filePath(QStringLiteral("Open.fdb"));
        QVERIFY(CreateDatabaseFile(open, false, creating, nullptr));
        // With yes as the answer, a refusal below cannot come from the question about replacing.
        prompt->yesNoAnswer = true;
        prompt->shown.clear();

        current.SetDatabase(open);
        current.Open();
        QVERIFY(!CreateDatabaseFile(open, false, creating, &current));
        // Now the creating connection itself holds the file, and no other connection is passed.
        creating.SetDatabase(open);
        creating.Open();
        QVERIFY(!CreateDatabaseFile(open, false, creating, nullptr));
        const QString refusal = QStringLiteral("information: The file cannot be replaced!\r\nTry with different database name.");
        // Two refusals and no question: a file in use is turned down before the user is asked.
        QCOMPARE(prompt->shown, (QStringList{refusal, refusal}));
        QVERIFY(current.Connected());
        // The refused call must not have harmed the open database; 7 is the number of default
        // statuses.
        QCOMPARE(current.ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM VRL_STATUS")).toInt(), 7);

        // Creating another file leaves the second connection on the file it served.
        QVERIFY(CreateDatabaseFile(QDir(folder).filePath(QStringLiteral("Other.fdb")), false, creating, &current));
        QVERIFY(creating.Connected());
        // The connection is borrowed for the new file and must then be open again on its former
        // one.
        QCOMPARE(creating.Database(), open);
        current.Close();
    }

    // The error comes while the sample records are stored, when the file already exists. It must
    // be removed, reported once and kept out of the list.
    void failedCreationRemovesItsFile()
    {
        const QString sample = writeTempFile(QStringLiteral("badsample"), QStringLiteral("SampleData.dat"),
                                             sampleWithBadStatus());
        const QString path = QDir(folder).filePath(QStringLiteral("Broken.fdb"));
        QVERIFY(!CreateDatabaseFile(path, true, creating, nullptr, TSeedFiles{QString(), sample}));
        QCOMPARE(prompt->shown.size(), 1);
        QVERIFY2(prompt->shown.first().contains(QStringLiteral("Have")), qPrintable(prompt->shown.first()));
        QVERIFY(!QFile::exists(path));
        QVERIFY(known().isEmpty());
    }

    // A seed file that does not exist is reported by its path, and no database may be left behind.
    void missingSeedFileCreatesNothing()
    {
        const QString seed = QDir(folder).filePath(QStringLiteral("DatabaseInfo.dat"));
        const QString path = QDir(folder).filePath(QStringLiteral("Unseeded.fdb"));
        QVERIFY(!CreateDatabaseFile(path, false, creating, nullptr, TSeedFiles{seed, QString()}));
        QCOMPARE(prompt->shown,
                 QStringList{"information: " + seed + "\r\nDoes not exist.\r\nReinstalling the application may fix this problem."});
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_GUILESS_MAIN(TestSchemaCreate)
#include "tst_schemacreate.moc"
