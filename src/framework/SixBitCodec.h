#pragma once

#include <QByteArray>
#include <QString>

// The program's own 6-bit text encoding of the Resource data files: each character of
// the alphabet stands for its position (0-63).
inline constexpr char SixBitAlphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Decodes one line: one output character (code 0-255) per full 8 bits, most significant
// bits first; leftover bits are dropped and decoding stops at the first character
// outside the alphabet.
QString DecodeSixBit(const QString &line);

// The inverse over 8-bit units: 6-bit groups from the most significant bits on, the last
// group filled with zero bits on the right, no filler characters.
QString EncodeSixBit(const QByteArray &bytes);
