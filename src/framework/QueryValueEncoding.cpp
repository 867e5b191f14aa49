/*
 * Encodes byte by byte over the UTF-8 form, with mustEncode deciding for each byte: "a&é" becomes
 * "a%26%C3%A9".
 */
#include "QueryValueEncoding.h"

namespace {

bool mustEncode(unsigned char byte)
{
    switch (byte) {
    case '&': case '=': case '#': case '%': case '+': case ' ':
        return true;
    default:
        return byte < 0x20 || byte >= 0x7f;
    }
}

}

QString EncodeQueryValue(const QString &value)
{
    static const char hex[] = "0123456789ABCDEF";
    QString result;
    const QByteArray bytes = value.toUtf8();
    result.reserve(bytes.size());
    for (const char c : bytes) {
        // Where char is signed, bytes from 0x80 up are negative and would index outside the hex
        // table.
        const auto byte = static_cast<unsigned char>(c);
        if (mustEncode(byte)) {
            result += QLatin1Char('%');
            result += QLatin1Char(hex[byte >> 4]);
            result += QLatin1Char(hex[byte & 0x0f]);
        } else {
            result += QLatin1Char(c);
        }
    }
    return result;
}
