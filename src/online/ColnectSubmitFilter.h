#pragma once

#include <QString>
#include <QStringList>

// The choices of the submission dialog that select the records to submit.
struct TColnectSubmitChoices {
    enum class Scope { MainFormRecords, AllRecords, SelectedRecords };
    enum class Kind { NewAndChanged, NewOnly, ChangedOnly };
    enum class Submitted { DontInclude, IncludeAll, SubmittedDaysAgo };
    Scope RecordScope = Scope::MainFormRecords;
    Kind RecordKind = Kind::NewAndChanged;
    Submitted AlreadySubmitted = Submitted::DontInclude;
    int DaysAgo = 30;
    QString MainFormFilter;  // empty, or " WHERE " and conditions over COL
    QStringList SelectedIds; // the selected records' IDs
};

// The WHERE clause over VRL_COLLECTION COL of the choices; a record without
// a country name is never selected.
QString BuildSubmitFilter(const TColnectSubmitChoices &choices);
