#pragma once

#include <QString>

// The one way a text value is written into SQL text: as a string literal with
// inner single quotes doubled. Used only where SQL text must be self-contained
// (WHERE texts handed on to exports and reports); everything else binds.
inline QString SqlQuoted(const QString &value)
{
    QString doubled = value;
    doubled.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}
