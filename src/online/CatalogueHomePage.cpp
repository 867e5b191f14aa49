/*
 * Reads the home page address from an ini file, checks that it is a web address and hands it to
 * the desktop's browser.
 */
#include "online/CatalogueHomePage.h"

#include "framework/IniFile.h"

#include <QDesktopServices>

QString CatalogueHomePageAddress(const QString &generalIni)
{
    static const QString fallback = QStringLiteral("https://colnect.com");
    if (generalIni.isEmpty())
        return fallback;
    const QString address =
        IniFile(generalIni).ReadString(QStringLiteral("Main"), QStringLiteral("CATALOGUE_HOME_PAGE_URL"), QString()).trimmed();
    // ReadString's result is trimmed first, so a key holding only blanks also gets the fallback.
    return address.isEmpty() ? fallback : address;
}

std::optional<QUrl> CatalogueHomePageUrl(const QString &address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return std::nullopt;
    return url;
}

bool OpenCatalogueHomePage(const QString &generalIni)
{
    const std::optional<QUrl> url = CatalogueHomePageUrl(CatalogueHomePageAddress(generalIni));
    return url && QDesktopServices::openUrl(*url);
}
