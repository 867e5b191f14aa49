/*
 * Writes dates as fixed-position texts, reads them back, and interprets dates typed by the user.
 * The two fixed-position readers share readNumber and answer bad input with a fixed early date, so
 * their callers get a valid value in any case. ReadTypedDate instead returns nothing, which lets a
 * caller tell bad input from a real date.
 */
#include "framework/DateFunctions.h"

#include <QLocale>

namespace {
// A part of a fixed-position date text: only the digits 0-9 count as a number.
bool readNumber(const QString &text, qsizetype position, qsizetype length, int &value)
{
    // mid() returns a shorter part at the end of the text, so the size check rejects a truncated
    // date.
    const QString part = text.mid(position, length);
    if (part.size() != length)
        return false;
    // toInt() alone would also take signs and leading blanks, such as "+7" for a month.
    for (QChar c : part) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    value = part.toInt();
    return true;
}
}

QDateTime ZeroDateTime()
{
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

QDate FirstDay()
{
    return QDate(1899, 12, 31);
}

QString DateToIsoText(const QDate &date)
{
    return QStringLiteral("%1-%2-%3")
        .arg(date.year())
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QString DateToCompactText(const QDate &date)
{
    return QStringLiteral("%1%2%3")
        .arg(date.year())
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QDate IsoTextToDate(const QString &text)
{
    int year = 0, month = 0, day = 0;
    // The separators themselves are not checked and text after the tenth character is ignored:
    // "2023/03/07 12:00" gives 7 March 2023.
    if (!readNumber(text, 0, 4, year) || !readNumber(text, 5, 2, month)
        || !readNumber(text, 8, 2, day))
        return FirstDay();
    const QDate date(year, month, day);
    return date.isValid() && year >= 1 ? date : FirstDay();
}

QString DateTimeToCompactText(const QDateTime &dateTime)
{
    const QDate date = dateTime.date();
    const QTime time = dateTime.time();
    // The padded year keeps every later part at its fixed position: year 987 is written as 0987.
    return QStringLiteral("%1%2%3%4%5%6")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(time.hour(), 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.second(), 2, 10, QLatin1Char('0'));
}

QDateTime CompactTextToDateTime(const QString &text)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // The offsets match the writer's: "20230307141500" gives 7 March 2023, 14:15:00. Characters
    // after the fourteenth are ignored.
    if (!readNumber(text, 0, 4, year) || !readNumber(text, 4, 2, month)
        || !readNumber(text, 6, 2, day) || !readNumber(text, 8, 2, hour)
        || !readNumber(text, 10, 2, minute) || !readNumber(text, 12, 2, second))
        return ZeroDateTime();
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || year < 1 || !time.isValid())
        return ZeroDateTime();
    return QDateTime(date, time);
}

QString ShortDateFormatLongYear()
{
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    // "dd.MM.yy" becomes "dd.MM.yyyy". A format that already has four letters must be skipped,
    // since each "yy" in it would be doubled.
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

std::optional<QDate> ReadTypedDate(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // The first reading that gives a valid date wins, so an ambiguous text follows the locale:
    // "3/4/2023" is 4 March under a month-first format.
    QDate date = QLocale().toDate(trimmed, ShortDateFormatLongYear());
    if (!date.isValid())
        date = QDate::fromString(trimmed, Qt::ISODate);
    if (!date.isValid())
        date = QLocale().toDate(trimmed, ShownDateFormat());
    // English month names are read in every locale.
    if (!date.isValid())
        date = QLocale::c().toDate(trimmed, ShownDateFormat());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString ShownDateFormat()
{
    return QStringLiteral("d MMM yyyy");
}
