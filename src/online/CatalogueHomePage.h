#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// The outside catalogue's home page, opened by its credit link and logo: the
// key CATALOGUE_HOME_PAGE_URL of General.ini's section "Main", a public
// default when it is missing or blank.
QString CatalogueHomePageAddress(const QString &generalIni);

// Only an http or https address with a host opens; anything else opens
// nothing.
std::optional<QUrl> CatalogueHomePageUrl(const QString &address);

// Opens the configured page in the default browser; false when the address
// is not one to open or the browser could not be asked.
bool OpenCatalogueHomePage(const QString &generalIni);
