/*
 * Interprets display formats of up to three sections, for positive, negative and zero values,
 * separated by semicolons. SplitSections and ParseSection take a format apart into FormatSection
 * values. From these FormatDisplayValue writes one number as text for a locale, while
 * SpreadsheetNumberFormat writes an equivalent format for a spreadsheet. Both go through the same
 * parser, so a change to it affects both outputs.
 */
#include "framework/DisplayFormat.h"

#include <QStringList>

#include <cmath>

namespace {

// One section taken apart: the text around the digits and the digit counts.
struct FormatSection {
    QString prefix;
    QString suffix;
    bool grouping = false;
    int integerRequired = 0;   // integer digits always shown
    int decimalsRequired = 0;  // fraction digits always shown
    int decimalsMax = 0;       // fraction digits shown at most
    bool digits = false;       // a section of text alone shows no number
};

// Splits at `;` outside quotes.
QStringList SplitSections(const QString &format)
{
    // Starting with one empty section means that even an empty format gives one, which makes at(0)
    // valid for the caller. Quotes stay in the text, as ParseSection needs them.
    QStringList sections{QString()};
    QChar quote;
    for (const QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections << QString();
            continue;
        }
        sections.last() += c;
    }
    return sections;
}

// Literal text is collected in pendingLiteral until a digit or the end shows where it belongs. For
// '€ '#,##0.0#' net' the result is prefix "€ ", grouping, 1 integer digit, 1 to 2 decimals and
// suffix " net".
FormatSection ParseSection(const QString &text)
{
    FormatSection section;
    bool seenDigit = false;
    bool inFraction = false;
    bool integerZeroSeen = false;
    QString pendingLiteral;   // literal text after the last digit seen so far
    QChar quote;
    for (const QChar c : text) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                pendingLiteral += c;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            continue;
        }
        const bool digit = c == QLatin1Char('0') || c == QLatin1Char('#');
        if (digit) {
            // Text before the first digit is the prefix; text between digits joins the suffix, as
            // a section has no place for it inside the number.
            if (!seenDigit)
                section.prefix = pendingLiteral;
            else
                section.suffix += pendingLiteral;
            pendingLiteral.clear();
            seenDigit = true;
            if (inFraction) {
                ++section.decimalsMax;
                // A 0 also makes the places before it required: ".#0" always shows two decimals.
                if (c == QLatin1Char('0'))
                    section.decimalsRequired = section.decimalsMax;
            } else if (c == QLatin1Char('0') || integerZeroSeen) {
                // Once a 0 has been seen, each further integer place is required, even a #: "0#"
                // shows 5 as "05".
                integerZeroSeen = true;
                ++section.integerRequired;
            }
        } else if (c == QLatin1Char('.') && !inFraction) {
            inFraction = true;
            // A leading point counts as the start of the number, so ".00" has no required integer
            // digit and shows 0.5 as ".50".
            if (!seenDigit) {
                section.prefix = pendingLiteral;
                pendingLiteral.clear();
                seenDigit = true;
            }
        } else if (c == QLatin1Char(',') && !inFraction) {
            // The comma's position does not matter as long as it precedes the point; after the
            // point it is literal text.
            section.grouping = true;
        } else {
            pendingLiteral += c;
        }
    }
    section.digits = seenDigit;
    if (seenDigit)
        section.suffix += pendingLiteral;
    else
        section.prefix = pendingLiteral;
    return section;
}

double RoundTo(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    // Halves go away from zero: 2.5 with no decimals gives 3.
    return std::round(value * scale) / scale;
}

// Expects a magnitude without sign; the caller adds any minus. With "#,##0.0#", 1234.5 becomes
// "1234.50", loses the optional zero and comes out as "1,234.5" in an English locale.
QString FormatSectionValue(double magnitude, const FormatSection &section, const QLocale &locale)
{
    const QString digits = QString::number(RoundTo(magnitude, section.decimalsMax), 'f', section.decimalsMax);
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    QString integer = point < 0 ? digits : digits.left(point);
    QString fraction = point < 0 ? QString() : digits.mid(point + 1);
    while (fraction.size() > section.decimalsRequired && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    // Dropping the lone zero also lets a zero section made of text alone show just that text.
    if (integer == QLatin1String("0") && section.integerRequired == 0)
        integer.clear();
    while (integer.size() < section.integerRequired)
        integer.prepend(QLatin1Char('0'));
    if (section.grouping) {
        const QString separator = locale.groupSeparator();
        // Working from the right keeps the remaining positions valid after each insertion: 1234567
        // is cut at 4, then at 1.
        for (qsizetype at = integer.size() - 3; at > 0; at -= 3)
            integer.insert(at, separator);
    }
    QString result = section.prefix + integer;
    if (!fraction.isEmpty())
        result += locale.decimalPoint() + fraction;
    return result + section.suffix;
}

// A literal of a spreadsheet number format: quoted, a quote escaped.
QString SpreadsheetLiteral(const QString &text)
{
    if (text.isEmpty())
        return QString();
    QString quoted = QStringLiteral("\"");
    // An inner quote closes the literal, is added with a backslash, and a new literal opens.
    for (const QChar c : text)
        quoted += c == QLatin1Char('"') ? QStringLiteral("\"\\\"\"") : QString(c);
    return quoted + QLatin1Char('"');
}

QString SpreadsheetSection(const FormatSection &section)
{
    if (!section.digits)
        return SpreadsheetLiteral(section.prefix);
    const QString zeros(section.integerRequired, QLatin1Char('0'));
    // One required digit gives "#,##0", none gives "#,###".
    QString digits = section.grouping ? QStringLiteral("#,##") + (zeros.isEmpty() ? QStringLiteral("#") : zeros)
                                      : (zeros.isEmpty() ? QStringLiteral("#") : zeros);
    if (section.decimalsMax > 0)
        digits += QLatin1Char('.') + QString(section.decimalsRequired, QLatin1Char('0'))
                  + QString(section.decimalsMax - section.decimalsRequired, QLatin1Char('#'));
    return SpreadsheetLiteral(section.prefix) + digits + SpreadsheetLiteral(section.suffix);
}

}

// The result uses the point and comma of the format itself, whatever the locale. For 0.00;;'none'
// it is 0.00;-0.00;"none".
QString SpreadsheetNumberFormat(const QString &displayFormat)
{
    if (displayFormat.isEmpty())
        return QStringLiteral("General");
    QStringList sections;
    // Sections after the third are dropped.
    for (const QString &section : SplitSections(displayFormat).mid(0, 3))
        sections << (section.isEmpty() ? QString() : SpreadsheetSection(ParseSection(section)));
    // Trailing empty sections go, so "0;;" comes out as "0".
    while (!sections.isEmpty() && sections.last().isEmpty())
        sections.removeLast();
    // An empty negative section means the first one with a minus sign here,
    // but no sign at all in a spreadsheet.
    if (sections.size() == 3 && sections.at(1).isEmpty())
        sections[1] = QLatin1Char('-') + sections.at(0);
    return sections.isEmpty() ? QStringLiteral("General") : sections.join(QLatin1Char(';'));
}

QString FormatDisplayValue(double value, const QString &displayFormat, const QLocale &locale)
{
    // Infinity and NaN show as blank.
    if (!std::isfinite(value))
        return QString();
    // Fifteen digits, as a spreadsheet keeps: a sum of typed values shows
    // as 37.02, not as the binary noise 37.019999999999996.
    if (displayFormat.isEmpty())
        return locale.toString(value, 'g', 15);
    const QStringList sections = SplitSections(displayFormat);
    const FormatSection positive = ParseSection(sections.at(0));
    const bool hasNegative = sections.size() > 1 && !sections.at(1).isEmpty();
    const FormatSection chosen = value < 0 && hasNegative ? ParseSection(sections.at(1)) : positive;
    // Zero is judged after rounding, so -0.004 under "0.00" shows "0.00" without a minus sign.
    if (RoundTo(std::fabs(value), chosen.decimalsMax) == 0.0) {
        const bool hasZero = sections.size() > 2 && !sections.at(2).isEmpty();
        return FormatSectionValue(0.0, hasZero ? ParseSection(sections.at(2)) : positive, locale);
    }
    if (value < 0 && !hasNegative)
        return locale.negativeSign() + FormatSectionValue(-value, positive, locale);
    // A negative section of its own supplies the sign: "0;(0)" shows -5 as "(5)".
    return FormatSectionValue(std::fabs(value), chosen, locale);
}
