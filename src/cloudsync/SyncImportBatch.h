#pragma once

class TFDConnection;

// Applies the files of an import in shared transactions, each file inside a
// savepoint of its own: a file whose apply fails is undone alone, and a
// batch of files with their log rows is committed at once, so that a kill
// leaves the batch either applied and logged or not at all. One commit per
// file would cost more than the rows it writes.
class SyncImportBatch {
public:
    SyncImportBatch(TFDConnection &connection, int linesPerCommit);
    // Rolls back what was not committed.
    ~SyncImportBatch();
    SyncImportBatch(const SyncImportBatch &) = delete;
    SyncImportBatch &operator=(const SyncImportBatch &) = delete;

    // Before a file's first write: starts the transaction when none runs.
    void BeginFile();
    // The file is applied and logged: it stays; the batch is committed once
    // it holds linesPerCommit lines. True when that commit happened.
    bool KeepFile(int lines);
    // Undoes everything the file wrote.
    void DropFile();
    // Commits the files kept so far (a file begun and not kept is undone
    // first); raises EError when the commit fails.
    void Commit();

private:
    TFDConnection &FConnection;
    const int FLinesPerCommit;
    int FLines = 0;
    bool FInFile = false;
    bool FOwnTransaction = false;
};
