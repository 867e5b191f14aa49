#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TFDConnection;

// A statement of a script that failed, with the engine's (or the parser's) text.
struct TScriptFailure {
    QString Statement;
    QString Message;
};

// Runs DDL and multi-statement scripts on a connection: statements end with
// the terminator (";" until a "SET TERM" changes it, as around trigger
// bodies). A failing statement does not stop the script: it is collected in
// Failures() for the caller, which decides which failures it tolerates.
// Statements run inside the connection's transaction when one is running
// (COMMIT and ROLLBACK statements then end it and start the next), else each
// runs and commits in a transaction of its own, so that a failure the engine
// reports at the commit is a failure of that statement.
class TFDScript {
public:
    void SetConnection(TFDConnection *connection) { FConnection = connection; }
    TFDConnection *Connection() const { return FConnection; }

    // Empties the script and the collected failures.
    void Clear();
    // Appends script text (one or more lines).
    void Add(const QString &text);
    // Splits the script into statements; a script that cannot be split
    // (an unclosed string, comment or SET TERM block) records a failure.
    bool ValidateAll();
    // Validates when needed and runs every statement; true when none failed.
    bool ExecuteAll();

    const QStringList &Statements() const { return FStatements; }
    const QList<TScriptFailure> &Failures() const { return FFailures; }

private:
    bool split();
    void execute(const QString &statement);

    TFDConnection *FConnection = nullptr;
    QString FText;
    QStringList FStatements;
    QList<TScriptFailure> FFailures;
    bool FValidated = false;
};
