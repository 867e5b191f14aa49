#pragma once

#include <QString>

// The one way a text value is written into SQL text: as a string literal with
// inner single quotes doubled. Used only where SQL text must be self-contained
// (WHERE texts handed on to exports and reports); everything else binds.
inline QString SqlQuoted(const QString &value)
{
    QString doubled = value;
    // A NUL would end the statement text where the engine reads it.
    doubled.remove(QChar(u'\0'));
    doubled.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}
