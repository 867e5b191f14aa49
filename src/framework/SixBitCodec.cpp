/*
 * Converts between 6-bit characters and 8-bit units through a small bit buffer: new bits enter at
 * the low end and complete groups leave from the high end. Decoding uses a reverse table built
 * once from SixBitAlphabet, so both directions follow the same alphabet.
 */
#include "framework/SixBitCodec.h"

#include <array>

namespace {
// Position of each ASCII character in the alphabet, -1 outside it.
const std::array<int, 128> &alphabetPositions()
{
    static const std::array<int, 128> positions = [] {
        std::array<int, 128> table;
        table.fill(-1);
        for (int i = 0; i < 64; ++i)
            table[static_cast<unsigned char>(SixBitAlphabet[i])] = i;
        return table;
    }();
    return positions;
}
}

QString DecodeSixBit(const QString &line)
{
    const auto &positions = alphabetPositions();
    QString result;
    result.reserve(line.size() * 3 / 4 + 1);
    quint32 buffer = 0;
    int bitCount = 0;
    for (QChar c : line) {
        const int position = c.unicode() < 128 ? positions[c.unicode()] : -1;
        if (position < 0)
            break;
        buffer = (buffer << 6) | quint32(position);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            result += QChar(ushort((buffer >> bitCount) & 0xFF));
            // Dropping the bits already output keeps the buffer small, so a line of any length
            // fits in 32 bits.
            buffer &= (1u << bitCount) - 1;
        }
    }
    return result;
}

QString EncodeSixBit(const QByteArray &bytes)
{
    QString result;
    result.reserve(bytes.size() * 4 / 3 + 2);
    quint32 buffer = 0;
    int bitCount = 0;
    for (char byte : bytes) {
        buffer = (buffer << 8) | quint32(static_cast<unsigned char>(byte));
        bitCount += 8;
        while (bitCount >= 6) {
            bitCount -= 6;
            result += QLatin1Char(SixBitAlphabet[(buffer >> bitCount) & 0x3F]);
        }
        buffer &= (1u << bitCount) - 1;
    }
    // The byte 65 gives 65 >> 2 = 16, 'Q', and leaves the bits 01; shifted left by 4 they are 16
    // again, so the result is "QQ".
    if (bitCount > 0)
        result += QLatin1Char(SixBitAlphabet[(buffer << (6 - bitCount)) & 0x3F]);
    return result;
}
