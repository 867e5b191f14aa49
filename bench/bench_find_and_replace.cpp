// Prints how long "Find And Replace" takes in NAME over about 10,000
// matching records of a copy of a large collection: the candidates, then
// the replacement and its save, each next to the same SELECT read plainly
// and the same UPDATEs through one prepared query in one transaction.
// Asserts nothing.
#include "database/DataModuleVorelon.h"
#include "database/FirebirdLock.h"
#include "editing/FindAndReplace.h"
#include "framework/TextFunctions.h"
#include "support/RecordingPrompt.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cstdio>

namespace {

// Changes a word in NAME over a fixed number of records twice, first with FindAndReplace and then
// with a plain SELECT and one prepared UPDATE, and compares both halves of the work. A copy of the
// source gets Benchword planted in its lowest IDs, so the number of matches is known. The editor
// turns it into Benchterm, and the plain pass turns that back, so the second pass needs the first
// one's save and meets the same records.
constexpr int matches = 10000;

// 300 ms against 200 ms prints 1.50; a plain time of 0 prints 0.00.
void report(const char *what, double editor, double plain)
{
    std::printf("%-34s editor %9.2f ms   plain %9.2f ms   ratio %5.2f\n", what, editor, plain,
                plain > 0 ? editor / plain : 0.0);
}

// Serves both passes, so their SELECTs differ only in the word looked for.
FindAndReplaceRequest request(const QString &find, const QString &replace)
{
    FindAndReplaceRequest made;
    made.find = find;
    made.replace = replace;
    made.scope = TReplaceScope::AllRecords;
    made.fields = {QStringLiteral("NAME")};
    return made;
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    SetupFirebirdLock();
    const QString source =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/tableedit/bench-100k.fdb");
    const QString copy = QDir::temp().filePath(QStringLiteral("tableedit-bench-find-and-replace.fdb"));
    // QFile::copy does not overwrite, so a copy left by a stopped run has to go first.
    QFile::remove(copy);
    if (!QFile::copy(source, copy)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(source));
        return 1;
    }
    // The copy takes over the permissions of the source, and a read-only source would give a
    // database that cannot be changed.
    QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // Collects the messages shown during the run, which are printed if the save fails.
    RecordingPrompt prompt;
    TDMVorelon vorelon;
    if (!vorelon.SetConnection(copy))
        return 1;
    TFDConnection &db = vorelon.FDConnection2;
    // Bounds by key: the first records of the file get the word.
    const QVariant last = db.ExecSQLScalar(
        QStringLiteral("SELECT ID FROM VRL_COLLECTION ORDER BY ID ROWS %1 TO %1").arg(matches));
    // Cutting to 180 characters leaves room for the 10 added ones, so a name ends at 190 at most.
    // COALESCE is needed because NULL joined with text stays NULL, and such a record would not get
    // the word.
    db.ExecSQL(QStringLiteral("UPDATE VRL_COLLECTION SET NAME = LEFT(COALESCE(NAME, ''), 180) || ' Benchword'"
                              " WHERE ID <= ?"),
               {last});

    QElapsedTimer timer;
    double editorOpen = 0;
    double editorSave = 0;
    int edited = 0;
    {
        FindAndReplace editor(vorelon);
        timer.start();
        editor.OpenCandidates(request(QStringLiteral("Benchword"), QStringLiteral("Benchterm")));
        editorOpen = timer.nsecsElapsed() / 1e6;
        // The second figure covers replacing in every candidate row as well as the save.
        timer.start();
        for (int row = 0; row < editor.CandidateCount(); ++row)
            editor.ReplaceRow(row);
        // Stops the program, since the plain pass would find no Benchterm to replace.
        if (!editor.Save())
            qFatal("save failed: %s", qPrintable(prompt.shown.join(QLatin1Char('\n'))));
        editorSave = timer.nsecsElapsed() / 1e6;
        edited = editor.FiRecEditedCount;
        editor.Close();
    }

    // The words are swapped because the editor has just saved Benchterm.
    const QString find = QStringLiteral("Benchterm");
    const QString replace = QStringLiteral("Benchword");
    timer.start();
    QList<QPair<qint64, QString>> rows;
    {
        QSqlQuery select(db.Db());
        select.setForwardOnly(true);
        if (!select.exec(FindAndReplace::CandidateSql(request(find, replace))))
            qFatal("%s", qPrintable(select.lastError().text()));
        // NAME is looked up by its name, but the ID is read from column 0, so the SELECT must keep
        // the ID first.
        const int name = select.record().indexOf(QStringLiteral("NAME"));
        while (select.next())
            rows.append({select.value(0).toLongLong(), select.value(name).toString()});
    }
    const double plainOpen = timer.nsecsElapsed() / 1e6;
    timer.start();
    // The clock is already running, so starting the transaction, preparing the statement and
    // committing all count towards the plain save.
    db.StartTransaction();
    {
        // The driver ties a prepared statement to the transaction it was prepared in.
        QSqlQuery update(db.Db());
        if (!update.prepare(QStringLiteral("UPDATE VRL_COLLECTION SET NAME = ?, NAME_SORT = ?, SYNC = 1,"
                                           " RECORD_LAST_EDIT = ? WHERE ID = ?")))
            qFatal("%s", qPrintable(update.lastError().text()));
        const QDate today = QDate::currentDate();
        for (auto &[id, name] : rows) {
            // This test is case-sensitive, so a row that the SELECT returned without the exact
            // word is skipped and not written back unchanged.
            if (!name.contains(find))
                continue;
            name.replace(find, replace);
            update.bindValue(0, name);
            // Derived from the new name, so that NAME_SORT stays in step with NAME.
            update.bindValue(1, GetSortName(name));
            update.bindValue(2, today);
            update.bindValue(3, id);
            if (!update.exec())
                qFatal("%s", qPrintable(update.lastError().text()));
        }
    }
    db.Commit();
    const double plainSave = timer.nsecsElapsed() / 1e6;

    std::printf("find and replace in NAME on %s: %d records changed\n", qPrintable(source), edited);
    report("candidates (same SELECT)", editorOpen, plainOpen);
    report("replace and save (prepared UPDATEs)", editorSave, plainSave);
    // Both connections are closed before the copy they use is removed.
    vorelon.FDConnection1.Close();
    vorelon.FDConnection2.Close();
    QFile::remove(copy);
    return 0;
}
