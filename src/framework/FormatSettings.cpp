#include "FormatSettings.h"

namespace {

// The Qt pattern of a short date format: "mm" means the month in it.
QString qtPattern(QString format, QChar separator, bool padded)
{
    format.replace(QStringLiteral("mm"), padded ? QStringLiteral("MM") : QStringLiteral("M"));
    if (!padded)
        format.replace(QStringLiteral("dd"), QStringLiteral("d"));
    format.replace(QLatin1Char('-'), separator);
    return format;
}

}

QString TFormatSettings::DateToStr(QDate date) const
{
    return date.toString(qtPattern(ShortDateFormat, DateSeparator, true));
}

QDate TFormatSettings::StrToDate(const QString &text) const
{
    return QDate::fromString(text.trimmed(), qtPattern(ShortDateFormat, DateSeparator, false));
}
