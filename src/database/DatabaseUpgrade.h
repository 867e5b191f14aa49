#pragma once

#include "database/DatabaseUpgradeContext.h"
#include "database/FDScript.h"

#include <QList>

// Brings a collection file from schema version 100 (or any later one) to
// version 110, the schema a new file gets. One flat pass over the steps 101
// to 110 in their order; each step's schema changes and its version are
// stored together, the data transfer of step 102 runs right after its tables
// exist and that of step 106 once the schema is complete. A transfer that
// failed before is found again from the data and run again.
class TDatabaseUpgrade {
public:
    explicit TDatabaseUpgrade(TDatabaseUpgradeContext context);

    // Nothing without a connected main connection. A file at version 110
    // whose transfers are done gets MergeQuantityConditionIds only when this
    // version of the program has not opened it before (the last-run stamp
    // records that the merge was done), so an ordinary open scans no table;
    // indexes that came after version 110 are made when missing.
    // Raises EError when the file has no information row (not a database of
    // this program; nothing is changed) or has to stay below version 110 (a
    // missing seed file, a version that could not be stored): the caller
    // must not work on that file.
    void UpgradeDatabase();

    // Links holdings to the condition lists by name (letter case ignored)
    // when some holding has a condition text without its link.
    void MergeQuantityConditionIds();

    // Records today's date and the program's database version in
    // COM_DATABASE when the stored version differs.
    void StampDatabaseLastRun();

    // DATABASE_VERSION of the file (0 when empty).
    int StoredVersion();

private:
    bool lastRunByThisVersion();
    void createLaterIndexes();
    void runStep(int version);
    void runActions(int version);
    void loadLanguageRows();
    void pointSecondAtFile();
    void runScript(TFDConnection &connection, const QStringList &statements);
    void reportFailures();
    void databaseInfoChanged();
    void removeObsoleteGridLayout();

    TDatabaseUpgradeContext FContext;
    QList<TScriptFailure> FFailures;
    bool FSecondOnFile = false;
};
