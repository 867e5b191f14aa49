#pragma once

#include <QString>

// Percent-encodes one value of a query string: only what would change the
// query's structure or cannot stand in a URL ("&", "=", "#", "%", "+",
// blanks, control characters and non-ASCII, the latter as UTF-8 bytes).
// Everything else, commas included, passes unchanged, so a plain value keeps
// its text and an account name "a&p6=x" stays one value.
QString EncodeQueryValue(const QString &value);
