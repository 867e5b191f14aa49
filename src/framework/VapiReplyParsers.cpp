/*
 * Turns raw reply text into string lists by scanning or cutting it, without a JSON parser. Three
 * of the parsers cut at plain separators, one of them after decoding Base64 and checking every
 * character. The nested-array form takes two passes: ParsePipeList writes one comma-joined item
 * per inner array, and ParseCsvRow cuts such an item into fields. Between the two passes quoted
 * texts keep their quotes and escapes, because the second pass needs them to tell a comma inside a
 * text from a separator.
 */
#include "framework/VapiReplyParsers.h"

namespace {
// Reads a quoted text starting at text[position] == '"' and returns it as it stands in
// the source, quotes and escapes included. An unterminated text runs to the end.
QString readQuotedSource(const QString &text, qsizetype &position)
{
    const qsizetype start = position++;
    while (position < text.size()) {
        const QChar c = text[position];
        // An escape is skipped as a pair, so the quote in \" does not end the text, while in \\"
        // the quote after the pair does.
        if (c == QLatin1Char('\\') && position + 1 < text.size()) {
            position += 2;
            continue;
        }
        ++position;
        if (c == QLatin1Char('"'))
            break;
    }
    return text.mid(start, position - start);
}

// One array level of ParsePipeList: its plain values in order, and whether a value
// (rather than only nested arrays) was seen.
struct ArrayLevel {
    QStringList values;
    QString pending;
    bool pendingStarted = false;
    bool hasValue = false;
    bool lastWasArray = false;

    // Ends the current value. With force an empty value counts too, as between the commas of
    // "1,,2"; without it nothing is added unless a value was begun. A quoted "null" still carries
    // its quotes here, so only the bare word is replaced.
    void flush(bool force)
    {
        if (pendingStarted || force) {
            const QString value = pending.trimmed();
            values += value == QLatin1String("null") ? QStringLiteral("\"\"") : value;
            hasValue = true;
        }
        pending.clear();
        pendingStarted = false;
    }
};
}

void ParseBracketList(const QString &reply, QStringList &rows, bool clearFirst)
{
    if (clearFirst)
        rows.clear();
    QString text = reply;
    // Row borders become plain ";" first: "[[a];[b]]" turns into "[[a;b]]", then "a;b", then two
    // rows. A ";" inside a row therefore splits it as well.
    text.replace(QLatin1String("];["), QLatin1String(";"));
    // The longer "|[[" has to go before "[[", or its "|" would stay in the first row.
    for (const char *cut : {"|[[", "];]|", "[[", "]]"})
        text.remove(QLatin1String(cut));
    text = text.trimmed();
    if (!text.isEmpty())
        rows += text.split(QLatin1Char(';'));
}

bool IsBracketListReply(const QString &reply)
{
    const QString text = reply.trimmed();
    return text.isEmpty() || (text.startsWith(QLatin1String("[[")) && text.endsWith(QLatin1String("]]")));
}

bool ParseBase64NumberList(const QString &reply, QStringList &numbers)
{
    // Cleared first and filled only after every check, so a false result leaves the list empty.
    numbers.clear();
    const QString text = reply.trimmed();
    if (text.isEmpty())
        return true;
    const QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // The decoder also accepts text without its "=" padding; the length test refuses that.
    // "MTI7MzQ=" has 8 characters and decodes to "12;34", giving two numbers.
    if (!decoded || text.size() % 4 != 0)
        return false;
    const QString list = QString::fromLatin1(*decoded).trimmed();
    // A short plain word can be valid Base64: "null" has four allowed characters, but decodes to
    // bytes that are neither digits, ";" nor blanks, and is refused here.
    for (const QChar c : list)
        if (!c.isDigit() && c != QLatin1Char(';') && !c.isSpace())
            return false;
    if (!list.isEmpty())
        numbers = list.split(QLatin1Char(';'));
    return true;
}

void SplitToList(const QString &text, QStringList &items, QChar delimiter)
{
    items.clear();
    // Only the ends of the whole text are trimmed: " a; b " split at ";" gives "a" and " b".
    const QString trimmed = text.trimmed();
    if (!trimmed.isEmpty())
        items = trimmed.split(delimiter);
}

// Keeps a stack with one ArrayLevel per open bracket. [[1,"a,b",null],[2,]] gives the items
// 1,"a,b","" and 2, where the second ends in a comma because its last value is empty. The outer
// array holds only arrays, so its hasValue stays false and it adds no item.
void ParsePipeList(const QString &arrayText, QStringList &items)
{
    items.clear();
    // Level 0 stands for text outside any bracket.
    QList<ArrayLevel> levels(1);
    auto closeLevel = [&](bool sawComma) {
        ArrayLevel level = levels.takeLast();
        // A comma just before the bracket means one more, empty value; "[]" has no comma and gives
        // no item.
        level.flush(sawComma);
        if (level.hasValue)
            items += level.values.join(QLatin1Char(','));
        if (!levels.isEmpty())
            levels.last().lastWasArray = true;
    };
    bool lastWasComma = false;
    qsizetype i = 0;
    while (i < arrayText.size()) {
        const QChar c = arrayText[i];
        // This reference points into the list, so it must not be used after a branch has appended
        // or removed a level.
        ArrayLevel &level = levels.last();
        if (c == QLatin1Char('"')) {
            level.pending += readQuotedSource(arrayText, i);
            level.pendingStarted = true;
            lastWasComma = false;
            continue;
        }
        if (c == QLatin1Char('[')) {
            levels.append(ArrayLevel());
            lastWasComma = false;
        } else if (c == QLatin1Char(']')) {
            if (levels.size() > 1)
                closeLevel(lastWasComma);
            lastWasComma = false;
        } else if (c == QLatin1Char(',')) {
            // A comma after a nested array only separates arrays; flushing there would give the
            // outer level an empty value and so an item of its own.
            if (!level.lastWasArray || level.pendingStarted)
                level.flush(true);
            level.lastWasArray = false;
            lastWasComma = true;
        } else if (c != QLatin1Char('|')) {
            if (!c.isSpace()) {
                level.pending += c;
                level.pendingStarted = true;
            } else if (level.pendingStarted) {
                // Blanks before a value are dropped, those inside it are kept, and flush trims
                // those at its end.
                level.pending += c;
            }
            lastWasComma = false;
        }
        ++i;
    }
    // Brackets left open by a cut reply are closed from the inside out, so the values read so far
    // still give items.
    while (levels.size() > 1)
        closeLevel(false);
    closeLevel(false);
}

void ParseCsvRow(const QString &itemText, QStringList &fields)
{
    fields.clear();
    const QString text = itemText.trimmed();
    if (text.isEmpty())
        return;
    QString field;
    bool quoted = false;
    qsizetype i = 0;
    auto finishField = [&] {
        // Quoted text keeps its outer blanks and may read "null"; only an unquoted field is
        // trimmed and tested for null.
        const QString value = quoted ? field : field.trimmed();
        fields += (!quoted && value == QLatin1String("null")) ? QString() : value;
        field.clear();
        quoted = false;
    };
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == QLatin1Char('"') && field.trimmed().isEmpty() && !quoted) {
            // A quoted field: read to the closing quote; what follows up to the next
            // comma is not part of it.
            field.clear();
            quoted = true;
            ++i;
            while (i < text.size()) {
                const QChar q = text[i];
                if (q == QLatin1Char('\\') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                    field += QLatin1String("\\u0022");
                    i += 2;
                } else if (q == QLatin1Char('\\') && i + 1 < text.size()) {
                    // Other escapes are copied as a pair. In "a\\" the second backslash is used up
                    // with the first, so the quote after it closes the field.
                    field += q;
                    field += text[i + 1];
                    i += 2;
                } else if (q == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                    field += q;
                    i += 2;
                } else if (q == QLatin1Char('"')) {
                    ++i;
                    break;
                } else {
                    field += q;
                    ++i;
                }
            }
            while (i < text.size() && text[i] != QLatin1Char(','))
                ++i;
            continue;
        }
        if (c == QLatin1Char(','))
            finishField();
        else if (c != QLatin1Char('[') && c != QLatin1Char(']'))
            field += c;
        ++i;
    }
    // The last field has no comma after it; "a," therefore gives "a" and an empty field.
    finishField();
}
