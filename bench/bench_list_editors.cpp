// Prints how long the country editor takes to save a rename of a country
// that 20,000 records use (its name copied into them), and the drop-down
// values editor to rename a colour that 30,000 records use, each next to the
// same statements through plain prepared queries, on a copy of a large
// collection. Asserts nothing.
#include "database/DataModuleVorelList.h"
#include "database/DataModuleVorelon.h"
#include "database/FirebirdLock.h"
#include "editing/DropdownValuesEditor.h"
#include "editing/LookupListEditor.h"
#include "framework/TarnSettings.h"
#include "support/RecordingPrompt.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>

namespace {

// The times printed are averages over this many saves, not totals.
constexpr int rounds = 5;

// Ends the program with the driver's message if the SQL does not prepare, so callers need no test.
QSqlQuery prepared(const TFDConnection &connection, const QString &sql)
{
    QSqlQuery query(connection.Db());
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        qFatal("%s", qPrintable(query.lastError().text()));
    return query;
}

// Binds by position and stops the program on failure, because a time for a statement that did not
// run would mean nothing.
void run(QSqlQuery &query, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (!query.exec())
        qFatal("%s", qPrintable(query.lastError().text()));
}

// Prints a ratio of 0 when the plain time is 0, instead of dividing by it.
void report(const char *what, double editor, double plain)
{
    std::printf("%-44s editor %8.2f ms   plain %8.2f ms   ratio %5.2f\n", what, editor, plain, plain > 0 ? editor / plain : 0.0);
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    SetupFirebirdLock();
    const QString source = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/lists/bench-100k.fdb");
    const QString copy = QDir::temp().filePath(QStringLiteral("lists-bench-list-editors.fdb"));
    // QFile::copy does not overwrite, so a copy left by an earlier run has to go first.
    QFile::remove(copy);
    if (!QFile::copy(source, copy)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(source));
        return 1;
    }
    // The copy takes over the source's permissions; without this a read-only source would give a
    // file that cannot be updated.
    QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    RecordingPrompt prompt;
    TDMVorelon vorelon;
    if (!vorelon.SetConnection(copy))
        return 1;
    TDMVorelList lists(vorelon);
    lists.SetDataSetApplicationStart();
    TFDConnection &db = vorelon.FDConnection1;
    // The bench file's generators may lag behind its rows.
    const qint64 country = db.ExecSQLScalar(QStringLiteral("SELECT MAX(ID) + 1 FROM VRL_COUNTRY")).toLongLong();
    // Bounds by key: an IN over a sub-select would be evaluated per row.
    const QVariant lastOfFirst = db.ExecSQLScalar(QStringLiteral("SELECT ID FROM VRL_COLLECTION ORDER BY ID ROWS 20000 TO 20000"));
    // With IDs 1 to 100,000 the two bounds are 20,000 and 70,001. The country gets the lowest
    // 20,000 records and the colour the highest 30,000, so the groups stay apart as long as there
    // are at least 50,000 records.
    const QVariant firstOfLast = db.ExecSQLScalar(QStringLiteral("SELECT ID FROM VRL_COLLECTION ORDER BY ID DESC ROWS 30000 TO 30000"));
    db.StartTransaction();
    db.ExecSQL(QStringLiteral("INSERT INTO VRL_COUNTRY (ID, NAME, SYS, SYNC) VALUES (?, 'Benchland', 0, 0)"), {country});
    db.ExecSQL(QStringLiteral("UPDATE VRL_COLLECTION SET COU_ID = ?, COU_NAME = 'Benchland' WHERE ID <= ?"),
               {country, lastOfFirst});
    db.ExecSQL(QStringLiteral("UPDATE VRL_COLLECTION SET COLOR = 'benchred' WHERE ID >= ?"), {firstOfLast});
    db.Commit();
    // Called after the commit, when the new country's row is already permanent.
    lists.SetDataSetCountry(true);

    QElapsedTimer timer;
    double editorRename = 0;
    {
        LookupListEditor editor(LookupListEditor::TKind::Country, QStringLiteral("frmVorelListCountry"), vorelon, lists);
        // Started once the editor has been built, so only finding, renaming and saving are timed.
        timer.start();
        for (int i = 0; i < rounds; ++i) {
            // Found by ID because the name changes in each round, from Benchland 0 to Benchland 4.
            // A new name each time means that every save has something to write.
            editor.List().Locate(QStringLiteral("ID"), {country});
            if (!editor.Rename(QStringLiteral("Benchland %1").arg(i)) || !editor.Save())
                qFatal("rename failed: %s", qPrintable(prompt.shown.join(QLatin1Char('\n'))));
        }
        editorRename = timer.nsecsElapsed() / 1e6 / rounds;
    }
    QSqlQuery renameCountry = prepared(db, QStringLiteral("UPDATE VRL_COUNTRY SET NAME = ?, SYNC = 1 WHERE ID = ?"));
    QSqlQuery copyName = prepared(db, QStringLiteral("UPDATE VRL_COLLECTION SET COU_NAME = ? WHERE COU_ID = ?"));
    timer.start();
    // Does by hand the two updates that a rename needs: the country's own row and the name copied
    // into its records.
    for (int i = 0; i < rounds; ++i) {
        const QString name = QStringLiteral("Plainland %1").arg(i);
        // Each statement commits by itself: the driver ties a prepared
        // statement to the transaction it was prepared in.
        run(renameCountry, {name, country});
        run(copyName, {name, country});
    }
    const double plainRename = timer.nsecsElapsed() / 1e6 / rounds;

    double editorColour = 0;
    {
        DropdownValuesEditor editor(vorelon);
        editor.SelectField(2);
        timer.start();
        for (int i = 0; i < rounds; ++i) {
            // The search is for benchred in every round, though rounds 1 and 3 start from
            // Benchred, so it has to match without regard to case. The new spelling alternates so
            // that each round is a real change; after five rounds it is Benchred.
            editor.tabFieldValues.Locate(QStringLiteral("FIELD_VALUE"), {QStringLiteral("benchred")}, true);
            if (editor.Rename(i % 2 ? QStringLiteral("benchred") : QStringLiteral("Benchred"))
                != DropdownValuesEditor::TResult::Saved)
                qFatal("colour rename failed: %s", qPrintable(prompt.shown.join(QLatin1Char('\n'))));
        }
        editorColour = timer.nsecsElapsed() / 1e6 / rounds;
        editor.Close();
    }
    TFDConnection &second = vorelon.FDConnection2;
    QSqlQuery renameColour = prepared(second, QStringLiteral("UPDATE VRL_COLLECTION SET COLOR = ? WHERE COLOR = ?"));
    timer.start();
    for (int i = 0; i < rounds; ++i) {
        // The spellings alternate the other way round, because the editor left Benchred behind:
        // round 0 writes benchred, round 1 Benchred. The WHERE value stays the same, so reaching
        // the rows in every round depends on the column comparing without case.
        run(renameColour, {i % 2 ? QStringLiteral("Benchred") : QStringLiteral("benchred"), QStringLiteral("benchred")});
    }
    const double plainColour = timer.nsecsElapsed() / 1e6 / rounds;

    std::printf("%d rounds on %s\n", rounds, qPrintable(source));
    report("country rename saved (20,000 records)", editorRename, plainRename);
    report("drop-down colour rename (30,000 records)", editorColour, plainColour);
    // Both connections are closed before the copy they had open is deleted.
    vorelon.FDConnection1.Close();
    vorelon.FDConnection2.Close();
    QFile::remove(copy);
    return 0;
}
