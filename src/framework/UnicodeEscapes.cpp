#include "framework/UnicodeEscapes.h"

#include "framework/TarnTypes.h"

#include <cctype>

namespace {
bool isHexText(const QString &text)
{
    for (QChar c : text) {
        // The range test comes first because isxdigit is defined only for unsigned char values and
        // EOF.
        if (c.unicode() > 127 || !std::isxdigit(c.unicode()))
            return false;
    }
    return true;
}
}

QString EncodeUnicodeEscapes(const QString &text)
{
    if (text.trimmed().isEmpty())
        return QString();
    QString result;
    result.reserve(text.size() * 6);
    static const char digits[] = "0123456789ABCDEF";
    for (QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit == 0)
            continue;
        const QChar escape[] = {QLatin1Char('\\'), QLatin1Char('u'), QLatin1Char(digits[unit >> 12]),
                                QLatin1Char(digits[(unit >> 8) & 0xF]), QLatin1Char(digits[(unit >> 4) & 0xF]),
                                QLatin1Char(digits[unit & 0xF])};
        result.append(escape, 6);
    }
    return result;
}

QString ResolveUnicodeEscapes(const QString &text)
{
    static const QString noBreakSpaceEscape = QStringLiteral("00a0");
    QString result;
    result.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        // An escape needs six characters from i on; a shorter rest is copied one by one as plain
        // text.
        const bool escape = text[i] == QLatin1Char('\\') && i + 1 < text.size()
                            && text[i + 1] == QLatin1Char('u') && i + 6 <= text.size();
        // Code 0, raw or escaped, is dropped: a NUL in a stored value would cut
        // the statements that later carry it.
        if (!escape) {
            if (!text[i].isNull())
                result += text[i];
            ++i;
            continue;
        }
        const QString hex = text.mid(i + 2, 4);
        if (!isHexText(hex))
            throw EError(QStringLiteral("'%1' is not a valid hexadecimal escape").arg(hex));
        const ushort code = hex.toUShort(nullptr, 16);
        if (hex != noBreakSpaceEscape && code != 0)
            result += QChar(code);
        i += 6;
    }
    return result;
}

QString DecodeUnicodeEscapes(const QString &text)
{
    return ResolveUnicodeEscapes(text).trimmed();
}
