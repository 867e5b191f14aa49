/*
 * Splits a template text into an ordered list of literal and expression tokens by scanning for
 * square brackets and matching what stands between them against a few fixed forms. The scan ends
 * at the first problem with a message, and the tokens found before it stay in the caller's list.
 * CheckReportExpressions runs the same scan and drops the tokens, so a text that passes the check
 * also parses.
 */
#include "exchange/ReportExpression.h"

#include "exchange/ReportDataSetStatements.h"

#include <QRegularExpression>

bool ParseReportExpressions(const QString &text, QList<TReportToken> &tokens, QString &problem)
{
    // The patterns are anchored at both ends, so an expression with anything extra around it, such
    // as [items."QTY" + 1], matches none of them and is refused.
    static const QRegularExpression field(QStringLiteral(R"re(^(\w+)\."(\w+)"$)re"));
    static const QRegularExpression sum(QStringLiteral(R"re(^SUM\((\w+)\."(\w+)"\)$)re"));
    static const QRegularExpression count(QStringLiteral(R"(^COUNT\((\w+)\)$)"));
    tokens.clear();
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('['), pos);
        if (open < 0) {
            tokens << TReportToken{TReportToken::TextPart, text.mid(pos), {}, {}};
            break;
        }
        if (open > pos)
            tokens << TReportToken{TReportToken::TextPart, text.mid(pos, open - pos), {}, {}};
        const qsizetype close = text.indexOf(QLatin1Char(']'), open);
        if (close < 0) {
            problem = QStringLiteral("unclosed expression \"%1\"").arg(text.mid(open));
            return false;
        }
        // Blanks next to the brackets are dropped: in "No [ Page ]" open is 3 and close is 10, and
        // the six characters between them become "Page".
        const QString inner = text.mid(open + 1, close - open - 1).trimmed();
        TReportToken token;
        QRegularExpressionMatch match;
        if (inner == u"Page") {
            token.TokenKind = TReportToken::PageNumber;
        } else if (inner == u"TotalPages") {
            token.TokenKind = TReportToken::PageCount;
        } else if (inner == u"Date") {
            token.TokenKind = TReportToken::Today;
        } else if ((match = field.match(inner)).hasMatch()) {
            token = {TReportToken::FieldValue, {}, match.captured(1), match.captured(2)};
        } else if ((match = sum.match(inner)).hasMatch()) {
            token = {TReportToken::FieldSum, {}, match.captured(1), match.captured(2)};
        } else if ((match = count.match(inner)).hasMatch()) {
            token = {TReportToken::RowCount, {}, match.captured(1), {}};
        } else {
            problem = QStringLiteral("unknown expression \"[%1]\"").arg(inner);
            return false;
        }
        // The page and date tokens leave Dataset empty and so skip the alias check.
        if (!token.Dataset.isEmpty() && !ReportDataSetAliases().contains(token.Dataset)) {
            problem = QStringLiteral("unknown dataset \"%1\"").arg(token.Dataset);
            return false;
        }
        tokens << token;
        pos = close + 1;
    }
    return true;
}

bool CheckReportExpressions(const QString &text, QString &problem)
{
    QList<TReportToken> tokens;
    return ParseReportExpressions(text, tokens, problem);
}
