#pragma once

#include <QString>
#include <QVariant>

class TFDConnection;

// A country's English name (marketplace searches outside English), empty
// for an unknown ID.
QString CountryEnglishName(TFDConnection &connection, const QVariant &countryId);
