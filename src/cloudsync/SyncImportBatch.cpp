/*
 * Keeps one transaction and one savepoint in step while files are applied. Each BeginFile is
 * answered by KeepFile or DropFile, and Commit closes the batch. FOwnTransaction is set only when
 * the transaction was started here; one already running is neither committed nor rolled back.
 */
#include "cloudsync/SyncImportBatch.h"

#include "database/FDConnection.h"

namespace {
// Setting a savepoint of a name that exists replaces it.
const QString fileSavepoint = QStringLiteral("SYNC_IMPORT_FILE");
}

SyncImportBatch::SyncImportBatch(TFDConnection &connection, int linesPerCommit)
    : FConnection(connection), FLinesPerCommit(linesPerCommit)
{
}

SyncImportBatch::~SyncImportBatch()
{
    if (FOwnTransaction)
        FConnection.Rollback();
}

void SyncImportBatch::BeginFile()
{
    if (!FConnection.InTransaction()) {
        FConnection.StartTransaction();
        FOwnTransaction = true;
    }
    FConnection.ExecSQL(QStringLiteral("SAVEPOINT ") + fileSavepoint);
    FInFile = true;
}

bool SyncImportBatch::KeepFile(int lines)
{
    if (!FInFile)
        return false;
    FConnection.ExecSQL(QStringLiteral("RELEASE SAVEPOINT ") + fileSavepoint);
    FInFile = false;
    FLines += lines;
    // At 5000 lines per commit, files of 3000 and 2500 lines are committed together after the
    // second.
    if (FLines < FLinesPerCommit)
        return false;
    Commit();
    return true;
}

void SyncImportBatch::DropFile()
{
    if (!FInFile)
        return;
    FInFile = false;
    FConnection.ExecSQL(QStringLiteral("ROLLBACK TO SAVEPOINT ") + fileSavepoint);
}

void SyncImportBatch::Commit()
{
    DropFile();
    FLines = 0;
    if (!FOwnTransaction)
        return;
    FOwnTransaction = false;
    FConnection.Commit();
}
