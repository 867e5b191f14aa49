#pragma once

#include <QString>
#include <QStringList>

enum class TImportOutcome { Finished, Cancelled, Failed };

// How an import run ended. Stored counts only rows committed to the
// database; StoredThrough names the last stored source row (a text file's
// data line, a source database's record ID) so that a rerun can start after
// it; Notes lists values the run could not take (unreadable pictures).
struct TImportResult {
    TImportOutcome Outcome = TImportOutcome::Finished;
    int Stored = 0;
    QString StoredFrom;
    QString StoredThrough;
    QStringList Notes;
};
