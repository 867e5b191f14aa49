#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// The outside catalogue's home page from its configured address: only an
// http or https address with a host opens; anything else opens nothing.
std::optional<QUrl> CatalogueHomePageUrl(const QString &address);

// Opens that page in the default browser; false when the address is not
// one to open or the browser could not be asked.
bool OpenCatalogueHomePage(const QString &address);
