#pragma once

#include <QString>

// The catalogue's data language for an interface language (1 English ... 15 Bulgarian);
// languages without a code of their own, and any other value, give "en".
QString GetApiLanguageCode(int interfaceLanguage);

inline constexpr int CatalogCodePrefixCount = 49;

// The prefix with which the catalogue's code list names catalogue index (1-49); empty
// outside that range.
QString CatalogCodePrefix(int index);

// The value that codes holds for the catalogue of index: the text after the first
// "<prefix>:" up to the next "," or the end, trimmed; empty when there is none.
QString GetCatalogCodeValue(int index, const QString &codes);
