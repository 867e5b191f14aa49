/*
 * Checks the list of known databases kept in Database.ini: adding, removing, replacing and listing
 * paths, with numbered sections for the entries and DatabaseMain for the current one. init() gives
 * each test a fresh folder, an ini path inside it and a new prompt that records messages. Most
 * results are read back through Python's configparser instead of the list functions, so the
 * numbering and the file format are checked by an independent reader.
 */
#include "database/KnownDatabases.h"
#include "framework/TarnSettings.h"
#include "framework/UserPrompt.h"
#include "support/FailOnWarning.h"
#include "support/RecordingPrompt.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include <optional>

namespace {

// Database.ini as Python's configparser reads it: section -> DatabaseName.
QMap<QString, QString> readWithConfigParser(const QString &iniPath)
{
    // The system interpreter starts fastest; a shim on PATH may take seconds.
    const QString interpreter = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                                 : QStringLiteral("python3");
    QProcess python;
    // The path travels as an argument and is not pasted into the script, so it needs no quoting.
    // Without interpolation, a % in a path is read as it stands.
    python.start(interpreter,
                 {QStringLiteral("-c"),
                  QStringLiteral("import configparser, json, sys\n"
                                 "c = configparser.ConfigParser(interpolation=None)\n"
                                 "c.read(sys.argv[1], encoding='utf-8')\n"
                                 "print(json.dumps({s: c[s].get('DatabaseName') for s in c.sections()}))\n"),
                  iniPath});
    // If Python cannot be started or fails, its output is empty and so is the returned map.
    python.waitForFinished();
    const QByteArray errors = python.readAllStandardError();
    // configparser raises an error for a section that occurs twice, so a duplicate in the ini
    // turns up here.
    if (!errors.isEmpty())
        qWarning() << errors;
    QMap<QString, QString> result;
    const QJsonObject object = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    // A section without DatabaseName arrives as JSON null and becomes an empty string, so its key
    // still shows in a comparison.
    for (auto it = object.begin(); it != object.end(); ++it)
        result.insert(it.key(), it.value().toString());
    return result;
}

} // namespace

class TestKnownDatabases : public QObject {
    Q_OBJECT

    std::optional<RecordingPrompt> prompt; // a fresh one for each test
    QString folder;

    // Only builds the path; many tests list files that do not exist.
    QString file(const QString &name) const { return QDir(folder).filePath(name); }

    // Leaves an empty file behind, closed when f goes out of scope. A failed QVERIFY here returns
    // from this helper only, and the calling test carries on.
    void touch(const QString &path) const
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }

private slots:
    void init()
    {
        failOnAnyWarning();
        folder = TestPaths::freshFolder(QStringLiteral("known"));
        Settings.IniDatabaseUserSettings = file(QStringLiteral("Database.ini"));
        prompt.emplace();
    }

    // Qt Test runs this after a failed test too, so no prompt outlives its test.
    void cleanup() { prompt.reset(); }

    void addsWithoutDuplicatesAndReadsBackWithConfigParser()
    {
        const QString first = file(QStringLiteral("First.fdb"));
        touch(first);
        AddDatabaseToList(first, false);
        // Same file with blanks and a detour through the folder: no second entry.
        AddDatabaseToList(QStringLiteral("  ") + folder + QStringLiteral("/./First.fdb "), false);
        // Letter case counts on Linux: another file.
        AddDatabaseToList(file(QStringLiteral("first.fdb")), false);
        // With true the path also goes into DatabaseMain. The surrounding blanks are trimmed, and
        // the file need not exist.
        AddDatabaseToList(QStringLiteral(" ") + file(QStringLiteral("Missing.fdb")) + QStringLiteral(" "), true);

        const QMap<QString, QString> ini = readWithConfigParser(Settings.IniDatabaseUserSettings);
        const QMap<QString, QString> expected{{QStringLiteral("Database1"), first},
                                              {QStringLiteral("Database2"), file(QStringLiteral("first.fdb"))},
                                              {QStringLiteral("Database3"), file(QStringLiteral("Missing.fdb"))},
                                              {QStringLiteral("DatabaseMain"), file(QStringLiteral("Missing.fdb"))}};
        QCOMPARE(ini, expected);
        QVERIFY(prompt->shown.isEmpty());
    }

    void removingSecondOfFiveRenumbersWithoutGaps()
    {
        QStringList paths;
        for (int i = 1; i <= 5; ++i) {
            paths << file(QStringLiteral("Db%1.fdb").arg(i));
            AddDatabaseToList(paths.last(), false);
        }
        // Removes Db2, so Db3 to Db5 move up to numbers 2 to 4. Comparing the whole map also
        // catches a Database5 section left behind.
        QVERIFY(RemoveDatabaseFromList(paths.at(1)));

        const QMap<QString, QString> ini = readWithConfigParser(Settings.IniDatabaseUserSettings);
        const QMap<QString, QString> expected{{QStringLiteral("Database1"), paths.at(0)},
                                              {QStringLiteral("Database2"), paths.at(2)},
                                              {QStringLiteral("Database3"), paths.at(3)},
                                              {QStringLiteral("Database4"), paths.at(4)}};
        QCOMPARE(ini, expected);
        // A path no longer listed gives false without a message, unlike the current database.
        QVERIFY(!RemoveDatabaseFromList(paths.at(1)));
        QVERIFY(prompt->shown.isEmpty());
    }

    void currentDatabaseCannotBeRemoved()
    {
        const QString current = file(QStringLiteral("Current.fdb"));
        AddDatabaseToList(current, true);
        // The leading blank must not keep the path from being recognised as the current one.
        QVERIFY(!RemoveDatabaseFromList(QStringLiteral(" ") + current));
        QCOMPARE(prompt->shown, QStringList{QStringLiteral("information: You cannot remove an opened database.")});
        QCOMPARE(readWithConfigParser(Settings.IniDatabaseUserSettings).value(QStringLiteral("Database1")), current);
    }

    void listShowsCurrentFirstOnceAndSkipsBlankEntries()
    {
        // Written by hand to get a blank entry, a repeat of the current path and a gap in the
        // numbers. The %1 stands in two places, and arg() fills both.
        QFile ini(Settings.IniDatabaseUserSettings);
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[DatabaseMain]\nDatabaseName=%1\n"
                                 "[Database1]\nDatabaseName=%2\n"
                                 "[Database2]\nDatabaseName=\n"
                                 "[Database3]\nDatabaseName=%1\n"
                                 "[Database5]\nDatabaseName=%3\n")
                      .arg(file(QStringLiteral("C.fdb")), file(QStringLiteral("A.fdb")), file(QStringLiteral("Z.fdb")))
                      .toUtf8());
        ini.close();

        QStringList list;
        ListKnownDatabases(list);
        // C comes from DatabaseMain and A from Database1. Entry 2 is blank and entry 3 repeats C,
        // so both are skipped. There is no Database4, so the reading ends there and Z under number
        // 5 is not listed.
        const QStringList expected{QStringLiteral("C.fdb - '%1'").arg(file(QStringLiteral("C.fdb"))),
                                   QStringLiteral("A.fdb - '%1'").arg(file(QStringLiteral("A.fdb")))};
        QCOMPARE(list, expected);
        // A list entry is the file name followed by the quoted full path; this gets the path back
        // out.
        QCOMPARE(DatabasePathFromListEntry(list.first()), file(QStringLiteral("C.fdb")));

        // The blank entry still counts for the numbering.
        AddDatabaseToList(file(QStringLiteral("New.fdb")), false);
        // Numbers 1 to 3 are taken, so the new path fills the gap at 4.
        QCOMPARE(readWithConfigParser(Settings.IniDatabaseUserSettings).value(QStringLiteral("Database4")),
                 file(QStringLiteral("New.fdb")));
    }

    void replaceMovesOrDropsTheOldEntry()
    {
        const QString oldPath = file(QStringLiteral("Old.fdb"));
        const QString moved = file(QStringLiteral("Moved.fdb"));
        const QString other = file(QStringLiteral("Other.fdb"));
        AddDatabaseToList(oldPath, false);
        AddDatabaseToList(other, false);

        // The entry keeps its number; only its path changes.
        ReplaceDatabaseInList(oldPath, moved);
        QMap<QString, QString> ini = readWithConfigParser(Settings.IniDatabaseUserSettings);
        QCOMPARE(ini.value(QStringLiteral("Database1")), moved);

        // The new path is already listed: the old entry goes.
        ReplaceDatabaseInList(moved, other);
        // Before the call the list was Moved, Other. With the first entry dropped, Other moves up
        // from number 2 to 1.
        ini = readWithConfigParser(Settings.IniDatabaseUserSettings);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(ini, (QMap<QString, QString>{{QStringLiteral("Database1"), other}}));

        // Unlisted old path: nothing changes.
        ReplaceDatabaseInList(file(QStringLiteral("Nowhere.fdb")), file(QStringLiteral("Else.fdb")));
        QCOMPARE(readWithConfigParser(Settings.IniDatabaseUserSettings), ini);
    }

    void movingTheCurrentDatabaseOntoAListedPathIsRefused()
    {
        const QString current = file(QStringLiteral("Current.fdb"));
        const QString listed = file(QStringLiteral("Listed.fdb"));
        AddDatabaseToList(current, true);
        AddDatabaseToList(listed, false);
        // A target that is already listed means the old entry would be dropped, and here that is
        // the current database. The call therefore gives the same message as a removal, and both
        // entries stay.
        ReplaceDatabaseInList(current, listed);
        QCOMPARE(prompt->shown, QStringList{QStringLiteral("information: You cannot remove an opened database.")});
        const QMap<QString, QString> ini = readWithConfigParser(Settings.IniDatabaseUserSettings);
        QCOMPARE(ini.value(QStringLiteral("Database1")), current);
        QCOMPARE(ini.value(QStringLiteral("Database2")), listed);
    }

    void withoutIniPathNothingHappens()
    {
        // With an empty ini path, adding writes nothing, listing gives nothing and removing
        // returns false. The next init() sets the path again.
        Settings.IniDatabaseUserSettings.clear();
        AddDatabaseToList(file(QStringLiteral("A.fdb")), true);
        QStringList list;
        ListKnownDatabases(list);
        QVERIFY(list.isEmpty());
        QVERIFY(!RemoveDatabaseFromList(file(QStringLiteral("A.fdb"))));
        QVERIFY(!QFile::exists(file(QStringLiteral("Database.ini"))));
    }
};

QTEST_GUILESS_MAIN(TestKnownDatabases)
#include "tst_knowndatabases.moc"
