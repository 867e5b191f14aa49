/*
 * Compiles a filter expression into a tree once and then tests rows of values against it. The
 * constructor splits the text into tokens, and the parser builds the nodes by recursive descent,
 * replacing field names with column indexes through the caller's lookup. Syntax errors and unknown
 * fields therefore raise EError on construction, before any row is tested. Matches walks the tree
 * for one row, whose values must stand in the same order as the indexes the lookup returned.
 */
#include "DataSetFilter.h"

#include "framework/TarnTypes.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QRegularExpression>

// The kind decides which members count: And and Or use both children, Not uses left alone, and the
// others are leaves that read the column at field.
struct DataSetFilter::Node {
    enum Kind { And, Or, Not, Compare, In, IsNull, Like } kind = Compare;
    std::unique_ptr<Node> left, right;
    int field = -1;
    QString op;
    QVariant literal;
    QVariantList list;
    // Built once while parsing, so a LIKE does not compile its expression again for each row.
    QRegularExpression pattern;
    bool negate = false;
    bool caseInsensitive = false;

    bool eval(const QVector<QVariant> &values) const;
};

namespace {

struct Token {
    enum Kind { Ident, Number, String, Op, LParen, RParen, Comma, End } kind = End;
    QString text;
};

// The list ends with an End token, which lets the parser look ahead without testing for the end of
// the list.
QList<Token> tokenize(const QString &text)
{
    QList<Token> tokens;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const QChar c = text.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('(')) {
            tokens.append({Token::LParen, QStringLiteral("(")});
            ++i;
        } else if (c == QLatin1Char(')')) {
            tokens.append({Token::RParen, QStringLiteral(")")});
            ++i;
        } else if (c == QLatin1Char(',')) {
            tokens.append({Token::Comma, QStringLiteral(",")});
            ++i;
        } else if (c == QLatin1Char('\'')) {
            QString value;
            ++i;
            for (;;) {
                if (i >= n)
                    throw EError(QStringLiteral("Filter: unclosed quote in \"%1\"").arg(text));
                if (text.at(i) == QLatin1Char('\'')) {
                    // Two quotes in a row stand for one inside the text: 'O''Hara' gives O'Hara. A
                    // single quote ends the text.
                    if (i + 1 < n && text.at(i + 1) == QLatin1Char('\'')) {
                        value += QLatin1Char('\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += text.at(i++);
            }
            tokens.append({Token::String, value});
        } else if (c.isDigit() || ((c == QLatin1Char('-') || c == QLatin1Char('.')) && i + 1 < n && text.at(i + 1).isDigit())) {
            // There is no arithmetic in the grammar, so a minus before a digit belongs to the
            // number: A=-5 gives the tokens A, = and -5.
            const qsizetype start = i++;
            while (i < n && (text.at(i).isDigit() || text.at(i) == QLatin1Char('.')))
                ++i;
            tokens.append({Token::Number, text.mid(start, i - start)});
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            // Names may contain $ after the first character, as Firebird names such as
            // RDB$RELATIONS do.
            const qsizetype start = i++;
            while (i < n && (text.at(i).isLetterOrNumber() || text.at(i) == QLatin1Char('_') || text.at(i) == QLatin1Char('$')))
                ++i;
            tokens.append({Token::Ident, text.mid(start, i - start)});
        } else if (QStringLiteral("=<>!").contains(c)) {
            QString op(c);
            ++i;
            if (i < n && (text.at(i) == QLatin1Char('=') || (c == QLatin1Char('<') && text.at(i) == QLatin1Char('>')))) {
                op += text.at(i);
                ++i;
            }
            if (op == QLatin1String("!"))
                throw EError(QStringLiteral("Filter: unknown operator in \"%1\"").arg(text));
            // Both spellings of unequal become <>, so the parser and eval need to know just one.
            tokens.append({Token::Op, op == QLatin1String("!=") ? QStringLiteral("<>") : op});
        } else {
            throw EError(QStringLiteral("Filter: unexpected \"%1\" in \"%2\"").arg(c).arg(text));
        }
    }
    tokens.append({Token::End, QString()});
    return tokens;
}

// A LIKE pattern as an anchored expression: "%" any run of characters, "_" one character.
QRegularExpression likePattern(const QString &pattern, bool caseInsensitive)
{
    // Other characters are escaped, so a dot in the pattern is a plain dot: 'A.%' matches A.1 but
    // not AB1.
    QString expression;
    for (const QChar c : pattern) {
        if (c == QLatin1Char('%'))
            expression += QStringLiteral(".*");
        else if (c == QLatin1Char('_'))
            expression += QLatin1Char('.');
        else
            expression += QRegularExpression::escape(QString(c));
    }
    // Lets "%" and "_" match line breaks too, as multi-line texts need.
    QRegularExpression::PatternOptions options = QRegularExpression::DotMatchesEverythingOption;
    if (caseInsensitive)
        options |= QRegularExpression::CaseInsensitiveOption;
    return QRegularExpression(QRegularExpression::anchoredPattern(expression), options);
}

// One method per level of precedence, all advancing the shared position FPos. OR binds weakest,
// then AND, then NOT: A = 1 OR B = 2 AND C = 3 becomes Or(A = 1, And(B = 2, C = 3)).
class Parser {
public:
    Parser(const QString &text, const DataSetFilter::FieldLookup &lookup, bool caseInsensitive)
        : FText(text), FTokens(tokenize(text)), FLookup(lookup), FCaseInsensitive(caseInsensitive) {}

    std::unique_ptr<DataSetFilter::Node> parse()
    {
        auto node = orExpr();
        // Anything left after a complete expression is an error; otherwise A = 1 B = 2 would
        // silently filter by its first half.
        if (peek().kind != Token::End)
            fail(QStringLiteral("unexpected \"%1\"").arg(peek().text));
        return node;
    }

private:
    using NodePtr = std::unique_ptr<DataSetFilter::Node>;

    [[noreturn]] void fail(const QString &what) const
    {
        throw EError(QStringLiteral("Filter: %1 in \"%2\"").arg(what, FText));
    }
    const Token &peek() const { return FTokens.at(FPos); }
    // Taking the End token moves past the list, so each caller must fail on a kind it did not
    // expect before it peeks again.
    Token take() { return FTokens.at(FPos++); }
    // Moves on only when the word matches, so callers can try one keyword after another. A quoted
    // 'OR' is a String token and is not taken for the keyword.
    bool keyword(const char *word)
    {
        if (peek().kind == Token::Ident && peek().text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0) {
            ++FPos;
            return true;
        }
        return false;
    }

    NodePtr binary(DataSetFilter::Node::Kind kind, NodePtr left, NodePtr right)
    {
        auto node = std::make_unique<DataSetFilter::Node>();
        node->kind = kind;
        node->left = std::move(left);
        node->right = std::move(right);
        return node;
    }

    NodePtr orExpr()
    {
        NodePtr node = andExpr();
        // Chains grow to the left: with three terms the first two form the left child of the
        // second Or.
        while (keyword("OR"))
            node = binary(DataSetFilter::Node::Or, std::move(node), andExpr());
        return node;
    }
    NodePtr andExpr()
    {
        NodePtr node = notExpr();
        while (keyword("AND"))
            node = binary(DataSetFilter::Node::And, std::move(node), notExpr());
        return node;
    }
    NodePtr notExpr()
    {
        if (keyword("NOT"))
            return binary(DataSetFilter::Node::Not, notExpr(), nullptr);
        if (peek().kind == Token::LParen) {
            take();
            // Brackets start again at the weakest level, which is how they override the
            // precedence.
            NodePtr node = orExpr();
            if (take().kind != Token::RParen)
                fail(QStringLiteral("missing \")\""));
            return node;
        }
        return comparison();
    }

    // NULL comes back as an empty QVariant, and each caller decides what it means: an IN list
    // keeps it, LIKE refuses it, and a comparison turns it into a null test.
    QVariant literal()
    {
        const Token token = take();
        switch (token.kind) {
        case Token::Number:
            if (token.text.contains(QLatin1Char('.')))
                return token.text.toDouble();
            return token.text.toLongLong();
        case Token::String:
            return token.text;
        case Token::Ident:
            if (token.text.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
                return QVariant();
            if (token.text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0)
                return true;
            if (token.text.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)
                return false;
            break;
        default:
            break;
        }
        fail(QStringLiteral("a value expected, \"%1\" found").arg(token.text));
    }

    NodePtr comparison()
    {
        const Token name = take();
        if (name.kind != Token::Ident)
            fail(QStringLiteral("a field name expected, \"%1\" found").arg(name.text));
        auto node = std::make_unique<DataSetFilter::Node>();
        // The name is resolved here once; a negative index from the lookup means that there is no
        // such field.
        node->field = FLookup(name.text);
        if (node->field < 0)
            fail(QStringLiteral("unknown field %1").arg(name.text));
        node->caseInsensitive = FCaseInsensitive;

        if (keyword("IS")) {
            node->kind = DataSetFilter::Node::IsNull;
            // The keyword is consumed when present, so IS NULL and IS NOT NULL share the check
            // that follows.
            node->negate = keyword("NOT");
            if (!keyword("NULL"))
                fail(QStringLiteral("NULL expected after IS"));
            return node;
        }
        const bool negated = keyword("NOT");
        if (keyword("IN")) {
            node->kind = DataSetFilter::Node::In;
            node->negate = negated;
            if (take().kind != Token::LParen)
                fail(QStringLiteral("\"(\" expected after IN"));
            for (;;) {
                // A value is read before any separator is looked at, so an empty list IN () raises
                // an error.
                node->list << literal();
                const Token separator = take();
                if (separator.kind == Token::RParen)
                    break;
                if (separator.kind != Token::Comma)
                    fail(QStringLiteral("\",\" or \")\" expected in the IN list"));
            }
            return node;
        }
        if (keyword("LIKE")) {
            node->kind = DataSetFilter::Node::Like;
            node->negate = negated;
            const QVariant pattern = literal();
            if (pattern.isNull())
                fail(QStringLiteral("a pattern expected after LIKE"));
            node->pattern = likePattern(pattern.toString(), FCaseInsensitive);
            return node;
        }
        if (negated)
            fail(QStringLiteral("IN or LIKE expected after NOT"));
        const Token op = take();
        if (op.kind != Token::Op)
            fail(QStringLiteral("an operator expected after %1").arg(name.text));
        node->kind = DataSetFilter::Node::Compare;
        node->op = op.text;
        node->literal = literal();
        // A = NULL is treated as A IS NULL and A <> NULL as A IS NOT NULL, unlike in SQL, where
        // neither would match a row. The order operators have no meaning with NULL and are
        // refused.
        if (node->literal.isNull()) {
            if (node->op != QLatin1String("=") && node->op != QLatin1String("<>"))
                fail(QStringLiteral("NULL compares only with = or <>"));
            node->kind = DataSetFilter::Node::IsNull;
            node->negate = node->op == QLatin1String("<>");
        }
        return node;
    }

    QString FText;
    QList<Token> FTokens;
    qsizetype FPos = 0;
    DataSetFilter::FieldLookup FLookup;
    bool FCaseInsensitive;
};

// Booleans count as numbers, so a field holding 1 equals the literal TRUE.
bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Double: case QMetaType::Float:
    case QMetaType::Bool: case QMetaType::Long: case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

// <0, 0, >0; the field value is not NULL here.
int compareValue(const QVariant &value, const QVariant &literal, bool caseInsensitive)
{
    // A numeric literal makes text that reads as a number compare by value: "10" is greater than
    // 9. Against the quoted '9' it would be compared as text and come first. Text that is no
    // number falls through to the text comparison.
    if (isNumber(literal) && (isNumber(value) || value.typeId() == QMetaType::QString)) {
        bool ok = true;
        const double a = value.toDouble(&ok);
        const double b = literal.toDouble();
        if (ok)
            return a < b ? -1 : (a > b ? 1 : 0);
    }
    if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime) {
        // A plain date counts as midnight, so a field with 2024-05-01 10:00 is greater than
        // '2024-05-01', not equal to it.
        const QDateTime a = value.toDateTime();
        QDateTime b = literal.toDateTime();
        if (!b.isValid())
            b = QDateTime(QDate::fromString(literal.toString(), Qt::ISODate), QTime(0, 0));
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    // Compares by character code, not by the rules of a language: with case respected, "Z" comes
    // before "a".
    return value.toString().compare(literal.toString(), caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
}

}

// A NULL field fails Compare, In and Like, even in their negated forms. Not merely flips the
// result of its child, so NOT (A = 1) accepts a row whose A is NULL while A <> 1 rejects it.
bool DataSetFilter::Node::eval(const QVector<QVariant> &values) const
{
    switch (kind) {
    case And:
        return left->eval(values) && right->eval(values);
    case Or:
        return left->eval(values) || right->eval(values);
    case Not:
        return !left->eval(values);
    case IsNull:
        // The inequality applies the negation: for IS NOT NULL a null field gives true != true,
        // which is false.
        return values.at(field).isNull() != negate;
    case In: {
        const QVariant &value = values.at(field);
        if (value.isNull())
            return false;
        bool found = false;
        for (const QVariant &item : list) {
            // NULL entries in the list are passed over, so A NOT IN (1, NULL) still accepts a 3.
            if (!item.isNull() && compareValue(value, item, caseInsensitive) == 0) {
                found = true;
                break;
            }
        }
        return found != negate;
    }
    case Like: {
        const QVariant &value = values.at(field);
        if (value.isNull())
            return false;
        return pattern.match(value.toString()).hasMatch() != negate;
    }
    case Compare: {
        const QVariant &value = values.at(field);
        if (value.isNull())
            return false;
        const int c = compareValue(value, literal, caseInsensitive);
        if (op == QLatin1String("="))
            return c == 0;
        if (op == QLatin1String("<>"))
            return c != 0;
        if (op == QLatin1String("<"))
            return c < 0;
        if (op == QLatin1String(">"))
            return c > 0;
        if (op == QLatin1String("<="))
            return c <= 0;
        return c >= 0;
    }
    }
    return false;
}

// Either the parser returns a complete tree or it raises and no object comes into being, so
// Matches can use FRoot without a check. Empty text raises as well, since a field name is
// expected.
DataSetFilter::DataSetFilter(const QString &text, const FieldLookup &fieldIndex, bool caseInsensitive)
    : FRoot(Parser(text, fieldIndex, caseInsensitive).parse())
{
}

// Defaulted here, where Node is fully defined, because deleting the tree needs the complete type.
DataSetFilter::~DataSetFilter() = default;

bool DataSetFilter::Matches(const QVector<QVariant> &values) const
{
    return FRoot->eval(values);
}
