/*
 * Turns a dataset value into report text and a report format into a spreadsheet number format.
 * Both functions read the same format words, so a change to one needs the same change in the
 * other. An explicit number format is tried before the value's type.
 */
#include "exchange/ReportValueText.h"

#include "framework/DisplayFormat.h"

#include <QDate>
#include <QDateTime>

QString ReportValueText(const QVariant &value, const QString &format, const QString &currencyFormat)
{
    if (value.isNull())
        return {};
    const int type = value.typeId();
    // This applies to values of other types too: a text "12.5" is formatted as a number, and one
    // that does not convert is shown as it stands.
    if (format == u"currency") {
        bool ok = false;
        const double number = value.toDouble(&ok);
        return ok ? FormatDisplayValue(number, currencyFormat, QLocale()) : value.toString();
    }
    if (format.startsWith(QLatin1String("number:"))) {
        bool ok = false;
        const double number = value.toDouble(&ok);
        // A count that does not parse becomes 0 and a large one is held at 10, so "number:x" gives
        // no decimals and "number:12" gives ten.
        const int decimals = qBound(0, format.mid(7).toInt(), 10);
        return ok ? QString::number(number, 'f', decimals) : value.toString();
    }
    if (type == QMetaType::QByteArray)
        return QString::fromUtf8(value.toByteArray());
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 shows as 0.3.
    if (type == QMetaType::Double || type == QMetaType::Float)
        return QString::number(value.toDouble(), 'g', 15);
    if (type == QMetaType::QDate)
        return value.toDate().toString(Qt::ISODate);
    if (type == QMetaType::QDateTime) {
        const QDateTime stamp = value.toDateTime();
        // A time of exactly midnight is taken as a plain date and not shown.
        return format == u"date" || stamp.time() == QTime(0, 0) ? stamp.date().toString(Qt::ISODate)
                                                                 : stamp.toString(QStringLiteral("yyyy-MM-dd hh:mm"));
    }
    return value.toString();
}

QString ReportSpreadsheetFormat(const QString &format, const QString &currencyFormat)
{
    if (format == u"currency")
        return SpreadsheetNumberFormat(currencyFormat);
    if (format.startsWith(QLatin1String("number:"))) {
        const int decimals = qBound(0, format.mid(7).toInt(), 10);
        // Two decimals give "0.00"; zero decimals give "0" without a point.
        return decimals == 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(decimals, QLatin1Char('0'));
    }
    return {};
}
