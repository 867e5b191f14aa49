/*
 * Stateless conversions between numbers, user-typed text and sort keys. The number tests check
 * characters only, not whether the text parses as a number. Two of the functions have a short
 * overload that reads the settings or the current locale and passes it to the full one.
 */
#include "framework/TextFunctions.h"

#include "framework/TarnSettings.h"

#include <QLocale>

namespace {
// QChar::isDigit would also accept the digits of other scripts.
bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
}

QString PadNumber(qint64 value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// "ab12c34" gives "12" with firstRunOnly and "1234" without; characters before the first digit do
// not end the search.
QString ExtractDigits(const QString &text, bool firstRunOnly)
{
    QString digits;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isAsciiDigit(text[i]))
            digits += text[i];
        else if (firstRunOnly && !digits.isEmpty())
            break;
    }
    return digits;
}

bool IsIntegerText(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isAsciiDigit(text[i]) && !(i == 0 && text[i] == QLatin1Char('-')))
            return false;
    }
    return true;
}

bool IsNumericText(const QString &text)
{
    if (text.isEmpty())
        return false;
    static const QString allowed = QStringLiteral("0123456789,.-");
    for (QChar c : text) {
        if (!allowed.contains(c))
            return false;
    }
    return true;
}

QString TrimToLength(const QString &text, int count)
{
    if (count == -1)
        return text.trimmed();
    // The cut comes before the trim, so leading blanks use up the count: 3 characters of "  abc"
    // give "a". Negative counts other than -1 give an empty text.
    return text.left(qMax(count, 0)).trimmed();
}

QString GetSortName(const QString &text, const QStringList &omitWords)
{
    // A text without a blank is kept even when it equals an omit word, so the sort name does not
    // become empty.
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    if (blank >= 0 && omitWords.contains(text.left(blank), Qt::CaseInsensitive))
        return text.mid(blank + 1).trimmed();
    return text.trimmed();
}

QString GetSortName(const QString &text)
{
    return GetSortName(text, Settings.SortOmitWord.value_or(QStringList()));
}

QString NormalizeDecimalText(const QString &text)
{
    return NormalizeDecimalText(text, QLocale().decimalPoint().at(0));
}

QString NormalizeDecimalText(const QString &text, QChar decimalSeparator)
{
    QString result = text;
    if (decimalSeparator == QLatin1Char('.'))
        result.replace(QLatin1Char(','), QLatin1Char('.'));
    else if (decimalSeparator == QLatin1Char(','))
        result.replace(QLatin1Char('.'), QLatin1Char(','));
    else
        return QStringLiteral("0");
    return result.trimmed();
}

QString FourDecimalText(double value)
{
    // 100 becomes "100.0000"; the loop stops at the point, so the zeros before it survive, and the
    // point goes next. -0.00001 becomes "-0.0000", then "-0", hence the last test.
    QString text = QString::number(value, 'f', 4);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}
