#pragma once

#include <QString>

// The \uXXXX escapes of the cloud change files and the web-API field texts.

// Empty when the trimmed text is empty; otherwise every UTF-16 unit of the text (except
// code 0, which is dropped) as "\u" and four upper-case hexadecimal digits.
QString EncodeUnicodeEscapes(const QString &text);

// Every "\u" + four hexadecimal digits becomes its character, except the escape spelled
// "\u00a0", which is deleted. Code 0, raw or escaped, is dropped. A "\u" with fewer than four characters after it at the end
// of the text stays as it is. Four characters that are not hexadecimal raise EError.
QString ResolveUnicodeEscapes(const QString &text);

// ResolveUnicodeEscapes, then trimmed.
QString DecodeUnicodeEscapes(const QString &text);
