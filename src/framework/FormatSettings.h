#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

// The user's locale with a fixed date form, for dates the program writes as
// text (settings files, SQL literals, web requests): "yyyy-mm-dd" whatever the
// locale says.
struct TFormatSettings {
    QLocale Locale = QLocale::system();
    QChar DateSeparator = QLatin1Char('-');
    QString ShortDateFormat = QStringLiteral("yyyy-mm-dd");

    QString DateToStr(QDate date) const;
    // Reads "2023-03-05" (and "2023-3-5"); an invalid date when it is no date.
    QDate StrToDate(const QString &text) const;
};
