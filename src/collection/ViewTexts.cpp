#include "collection/ViewTexts.h"

QString ViewStatusText(const QString &statusNames)
{
    QString text = statusNames;
    return text.replace(QLatin1Char(','), QStringLiteral("/ "));
}
