/*
 * Converts the omit-word list between one line of text and a string list. ParseOmitWords moves a
 * single index through the text; the skip and read helpers take it by reference, so each starts
 * where the last one stopped. JoinOmitWords quotes the entries the parser would otherwise split or
 * misread.
 */
#include "OmitWordList.h"

#include <algorithm>

namespace {

constexpr QChar Delimiter = QLatin1Char(';');
constexpr QChar Quote = QLatin1Char('"');

bool isBlank(QChar c)
{
    // Tabs, line breaks and other control characters lie below the space and count as blanks too;
    // a no-break space does not.
    return c.unicode() <= ' ';
}

void skipBlanks(const QString &text, qsizetype &at)
{
    while (at < text.size() && isBlank(text[at]))
        ++at;
}

QString readQuoted(const QString &text, qsizetype &at)
{
    QString entry;
    ++at; // opening quote
    while (at < text.size()) {
        if (text[at] == Quote) {
            // A doubled quote inside an entry stands for one quote, so "a""b" reads as a"b. If the
            // closing quote is missing, the entry runs to the end of the text.
            if (at + 1 < text.size() && text[at + 1] == Quote) {
                entry += Quote;
                at += 2;
                continue;
            }
            ++at; // closing quote
            break;
        }
        entry += text[at++];
    }
    return entry;
}

QString readPlain(const QString &text, qsizetype &at)
{
    const qsizetype start = at;
    while (at < text.size() && text[at] != Delimiter && !isBlank(text[at]))
        ++at;
    return text.mid(start, at - start);
}

}

QStringList ParseOmitWords(const QString &text)
{
    QStringList words;
    qsizetype at = 0;
    skipBlanks(text, at);
    while (at < text.size()) {
        // A plain read that meets ";" at once adds an empty entry, and the delimiter is consumed
        // below, so "a;;b" gives three entries with an empty one in the middle.
        words << (text[at] == Quote ? readQuoted(text, at) : readPlain(text, at));
        skipBlanks(text, at);
        if (at < text.size() && text[at] == Delimiter) {
            ++at;
            skipBlanks(text, at);
        }
    }
    return words;
}

QString JoinOmitWords(const QStringList &words)
{
    QStringList written;
    written.reserve(words.size());
    for (const QString &word : words) {
        const bool needsQuotes = word.contains(Delimiter) || word.contains(Quote)
                                 || std::any_of(word.begin(), word.end(), isBlank);
        if (needsQuotes) {
            QString doubled = word;
            doubled.replace(Quote, QStringLiteral("\"\""));
            written << Quote + doubled + Quote;
        } else {
            written << word;
        }
    }
    return written.join(Delimiter);
}

QStringList DefaultOmitWords()
{
    return QStringLiteral("the;a;an;de;het;een;die;der;das;des;dem;ein;eines;einer;einen;la;le;les;un;une;el;las;"
                          "los;las;un;una;unos;unas;o;a;os;as;um;uma;uns;umas;en;et;il;lo;uno;gli")
        .split(Delimiter);
}
