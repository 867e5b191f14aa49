/*
 * Builds web service addresses from the configured base, which is normalised and checked again on
 * each call, so a changed setting takes effect at once.
 */
#include "WebServiceAddress.h"

#include "TarnSettings.h"
#include "TarnTypes.h"

#include <QHostAddress>
#include <QUrl>

namespace {

// A host name that is not a numeric address gives a null QHostAddress, which is not loopback; no
// name is looked up.
bool isLoopbackHost(const QString &host)
{
    return host.compare(u"localhost", Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback();
}

QString trimmedBase(const QString &text)
{
    QString base = text.trimmed();
    while (base.endsWith(u'/'))
        base.chop(1);
    return base;
}

}

bool IsAcceptedWebServiceBase(const QString &text)
{
    const QUrl url(trimmedBase(text), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && url.path().isEmpty() && !url.hasQuery()
           && !url.hasFragment() && url.userInfo().isEmpty()
           && (scheme == u"https" || (scheme == u"http" && isLoopbackHost(url.host())));
}

QString WebServiceUrl(const QString &pathAndQuery)
{
    const QString base = trimmedBase(Settings.WebServiceBaseUrl);
    if (!IsAcceptedWebServiceBase(base))
        throw EError(QStringLiteral("The web service address \"%1\" is not an https address.").arg(base));
    return base + pathAndQuery;
}
