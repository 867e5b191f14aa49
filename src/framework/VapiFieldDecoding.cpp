/*
 * Turns field texts of the web API into display text. DecodeBase64Text yields one character per
 * byte, the form readAsUtf8 can recognise as UTF-8 when DecodeJsonText is given that result.
 */
#include "framework/VapiFieldDecoding.h"

#include "framework/UnicodeEscapes.h"

#include <QStringDecoder>

namespace {
// A text of one character per byte whose bytes are valid UTF-8 with at least one
// multi-byte sequence, read as UTF-8; any other text as it is.
QString readAsUtf8(const QString &text)
{
    bool multiByte = false;
    for (QChar c : text) {
        if (c.unicode() > 0xFF)
            return text;
        if (c.unicode() >= 0x80)
            multiByte = true;
    }
    if (!multiByte)
        return text;
    // Stateless makes a sequence cut off at the end an error instead of holding it back for more
    // input. U+00C3 U+00A9 is read as U+00E9.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder.decode(text.toLatin1());
    return decoder.hasError() ? text : decoded;
}
}

QString DecodeBase64Text(const QString &base64)
{
    return QString::fromLatin1(QByteArray::fromBase64(base64.toLatin1()));
}

QString DecodeJsonText(const QString &text)
{
    // UTF-8 comes first: a resolved escape above U+00FF would make readAsUtf8 return the whole
    // text unread.
    QString copy = ResolveUnicodeEscapes(readAsUtf8(text));
    if (copy.trimmed().isEmpty())
        return QString();
    const QChar straightQuote(QLatin1Char('"'));
    copy.replace(QLatin1String("\\/"), QLatin1String("/"));
    copy.replace(QChar(0x201C), straightQuote);
    // This is a backslash followed by the letter t, not a tab character.
    copy.remove(QLatin1String("\\t"));
    copy.remove(QLatin1String("\\\\"));
    for (ushort quote : {ushort(0x201E), ushort(0x00BB), ushort(0x00AB)})
        copy.replace(QChar(quote), straightQuote);
    if (copy.startsWith(QLatin1Char('\'')))
        copy.replace(QLatin1Char('\''), straightQuote);
    if (copy.startsWith(QLatin1Char('~')))
        copy.replace(QLatin1Char('~'), straightQuote);
    return copy.trimmed();
}
