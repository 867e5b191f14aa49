/*
 * Translates a record's status fields into picture indexes, lit flags and cell texts. The field
 * values arrive as QVariant and are read as text, so a null field counts as empty: nothing is lit
 * and no names are shown. Export and print-out share the same separator and the same gap after the
 * caption.
 */
#include "collection/StatusMarks.h"

#include "framework/SharedImages.h"

#include <QStringList>

namespace {

const QString CardGap = QStringLiteral(":               ");

QString Slashed(const QString &names)
{
    QString text = names;
    return text.replace(QLatin1Char(','), QStringLiteral("/ "));
}

}

int StatusImageSetStart(int language)
{
    return SharedImages::StatusSetOfLanguage(language) * SharedImages::StatusImagesPerSet;
}

int GetStatusImageIndex(const QString &sysIndex, bool lit, int language)
{
    if (sysIndex.size() != 1 || sysIndex.at(0) < QLatin1Char('1') || sysIndex.at(0) > QLatin1Char('4'))
        return 0;
    // A set holds the four unlit badges first and the four lit ones after them, so "3" lit is the
    // set's start + 4 + 2.
    return StatusImageSetStart(language) + (lit ? 4 : 0) + (sysIndex.at(0).unicode() - '1');
}

int CustomStatusImageIndex(int colorIndex, bool lit)
{
    return 2 * colorIndex + (lit ? 1 : 0);
}

bool SystemStatusLit(const QVariant &statusIds, int sysIndex)
{
    const QString text = statusIds.toString();
    return !text.isEmpty() && text.contains(QString::number(sysIndex));
}

bool CustomStatusLit(const QVariant &statusCustom, int colorIndex)
{
    const QString text = statusCustom.toString().trimmed();
    if (text.isEmpty())
        return false;
    // Commas around both the list and the index make the match whole: index 1 is not found in
    // ",11,3,".
    return (QLatin1Char(',') + text + QLatin1Char(',')).contains(QLatin1Char(',') + QString::number(colorIndex) + QLatin1Char(','));
}

QString StatusExportText(const QVariant &names, bool cardDetails, const QString &statusWord)
{
    const QString value = Slashed(names.toString());
    if (!cardDetails)
        return value;
    // A details card without names keeps its caption, but drops the blanks after the colon.
    return value.isEmpty() ? statusWord + QLatin1Char(':') : statusWord + CardGap + value;
}

QString StatusPrintText(int view, const QVariant &statusNames, const QString &statusWord, const QStringList &systemNames)
{
    QString text = statusNames.toString();
    switch (view) {
    case 0:
        // Table cells shorten the built-in names, so "Have,Wish" becomes "H,W" here and "H/ W"
        // after Slashed.
        for (const QString &name : systemNames)
            if (!name.isEmpty())
                text.replace(name, name.left(1));
        break;
    case 2:
        // Without names the print-out shows the bare caption with no colon, unlike the export
        // text.
        text = text.isEmpty() ? QLatin1Char(' ') + statusWord : QLatin1Char(' ') + statusWord + CardGap + text;
        break;
    default:
        break;
    }
    return text.trimmed().isEmpty() ? QString() : Slashed(text);
}
