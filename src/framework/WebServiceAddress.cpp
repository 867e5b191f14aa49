#include "WebServiceAddress.h"

#include "TarnSettings.h"
#include "TarnTypes.h"

#include <QHostAddress>
#include <QUrl>

namespace {

bool isLoopbackHost(const QString &host)
{
    return host.compare(u"localhost", Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback();
}

}

QString WebServiceUrl(const QString &pathAndQuery)
{
    QString base = Settings.WebServiceBaseUrl.trimmed();
    while (base.endsWith(u'/'))
        base.chop(1);
    const QUrl url(base);
    const QString scheme = url.scheme().toLower();
    const bool allowed = url.isValid() && !url.host().isEmpty()
                         && (scheme == u"https" || (scheme == u"http" && isLoopbackHost(url.host())));
    if (!allowed)
        throw EError(QStringLiteral("The web service address \"%1\" is not an https address.").arg(base));
    return base + pathAndQuery;
}
