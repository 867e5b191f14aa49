#pragma once

#include <QString>
#include <QStringList>

enum class TImportOutcome { Finished, Cancelled, Failed };

// How an import run ended. Stored counts only rows committed to the
// database; StoredThrough names the last stored source row (a text file's
// data line, a source database's record ID) so that a rerun can start after
// it; Unread counts the values the run could not read and left empty (a
// number, a date, a year, a picture), and Notes says where, the first
// MaxNotes of them.
struct TImportResult {
    static constexpr int MaxNotes = 1000;
    TImportOutcome Outcome = TImportOutcome::Finished;
    int Stored = 0;
    QString StoredFrom;
    QString StoredThrough;
    int Unread = 0;
    QStringList Notes;

    void AddUnread(const QString &note)
    {
        if (++Unread <= MaxNotes)
            Notes << note;
    }
};
