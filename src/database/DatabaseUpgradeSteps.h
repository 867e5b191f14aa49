#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The schema changes of the upgrade steps to versions 101 to 110, as data the
// driver runs in order. The data transfers of the steps to 102 and 106 and
// the seed rows of the step to 105 are not here: the driver runs them between
// these actions.
namespace DatabaseUpgradeSteps {

enum class TStepConnection { Main, Second };

struct TStepAction {
    enum class Kind { Script, TextColumn };
    Kind kind = Kind::Script;
    TStepConnection connection = TStepConnection::Second;
    // Kind::Script: statements without terminators; CREATE TRIGGER statements
    // hold their own ";" and are run inside SET TERM.
    QStringList statements;
    // Kind::TextColumn: the column becomes text of that length.
    QString table;
    QString column;
    int length = 0;
};

// The script that stores a version, and how every such script starts.
QString VersionStatement(int version);
QString VersionStatementStart();

// Step 101 to 110, first part: everything up to the step's data work. For
// 102 the new tables, the built-in rows and the version; for 104 the new
// columns, then (on the main connection) the shape and material codes and
// the version; for 105 the new tables and columns (its version comes with
// the seed rows); for 106 the whole script, version included. sellName is the
// name of the built-in status "Sell" in the interface language.
QList<TStepAction> StepActions(int version, const QString &sellName);

// The columns of VRL_COLLECTION that the step to 102 moves into their own
// tables and then drops, in the order the drop names them.
const QStringList &OldRecordColumns();

// The script text of statements (terminators and SET TERM added).
QString ScriptText(const QStringList &statements);

}
