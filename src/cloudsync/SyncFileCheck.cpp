#include "cloudsync/SyncFileCheck.h"

#include "cloudsync/SyncFileCodec.h"

#include <QStringDecoder>

namespace {
// Record row, keyword links, status links, holdings, purchases, sales.
constexpr qsizetype recordLineParts = 7;

bool isHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
           || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// A "\u" with four characters after it inside its field must be a whole
// escape; a shorter tail at the end of a field stays as text when decoded.
bool hasBrokenEscape(const QString &line)
{
    for (qsizetype i = line.indexOf(QLatin1String("\\u")); i >= 0; i = line.indexOf(QLatin1String("\\u"), i + 2)) {
        const QString hex = line.mid(i + 2, 4);
        if (hex.size() < 4 || hex.contains(QLatin1Char('#')))
            continue;
        for (const QChar c : hex)
            if (!isHexDigit(c))
                return true;
    }
    return false;
}
}

QString SyncFileDamage(const QByteArray &bytes, qint64 expectedSize, SyncFileKind kind)
{
    // Nothing of a source file is read but its name.
    if (kind != SyncFileKind::Lookup && kind != SyncFileKind::Record && kind != SyncFileKind::Deletion)
        return {};
    if (expectedSize >= 0 && bytes.size() != expectedSize)
        return QStringLiteral("it has %1 of its %2 bytes").arg(bytes.size()).arg(expectedSize);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return QStringLiteral("it is not UTF-8 text");
    const QStringList lines = SyncFileLines(bytes);
    if (lines.isEmpty())
        return QStringLiteral("it is empty");
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = SyncTrim(lines.at(i));
        if (line.isEmpty())
            continue;
        const QString where = QStringLiteral("line %1").arg(i + 1);
        if (!line.endsWith(SyncLineEnd))
            return where + QStringLiteral(" is cut off");
        if (i == 0)
            continue;
        if (kind == SyncFileKind::Record && SplitSyncText(line, SyncFieldSeparator).size() < recordLineParts)
            return where + QStringLiteral(" is not a whole record");
        if (hasBrokenEscape(line))
            return where + QStringLiteral(" holds a text that cannot be read");
    }
    return {};
}
