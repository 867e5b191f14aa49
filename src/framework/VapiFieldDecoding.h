#pragma once

#include <QString>

// Decoding of the web API's field texts: Base64 of text with \uXXXX escapes.

// Standard Base64 (RFC 4648) to one character per decoded byte (codes 0-255).
QString DecodeBase64Text(const QString &base64);

// Bytes that form UTF-8 are read as UTF-8, escapes are resolved (the "\u00a0" escape is
// deleted), then "\/" becomes "/", the typographic quotes U+201C, U+201E, U+00BB and
// U+00AB a straight double quote, the pairs "\t" and "\\" are deleted; a text that starts
// with "'" (or "~") has every such character turned into a straight double quote.
// Trimmed. An escape with four characters that are not hexadecimal raises EError.
QString DecodeJsonText(const QString &text);
