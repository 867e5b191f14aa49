/*
 * Converts file bytes to text and back, carrying the detected encoding along so that a file can be
 * saved the way it was read. DecodeText tries UTF-8 first and turns to Windows-1252 when the
 * decoder reports an error, since that table accepts any byte. EncodeText takes the encoding as
 * given and returns nothing rather than a substituted character.
 */
#include "framework/TextEncoding.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

// 0x80..0x9F of Windows-1252. The five unassigned bytes map to the control
// characters of the same value, so that any byte survives a round trip.
constexpr char16_t Windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

const QByteArray Utf8Bom("\xEF\xBB\xBF", 3);

QString decodeWindows1252(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes.at(i));
        text[i] = (b >= 0x80 && b <= 0x9F) ? QChar(Windows1252High[b - 0x80]) : QChar(b);
    }
    return text;
}

// Codes below 0x80 and 0xA0 to 0xFF are their own byte; others are looked up in the table. U+2019
// is found at index 18, giving 0x80 + 18 = 0x92.
std::optional<QByteArray> encodeWindows1252(const QString &text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            bytes[i] = char(c);
            continue;
        }
        int found = -1;
        for (int k = 0; k < 32 && found < 0; ++k) {
            if (Windows1252High[k] == c)
                found = k;
        }
        if (found < 0)
            return std::nullopt;
        bytes[i] = char(0x80 + found);
    }
    return bytes;
}

} // namespace

DecodedText DecodeText(const QByteArray &bytes)
{
    const bool hasBom = bytes.startsWith(Utf8Bom);
    const QByteArray body = hasBom ? bytes.mid(Utf8Bom.size()) : bytes;
    // The BOM is already cut off, so ConvertInitialBom keeps a second one as text instead of
    // dropping it.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    // The conversion runs when the result becomes a QString, so hasError must be asked after this
    // line.
    QString text = utf8.decode(body);
    if (!utf8.hasError())
        return {text, hasBom ? TextEncoding::Utf8WithBom : TextEncoding::Utf8};
    // Takes bytes, not body: BOM bytes before text that failed as UTF-8 become ordinary characters
    // and are written back on encoding.
    return {decodeWindows1252(bytes), TextEncoding::Windows1252};
}

std::optional<QByteArray> EncodeText(const QString &text, TextEncoding encoding)
{
    if (encoding == TextEncoding::Windows1252)
        return encodeWindows1252(text);
    QStringEncoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    QByteArray bytes = utf8.encode(text);
    if (utf8.hasError())
        return std::nullopt;
    return encoding == TextEncoding::Utf8WithBom ? Utf8Bom + bytes : bytes;
}
