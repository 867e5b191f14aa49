/*
 * Runs OpenDatabase on real files, with scripted answers in place of the dialogs, and checks the
 * open database, the list of known files and the number of upgrade runs. OpenDatabase is not
 * handed a module, so FDm has to exist before the call and shows the result afterwards. Each test
 * starts with empty folders, its own ini file and a new module whose upgrade step only counts.
 */
#include "database/DataModuleVorelon.h"
#include "database/KnownDatabases.h"
#include "database/OpenDatabase.h"
#include "database/VorelDataBaseManagment.h"
#include "framework/BusyIndicator.h"
#include "framework/TarnSettings.h"
#include "support/FailOnWarning.h"
#include "support/RecordingPrompt.h"
#include "support/TestPaths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// Answers at once with preset values and records what was asked. Left as they are, the values
// stand for a user who backs out: Cancel for a missing file and no file chosen. A test sets them
// before the call that should use them.
class ScriptedDialogs final : public OpenDatabaseDialogs {
public:
    MissingChoice AskMissingDatabase(const QString &fileName, const QString &path) override
    {
        asked << fileName + QStringLiteral(" @ ") + path;
        return missingChoice;
    }
    QString ChooseExistingDatabase(const QString &) override
    {
        ++chooserShown;
        return chosenFile;
    }
    // Returns a reference to a member, so the dialogs object must outlive the OpenDatabase call.
    BusyIndicator &OpeningIndicator() override { return busy; }

    MissingChoice missingChoice = MissingChoice::Cancel;
    QString chosenFile;
    QStringList asked;
    int chooserShown = 0;
    NullBusyIndicator busy;
};

// A file that cannot be opened gives an empty array, whereas an existing empty file still gives a
// 32-byte hash, so the two can be told apart.
QByteArray fileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

}

class TestOpenDatabase : public QObject {
    Q_OBJECT

    TDMVorelon *FDm = nullptr;
    QString FFolder;
    int FUpgrades = 0;

    // Creating a database also enters it in the list of known files, which the list checks below
    // count on. Failure returns an empty string.
    QString createDatabase(const QString &fileName)
    {
        const QString path = FFolder + QLatin1Char('/') + fileName;
        return CreateDatabaseFile(path, false, FDm->FDConnection2, &FDm->FDConnection1) ? path : QString();
    }

    QStringList listedPaths()
    {
        QStringList paths;
        for (const TKnownDatabase &known : KnownDatabaseList())
            paths << known.Path;
        return paths;
    }

private slots:
    // The user folder is set first because the ini path is built from it. A fresh folder means the
    // list starts empty.
    void init()
    {
        failOnAnyWarning();
        FFolder = TestPaths::freshFolder(QStringLiteral("open"));
        Settings.UserStuffPath = TestPaths::freshFolder(QStringLiteral("user")) + QLatin1Char('/');
        Settings.IniDatabaseUserSettings = Settings.UserStuffPath + QStringLiteral("Database.ini");
        FDm = new TDMVorelon;
        FUpgrades = 0;
        FDm->UpgradeDatabase = [this] { ++FUpgrades; };
    }
    // Qt Test calls this after a failed test too, so the module and its connections do not carry
    // over into the next one.
    void cleanup()
    {
        delete FDm;
        FDm = nullptr;
    }

    // An apostrophe can break quoting in SQL or in a stored list entry. The name is therefore
    // taken through creating, opening and listing, and the file is opened again with the path read
    // back from the list.
    void apostropheInTheNameIsCreatedListedAndReopened()
    {
        RecordingPrompt prompt;
        const QString path = createDatabase(QStringLiteral("O'Brien stamps.fdb"));
        QVERIFY2(!path.isEmpty(), qPrintable(prompt.shown.join('\n')));
        ScriptedDialogs dialogs;
        QVERIFY(OpenDatabase(path, dialogs));
        QCOMPARE(FDm->FDatabaseName, QStringLiteral("O'Brien stamps.fdb"));
        QVERIFY(FUpgrades > 0);

        const QString other = createDatabase(QStringLiteral("second.fdb"));
        // Read after second.fdb is created, so upgrade runs during creation do not count towards
        // the difference.
        const int upgradesBefore = FUpgrades;
        QVERIFY(OpenDatabase(other, dialogs));
        QCOMPARE(FUpgrades - upgradesBefore, 1); // once per open, in the connect sequence
        const QList<TKnownDatabase> known = KnownDatabaseList();
        // The file opened last stands first in the list.
        QCOMPARE(known.first().Path, other);
        const auto obrien = std::find_if(known.cbegin(), known.cend(),
                                         [](const TKnownDatabase &k) { return k.Entry.startsWith("O'Brien"); });
        QVERIFY(obrien != known.cend());
        QCOMPARE(obrien->Path, path);
        QVERIFY(OpenDatabase(obrien->Path, dialogs));
        QCOMPARE(FDm->FDatabaseName, QStringLiteral("O'Brien stamps.fdb"));
        // Three opens of two files leave two entries: opening a listed file again moves it and
        // adds nothing.
        QCOMPARE(listedPaths().size(), 2);
    }

    void unreadableFileLeavesEverythingAsItWas()
    {
        RecordingPrompt prompt;
        const QString good = createDatabase(QStringLiteral("good.fdb"));
        ScriptedDialogs dialogs;
        QVERIFY(OpenDatabase(good, dialogs));

        const QString junk = FFolder + QStringLiteral("/junk.fdb");
        QFile file(junk);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Writes the same 4096 bytes on every run: 0 for i = 0, 138 for i = 1, 25 for i = 2, with
        // none above 250.
        for (int i = 0; i < 4096; ++i)
            file.write(QByteArray(1, char((i * 7919) % 251)));
        file.close();

        // Taken once good.fdb is open and listed, so any later change to the ini file comes from
        // the failed open.
        const QByteArray before = fileHash(Settings.IniDatabaseUserSettings);
        prompt.shown.clear();
        QVERIFY(!OpenDatabase(junk, dialogs));
        QCOMPARE(fileHash(Settings.IniDatabaseUserSettings), before);
        QVERIFY(prompt.shown.join('\n').contains(QLatin1String("Error at Opening Database.")));
        // The connection to the earlier database must survive a failed attempt, under its old
        // name.
        QCOMPARE(FDm->FDatabaseName, QStringLiteral("good.fdb"));
        QVERIFY(FDm->FDConnection1.Connected());
    }

    void missingFileChoices()
    {
        RecordingPrompt prompt;
        const QString current = createDatabase(QStringLiteral("current.fdb"));
        const QString gone1 = createDatabase(QStringLiteral("gone1.fdb"));
        const QString gone2 = createDatabase(QStringLiteral("gone2.fdb"));
        const QString last = createDatabase(QStringLiteral("last.fdb"));
        ScriptedDialogs dialogs;
        QVERIFY(OpenDatabase(current, dialogs));
        const int upgradesAfterOpening = FUpgrades;
        // Only the files go; their entries stay in the list, which is what makes OpenDatabase ask.
        QVERIFY(QFile::remove(gone1));
        QVERIFY(QFile::remove(gone2));

        // Cancel: nothing changes; the dialog names the file asked for.
        QVERIFY(!OpenDatabase(gone2, dialogs));
        QCOMPARE(dialogs.asked, QStringList{QStringLiteral("gone2.fdb @ ") + gone2});
        QCOMPARE(listedPaths(), (QStringList{current, gone1, gone2, last}));

        // Remove takes exactly that file off the list and renumbers.
        dialogs.missingChoice = OpenDatabaseDialogs::MissingChoice::Remove;
        // Still false although the removal works, because no database was opened.
        QVERIFY(!OpenDatabase(gone1, dialogs));
        QCOMPARE(listedPaths(), (QStringList{current, gone2, last}));
        QVERIFY(prompt.shown.contains(QStringLiteral("information: Database successfully removed.")));
        QCOMPARE(FUpgrades, upgradesAfterOpening); // no attempt, no upgrade run

        // Search: the moved file replaces the missing entry and opens.
        const QString moved = createDatabase(QStringLiteral("moved.fdb"));
        // Taken off the list again, so that its later place can only come from replacing
        // gone2.fdb.
        QVERIFY(RemoveDatabaseFromList(moved));
        dialogs.missingChoice = OpenDatabaseDialogs::MissingChoice::Search;
        dialogs.chosenFile = moved;
        QVERIFY(OpenDatabase(gone2, dialogs));
        // The list was current, gone2, last. The moved file takes the place of gone2 and then goes
        // to the front because it was opened.
        QCOMPARE(listedPaths(), (QStringList{moved, current, last}));
    }

    // With no path there is no missing file to ask about, so the chooser comes up directly. It
    // returns nothing here, and the open ends before any upgrade runs.
    void emptyPathAsksForAFile()
    {
        RecordingPrompt prompt;
        ScriptedDialogs dialogs;
        QVERIFY(!OpenDatabase(QString(), dialogs));
        QCOMPARE(dialogs.chooserShown, 1);
        QCOMPARE(FUpgrades, 0);
    }
};

QTEST_GUILESS_MAIN(TestOpenDatabase)
#include "tst_opendatabase.moc"
