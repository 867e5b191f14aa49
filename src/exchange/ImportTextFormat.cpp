/*
 * Turns a delimited text file into lines of items and converts single items into numbers and
 * dates. ReadDelimitedFile decodes the bytes, turns away files without usable text and hands the
 * rest to SplitDelimitedText. The importer then strips the qualifier from an item with
 * UnquoteImportItem and can pass the result to ReadImportNumber or ReadImportDate. Trouble with
 * the file as a whole raises EError, while a value that does not read gives an empty optional, so
 * one bad item need not end an import.
 */
#include "exchange/ImportTextFormat.h"

#include "framework/TarnTypes.h"
#include "framework/TextEncoding.h"
#include "framework/TextFunctions.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace {

bool isLineBreak(QChar c) { return c == QLatin1Char('\n') || c == QLatin1Char('\r'); }

// Steps over one line break (CR LF, LF or CR) at pos.
void skipLineBreak(const QString &text, qsizetype &pos)
{
    // pos must be on a line break. CR LF is taken as one, since two separate steps would make an
    // extra empty line of it.
    if (text.at(pos) == QLatin1Char('\r') && pos + 1 < text.size() && text.at(pos + 1) == QLatin1Char('\n'))
        ++pos;
    ++pos;
}

struct Text {
    Q_DECLARE_TR_FUNCTIONS(TfrmVorelImportDataFromTXT)
};

} // namespace

// Walks the text once with pos as the cursor. With ; as delimiter, a;"b;c"x; gives four items: a,
// the quoted b;c, x and an empty one.
QVector<TImportTextLine> SplitDelimitedText(const QString &text, QChar delimiter)
{
    const QChar quote(QLatin1Char('"'));
    QVector<TImportTextLine> lines;
    qsizetype pos = 0;
    int fileLine = 1;
    const qsizetype size = text.size();
    while (pos < size) {
        TImportTextLine line;
        line.FileLine = fileLine;
        // A line that starts with its own break skips the item loop and is kept without items, so
        // the lines after it keep their place in the list.
        bool lineEnded = isLineBreak(text.at(pos));
        // Each pass takes one item. pos is inside the text at the start of every pass, because a
        // delimiter at the very end sets lineEnded.
        while (!lineEnded) {
            TImportTextItem item;
            if (text.at(pos) == quote) {
                const int startLine = fileLine;
                ++pos;
                bool closed = false;
                while (pos < size) {
                    const QChar c = text.at(pos);
                    if (c == quote) {
                        if (pos + 1 < size && text.at(pos + 1) == quote) {
                            item.Text += quote;
                            pos += 2;
                            continue;
                        }
                        ++pos;
                        closed = true;
                        break;
                    }
                    // Counts a break once: a CR followed by LF is left for the LF to count.
                    if (c == QLatin1Char('\n') || (c == QLatin1Char('\r') && (pos + 1 >= size || text.at(pos + 1) != QLatin1Char('\n'))))
                        ++fileLine;
                    item.Text += c;
                    ++pos;
                }
                if (!closed)
                    throw EError(Text::tr("The file ends inside a quoted item that begins on line %1.").arg(startLine));
                item.Quoted = true;
                line.Items << item;
                // Text after the closing quote forms an item of its own.
                if (pos < size && text.at(pos) != delimiter && !isLineBreak(text.at(pos))) {
                    TImportTextItem rest;
                    while (pos < size && text.at(pos) != delimiter && !isLineBreak(text.at(pos)))
                        rest.Text += text.at(pos++);
                    line.Items << rest;
                }
            } else {
                while (pos < size && text.at(pos) != delimiter && !isLineBreak(text.at(pos)))
                    item.Text += text.at(pos++);
                line.Items << item;
            }
            if (pos < size && text.at(pos) == delimiter) {
                ++pos;
                if (pos >= size || isLineBreak(text.at(pos))) {
                    line.Items << TImportTextItem();
                    lineEnded = true;
                }
            } else {
                lineEnded = true;
            }
        }
        line.LastFileLine = fileLine;
        // The break that ends the last line starts no further line, because the outer loop stops
        // once pos reaches the size.
        if (pos < size) {
            skipLineBreak(text, pos);
            ++fileLine;
        }
        lines << line;
    }
    return lines;
}

QString MultiLineRecordsWarning(const QVector<TImportTextLine> &lines)
{
    constexpr int Named = 5;
    QStringList spans;
    int count = 0;
    for (const TImportTextLine &line : lines) {
        if (line.LastFileLine <= line.FileLine)
            continue;
        if (++count <= Named)
            spans << Text::tr("lines %1 to %2").arg(line.FileLine).arg(line.LastFileLine);
    }
    if (count == 0)
        return QString();
    QString text = Text::tr("A double quote opens a text that runs over several lines, so these lines are read as "
                            "one record each: %1")
                       .arg(spans.join(QStringLiteral(", ")));
    if (count > Named)
        text += Text::tr(" and %1 more").arg(count - Named);
    return text + QLatin1Char('.');
}

QVector<TImportTextLine> ReadDelimitedFile(const QString &fileName, QChar delimiter)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EError(Text::tr("The file \"%1\" cannot be read: %2").arg(fileName, file.errorString()));
    const QByteArray bytes = file.readAll();
    // readAll cannot report a failure itself, so a read that broke off has to be looked for in
    // error().
    if (file.error() != QFileDevice::NoError)
        throw EError(Text::tr("The file \"%1\" cannot be read: %2").arg(fileName, file.errorString()));
    const QString text = DecodeText(bytes).text;
    // A text file holds no NUL character; a program or picture nearly always does.
    if (text.contains(QChar(0)))
        throw EError(Text::tr("The file \"%1\" is not a text file and cannot be imported.").arg(fileName));
    if (text.trimmed().isEmpty())
        throw EError(Text::tr("The file \"%1\" is empty: there is nothing to import.").arg(fileName));
    try {
        return SplitDelimitedText(text, delimiter);
    } catch (const EError &e) {
        // The splitter knows line numbers but not the file, so its message is passed on with the
        // file name in front.
        throw EError(fileName + QLatin1Char('\n') + e.message());
    }
}

QString UnquoteImportItem(const TImportTextItem &item, QChar qualifier)
{
    const QString &text = item.Text;
    if (item.Quoted || qualifier == QLatin1Char(' ') || !text.startsWith(qualifier))
        return text;
    // With ' as qualifier, 'it''s' becomes it's. The first qualifier after the opening one that is
    // not doubled ends the item.
    QString result;
    for (qsizetype pos = 1; pos < text.size(); ++pos) {
        if (text.at(pos) != qualifier) {
            result += text.at(pos);
            continue;
        }
        if (pos + 1 < text.size() && text.at(pos + 1) == qualifier) {
            result += qualifier;
            ++pos;
            continue;
        }
        return result;
    }
    return text; // no closing qualifier
}

std::optional<double> ReadImportNumber(const QString &value, QChar decimalSeparator)
{
    // Escaped because a bare . in the pattern would match any character.
    const QString separator = QRegularExpression::escape(QString(decimalSeparator));
    const QRegularExpression pattern(
        QStringLiteral("^ *([+-]?)(\\d*)(?:%1(\\d*))?(?:[eE]([+-]?\\d+))? *$").arg(separator));
    const QRegularExpressionMatch match = pattern.match(value);
    // The pattern lets both digit groups be empty, so a lone sign or separator matches and is
    // turned away here.
    if (!match.hasMatch() || (match.captured(2).isEmpty() && match.captured(3).isEmpty()))
        return std::nullopt;
    QString normal = match.captured(1) + (match.captured(2).isEmpty() ? QStringLiteral("0") : match.captured(2));
    if (!match.captured(3).isEmpty())
        normal += QLatin1Char('.') + match.captured(3);
    if (!match.captured(4).isEmpty())
        normal += QLatin1Char('e') + match.captured(4);
    bool ok = false;
    const double number = normal.toDouble(&ok);
    // An exponent too large for a double, as in 1e999, gives nothing instead of infinity.
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

std::optional<QDate> ReadImportDate(const QString &value, TImportDateFormat format)
{
    if (value.size() <= 4)
        return std::nullopt;
    int year = 0, month = 0, day = 0;
    if (format == TImportDateFormat::DayMonthYear || format == TImportDateFormat::MonthDayYear) {
        static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d{1,2})[./-](\\d{1,2})[./-](\\d{4})\\s*$"));
        const QRegularExpressionMatch match = pattern.match(value);
        if (!match.hasMatch())
            return std::nullopt;
        const bool dayFirst = format == TImportDateFormat::DayMonthYear;
        day = match.captured(dayFirst ? 1 : 2).toInt();
        month = match.captured(dayFirst ? 2 : 1).toInt();
        year = match.captured(3).toInt();
    } else {
        const QString trimmed = value.trimmed();
        const bool iso = format == TImportDateFormat::IsoYearMonthDay;
        // These two formats are cut at fixed places: 05-11-1987 has its day at 0, month at 3 and
        // year at 6, while 1987-11-05 has its year at 0, month at 5 and day at 8.
        const QString yearText = trimmed.mid(iso ? 0 : 6, 4).trimmed();
        const QString monthText = trimmed.mid(iso ? 5 : 3, 2).trimmed();
        const QString dayText = trimmed.mid(iso ? 8 : 0, 2).trimmed();
        if (!IsIntegerText(yearText) || !IsIntegerText(monthText) || !IsIntegerText(dayText))
            return std::nullopt;
        bool ok = true;
        year = yearText.toInt(&ok);
        month = ok ? monthText.toInt(&ok) : 0;
        day = ok ? dayText.toInt(&ok) : 0;
        if (!ok)
            return std::nullopt;
    }
    // QDate checks the calendar, so 31 February or month 13 gives nothing.
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}
