#pragma once

#include <QString>

// A tooltip that shows text from outside (keyword and country names, typed
// filters, file names) exactly as it is: Qt renders a tooltip that looks like
// markup as rich text, so such a text is escaped and wrapped; any other text is
// kept as it is.
QString PlainHint(const QString &text);
