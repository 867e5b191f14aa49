/*
 * Turns a record's comma-separated status names into the text a view shows, and shortens the
 * built-in names in that text to initials for a table's printout; both steps rely on the same "/ "
 * separator.
 */
#include "collection/ViewTexts.h"

QString ViewStatusText(const QString &statusNames)
{
    QString text = statusNames;
    return text.replace(QLatin1Char(','), QStringLiteral("/ "));
}

QString PrintedStatusText(const QString &shown, const QStringList &systemNames)
{
    QStringList names = shown.split(QStringLiteral("/ "));
    for (QString &name : names) {
        const QString trimmed = name.trimmed();
        if (!trimmed.isEmpty() && systemNames.contains(trimmed))
            name = trimmed.left(1);
    }
    return names.join(QStringLiteral("/ "));
}

void UseStatusInitials(TViewTexts &texts, const QString &statusCaption, const QStringList &systemNames)
{
    const qsizetype column = texts.Captions.indexOf(statusCaption);
    // Card views keep the full names, and a caption that is not found leaves the texts unchanged.
    if (column < 0 || texts.Cards)
        return;
    for (QStringList &row : texts.Rows)
        if (column < row.size())
            row[column] = PrintedStatusText(row.at(column), systemNames);
}
