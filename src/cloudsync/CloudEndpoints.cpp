/*
 * Reads the cloud service's addresses and application key from an ini file, replacing a built-in
 * default only when the stored value is acceptable.
 */
#include "cloudsync/CloudEndpoints.h"

#include "framework/IniFile.h"

#include <QHostAddress>
#include <QUrl>

bool IsAcceptedCloudUrl(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    // A host that is not a numeric address gives a null QHostAddress, which is not loopback, so
    // plain http to a named host other than localhost is refused.
    return url.scheme() == QLatin1String("http")
           && (url.host() == QLatin1String("localhost") || QHostAddress(url.host()).isLoopback());
}

CloudEndpoints ReadCloudEndpoints(const IniFile &ini)
{
    CloudEndpoints endpoints;
    const QString section = QStringLiteral("Main");
    // The value is both the default passed to the reader and the target, so a rejected text leaves
    // it unchanged.
    const auto read = [&](const char *key, QString &value) {
        const QString text = ini.ReadString(section, QLatin1String(key), value).trimmed();
        if (IsAcceptedCloudUrl(text))
            value = text;
    };
    read("SYNCHRO_CLOUD_RPC_URL", endpoints.RpcUrl);
    read("SYNCHRO_CLOUD_CONTENT_URL", endpoints.ContentUrl);
    read("SYNCHRO_CLOUD_AUTHORIZE_URL", endpoints.AuthorizeUrl);
    read("SYNCHRO_CLOUD_TOKEN_URL", endpoints.TokenUrl);
    const QString key = ini.ReadString(section, QStringLiteral("SYNCHRO_CLOUD_APP_KEY"), QString()).trimmed();
    if (!key.isEmpty())
        endpoints.AppKey = key;
    return endpoints;
}
