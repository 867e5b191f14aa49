#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// How a text file on disk is encoded: files we create are UTF-8 without BOM;
// files from elsewhere may carry a BOM or be Windows-1252.
enum class TextEncoding { Utf8, Utf8WithBom, Windows1252 };

struct DecodedText {
    QString text;
    TextEncoding encoding = TextEncoding::Utf8;
};

// UTF-8 (a BOM is skipped and remembered) when the bytes are valid UTF-8,
// else Windows-1252. Every byte sequence decodes, and encoding the result
// again with the detected encoding gives the same bytes.
DecodedText DecodeText(const QByteArray &bytes);

// Nothing when the text holds a character the encoding cannot represent.
std::optional<QByteArray> EncodeText(const QString &text, TextEncoding encoding);
