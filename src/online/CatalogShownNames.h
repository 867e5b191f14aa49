#pragma once

#include <QString>

// The shown name of catalogue number 1-49 of the catalogue codes (the
// prefixes of GetCatalogCodeValue); empty outside that range.
QString CatalogShownName(int index);
