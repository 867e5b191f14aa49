/*
 * Prepares database files at an old version, runs the upgrade on them and turns the outcome into
 * text that tests can compare. buildFile and writeSeedFile supply the input, and a Session opens
 * the file, upgrades it and records prompts, versions and the database identity on the way.
 * Reading back goes through isql, apart from the Session's own connections, so a test ends or
 * closes the Session first. schemaOf and difference serve to compare an upgraded file with a newly
 * created one.
 */
#pragma once

// Shared by the upgrade tests: fixture files, a seed file, isql reads and
// the program's side of a connect.

#include "database/DataModuleVorelon.h"
#include "database/DatabaseUpgrade.h"
#include "database/DatabaseUpgradeCatalog.h"
#include "database/DatabaseUpgradeHooks.h"
#include "database/FDConnection.h"
#include "database/FDScript.h"
#include "database/VorelDataBaseManagment.h"
#include "framework/BusyIndicator.h"
#include "framework/SixBitCodec.h"
#include "framework/TarnSettings.h"
#include "framework/TarnTypes.h"
#include "support/FailOnWarning.h"
#include "support/FirebirdTestDb.h"
#include "support/RecordingBusy.h"
#include "support/RecordingPrompt.h"
#include "support/TestPaths.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QtTest>

using FirebirdTestDb::isqlRowSetList;
using FirebirdTestDb::isqlRowSets;
using FirebirdTestDb::isqlRows;

// A collection file of version 100, 104 or 105, copied from the files the
// test run builds once from tests/database/fixtures/upgrade; extra runs in
// it after the fixture's rows.
inline QString buildFile(const QString &name, int version, const QString &extra = {})
{
    // Version 104 gives v104.fdb in the folder the environment variable names. If the variable is
    // not set, the path starts at the root and the check below reports the file as missing.
    const QString built = qEnvironmentVariable("VORELIA_UPGRADE_FILES") + QStringLiteral("/v%1.fdb").arg(version);
    if (!QFile::exists(built)) {
        qWarning("%s is missing: ctest builds it before the upgrade tests", qUtf8Printable(built));
        return {};
    }
    const QString path = QDir(TestPaths::freshFolder(name)).filePath(name + QStringLiteral(".fdb"));
    // QFile::copy does not overwrite, so the target folder has to be fresh. It also carries over
    // the permissions of the source, and a read-only copy could not be upgraded, hence the
    // explicit owner rights.
    if (!QFile::copy(built, path) || !QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner)) {
        qWarning("cannot copy %s", qUtf8Printable(built));
        return {};
    }
    if (!extra.isEmpty()) {
        const FirebirdTestDb::IsqlResult result = FirebirdTestDb::runIsql(path, extra);
        if (!result.ok()) {
            // An empty path is the sign of failure for all three causes; callers check it before
            // they go on.
            qWarning().noquote() << "extra SQL failed:" << result.Errors;
            return {};
        }
    }
    return path;
}

// A seed file with two names in another language, one country and one keyword.
inline QString writeSeedFile(const QString &folder)
{
    QByteArray content;
    for (const char *line : {"COUNTRY", "164|Slovenia", "COUNTRY_LANGUAGE", "de|164|Slowenien", "KEYWORDS_LANGUAGE",
                             "de|7|V\\u00f6gel"})
        content += EncodeSixBit(QByteArray(line)).toLatin1() + "\n";
    return FirebirdTestDb::writeTempFile(folder, QStringLiteral("DatabaseInfo.dat"), content);
}

inline QString one(const QString &path, const QString &select)
{
    // Several rows are joined by line feeds, so an unexpected second row makes a comparison fail
    // instead of going unnoticed. The <no row> text keeps an empty result apart from an empty
    // value.
    const QStringList rows = isqlRows(path, select);
    return rows.isEmpty() ? QStringLiteral("<no row>") : rows.join(QLatin1Char('\n'));
}

// The program's side of a connect: both connections on the file, the upgrade
// driven as the connect sequence drives it.
class Session {
public:
    // The context holds pointers to members and its callback captures this, so a Session has to
    // stay where it was built. Its unique_ptr and its own destructor rule out copying and moving.
    explicit Session(const QString &path, const QString &dataFile = {})
        : FMain(QStringLiteral("upgrade_main")), FSecond(QStringLiteral("upgrade_second"))
    {
        FMain.SetDatabase(path);
        FScript.SetConnection(&FMain);
        TDatabaseUpgradeContext context;
        context.Main = &FMain;
        context.Second = &FSecond;
        context.Script = &FScript;
        context.Busy = &Busy;
        context.DataFile = dataFile;
        context.UserFolder = QDir::homePath() + QStringLiteral("/Documents/Vorelia/");
        context.DatabaseInfoChanged = [this] {
            Versions << FMain.ExecSQLScalar(QStringLiteral("SELECT DATABASE_VERSION FROM COM_DATABASE")).toInt();
            // Older files may not have this column yet, and selecting it would then fail in the
            // middle of the upgrade. DatabaseID stays empty until the column is there.
            if (DatabaseUpgradeCatalog::ColumnExists(FMain, QStringLiteral("COM_DATABASE"), QStringLiteral("DATABASE_GUID")))
                DatabaseID = FMain.ExecSQLScalar(QStringLiteral("SELECT TRIM(DATABASE_GUID) FROM COM_DATABASE")).toString();
        };
        FUpgrade = std::make_unique<TDatabaseUpgrade>(context);
    }
    ~Session()
    {
        FSecond.Close();
        FMain.Close();
    }

    // The order matters: the upgrade needs an open main connection, and the stamp comes last so
    // that an upgrade that throws leaves none.
    void connect()
    {
        FMain.Open();
        FUpgrade->UpgradeDatabase();
        FUpgrade->StampDatabaseLastRun();
    }
    // Lets a test read the file with isql while the Session's recorded prompts and versions are
    // still at hand.
    void close()
    {
        FSecond.Close();
        FMain.Close();
    }
    TDatabaseUpgrade &upgrade() { return *FUpgrade; }
    TFDConnection &main() { return FMain; }

    RecordingPrompt Prompt;
    RecordingBusy Busy;
    // Holds one entry per reported change, so a version can appear several times in a row;
    // distinctInOrder reduces that.
    QList<int> Versions;
    QString DatabaseID;

private:
    TFDConnection FMain;
    TFDConnection FSecond;
    TFDScript FScript;
    // Declared last and therefore destroyed first, while the connections, the script and Busy that
    // its context points to still exist.
    std::unique_ptr<TDatabaseUpgrade> FUpgrade;
};

// What a schema comparison looks at, one text per object, read from the
// engine's system tables: tables, columns (type, length, NOT NULL, character
// set, collation; not their order), triggers, indexes with their columns
// (indexes the engine names for keys by their table and columns), generators.
inline QStringList schemaOf(const QString &path)
{
    QStringList items;
    // The leading word, such as table or column, keeps objects of different kinds apart once the
    // rows share one list. Lengths count characters where there are any, so VARCHAR(50) in UTF8
    // gives 50 and not 200 bytes. NOT NULL may be set on the column or on its domain, and the
    // column is asked first. Index names starting with RDB$ are numbered by the engine and would
    // differ between equal schemas, so they become a dash.
    for (const QStringList &rows : FirebirdTestDb::isqlRowSets(path, {
             "SELECT 'table', TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0",
             "SELECT 'column', TRIM(RF.RDB$RELATION_NAME) || '.' || TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, "
             "COALESCE(F.RDB$FIELD_SUB_TYPE, 0), COALESCE(F.RDB$CHARACTER_LENGTH, F.RDB$FIELD_LENGTH), "
             "COALESCE(F.RDB$SEGMENT_LENGTH, 0), COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0), "
             "COALESCE(TRIM(CS.RDB$CHARACTER_SET_NAME), '-'), COALESCE(TRIM(CO.RDB$COLLATION_NAME), '-') "
             "FROM RDB$RELATION_FIELDS RF JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
             "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
             "LEFT JOIN RDB$CHARACTER_SETS CS ON CS.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID "
             "LEFT JOIN RDB$COLLATIONS CO ON CO.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID "
             "AND CO.RDB$COLLATION_ID = COALESCE(RF.RDB$COLLATION_ID, F.RDB$COLLATION_ID, 0) "
             "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0",
             "SELECT 'trigger', TRIM(RDB$TRIGGER_NAME), TRIM(RDB$RELATION_NAME), RDB$TRIGGER_TYPE, "
             "RDB$TRIGGER_SEQUENCE, COALESCE(RDB$TRIGGER_INACTIVE, 0) FROM RDB$TRIGGERS "
             "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0",
             "SELECT 'index', IIF(I.RDB$INDEX_NAME STARTING WITH 'RDB$', '-', TRIM(I.RDB$INDEX_NAME)), "
             "TRIM(I.RDB$RELATION_NAME), COALESCE(I.RDB$UNIQUE_FLAG, 0), IIF(I.RDB$FOREIGN_KEY IS NULL, 0, 1), "
             "S.RDB$FIELD_POSITION, TRIM(S.RDB$FIELD_NAME) "
             "FROM RDB$INDICES I JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
             "WHERE COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0",
             "SELECT 'generator', TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0",
         }))
        items << rows;
    // The engine promises no row order without ORDER BY; sorting makes equal schemas give equal
    // lists.
    items.sort();
    return items;
}

// Expects the upgraded schema first and the new one second, as the labels depend on it. Equal
// schemas give an empty string. Items are compared as sets, so repeated ones count once.
inline QString difference(const QStringList &a, const QStringList &b)
{
    const QSet<QString> left(a.begin(), a.end());
    const QSet<QString> right(b.begin(), b.end());
    QStringList lines;
    for (const QString &item : left - right)
        lines << QStringLiteral("upgraded only: ") + item;
    for (const QString &item : right - left)
        lines << QStringLiteral("new only: ") + item;
    // QSet has no fixed order, so the lines are sorted to give the same report on every run.
    lines.sort();
    return lines.join(QLatin1Char('\n'));
}

// Drops only repeats that follow one another: 104, 104, 105, 104 becomes 104, 105, 104, so a
// version that falls back remains visible.
inline QList<int> distinctInOrder(const QList<int> &values)
{
    QList<int> result;
    for (int value : values)
        if (result.isEmpty() || result.last() != value)
            result << value;
    return result;
}
