#pragma once

#include <QList>
#include <QString>

// The pieces of a template text: literal text and the bracketed expressions
// [alias."FIELD"], [Page], [TotalPages], [Date], [SUM(alias."FIELD")] and
// [COUNT(alias)]. Nothing else is evaluated: templates run no code.
struct TReportToken {
    enum Kind { TextPart, FieldValue, PageNumber, PageCount, Today, FieldSum, RowCount };
    Kind TokenKind = TextPart;
    QString Text;      // literal text
    QString Dataset;
    QString Field;

    // The key an aggregate is accumulated under.
    QString AggregateKey() const { return Dataset + QLatin1Char('.') + Field; }
};

// Splits a text into tokens; on an unknown expression or dataset returns
// false with the problem.
bool ParseReportExpressions(const QString &text, QList<TReportToken> &tokens, QString &problem);
bool CheckReportExpressions(const QString &text, QString &problem);
