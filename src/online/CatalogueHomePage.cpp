#include "online/CatalogueHomePage.h"

#include <QDesktopServices>

std::optional<QUrl> CatalogueHomePageUrl(const QString &address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return std::nullopt;
    return url;
}

bool OpenCatalogueHomePage(const QString &address)
{
    const std::optional<QUrl> url = CatalogueHomePageUrl(address);
    return url && QDesktopServices::openUrl(*url);
}
