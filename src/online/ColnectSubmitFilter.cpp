/*
 * Builds one WHERE clause from up to four conditions: scope, kind, submission state and country
 * name. The scope brings its own WHERE when it has one; otherwise the first later condition opens
 * the clause, and the rest are joined with AND.
 */
#include "online/ColnectSubmitFilter.h"

#include "collection/SqlLiterals.h"
#include "framework/SqlQuote.h"

QString BuildSubmitFilter(const TColnectSubmitChoices &choices)
{
    using C = TColnectSubmitChoices;
    QString scope;
    if (choices.RecordScope == C::Scope::MainFormRecords) {
        scope = choices.MainFormFilter;
    } else if (choices.RecordScope == C::Scope::SelectedRecords && !choices.SelectedIds.isEmpty()) {
        // An empty selection never gets here: it leaves the scope empty and so limits nothing, as
        // AllRecords does.
        QStringList quoted;
        for (const QString &id : choices.SelectedIds)
            quoted << SqlQuoted(id);
        scope = QStringLiteral(" WHERE (") + SqlInList(QStringLiteral("COL.ID"), quoted) + QStringLiteral(")");
    }
    QString kind;
    if (choices.RecordKind == C::Kind::NewOnly)
        kind = QStringLiteral(" (COALESCE(COL.UNIQUE_NUMBER, '') = '') ");
    else if (choices.RecordKind == C::Kind::ChangedOnly)
        kind = QStringLiteral(" (COALESCE(COL.UNIQUE_NUMBER, '') <> '') ");
    QString submitted;
    switch (choices.AlreadySubmitted) {
    case C::Submitted::DontInclude:
        // A missing time counts as 01.01.2000 on both sides, so a record edited but never sent
        // qualifies, while one with neither time compares equal and stays out.
        submitted = QStringLiteral(" (COALESCE(COL.RECORD_LAST_COLNECT_DATA_EDIT, TIMESTAMP '01.01.2000') > "
                                   "COALESCE(COL.RECORD_LAST_COLNECT_SEND, TIMESTAMP '01.01.2000')) ");
        break;
    case C::Submitted::IncludeAll:
        submitted = QStringLiteral(" (NOT(COL.RECORD_LAST_COLNECT_DATA_EDIT IS NULL))  ");
        break;
    case C::Submitted::SubmittedDaysAgo:
        // The send time is moved back by DaysAgo days: for a record sent on 31 March with 30 days,
        // edits later than 1 March qualify.
        submitted = QStringLiteral(" ((NOT(COL.RECORD_LAST_COLNECT_DATA_EDIT IS NULL)) AND "
                                   "(COALESCE(COL.RECORD_LAST_COLNECT_DATA_EDIT, TIMESTAMP '01.01.2000') > "
                                   "COALESCE(COL.RECORD_LAST_COLNECT_SEND, TIMESTAMP '01.01.2000') - %1)) ")
                        .arg(choices.DaysAgo);
        break;
    }
    QString clause = scope.trimmed();
    for (const QString &part : {kind, submitted}) {
        if (part.trimmed().isEmpty())
            continue;
        clause += (clause.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + part.trimmed();
    }
    // A scope was trimmed above and lost its leading blank, which must separate the clause from
    // the SQL text before it.
    if (!clause.isEmpty() && !clause.startsWith(QLatin1Char(' ')))
        clause.prepend(QLatin1Char(' '));
    clause += clause.isEmpty() ? QStringLiteral(" WHERE (COALESCE(COU_NAME, '') <> '')")
                               : QStringLiteral(" AND (COALESCE(COU_NAME, '') <> '')");
    return clause;
}
