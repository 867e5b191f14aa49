#include "framework/WebLink.h"

#include <QRegularExpression>

std::optional<QUrl> WebLinkUrl(const QString &text)
{
    const QString link = text.trimmed();
    if (link.isEmpty())
        return std::nullopt;
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):"));
    const QRegularExpressionMatch match = scheme.match(link);
    if (match.hasMatch()) {
        const QString name = match.captured(1).toLower();
        if (name != QLatin1String("http") && name != QLatin1String("https") && name != QLatin1String("mailto"))
            return std::nullopt;
        const QUrl url(link, QUrl::StrictMode);
        return url.isValid() ? std::optional(url) : std::nullopt;
    }
    if (link.startsWith(QLatin1Char('/')) || link.startsWith(QLatin1Char('~')) || link.startsWith(QLatin1Char('.'))
        || link.contains(QLatin1Char('\\')))
        return std::nullopt;
    const QUrl url(QStringLiteral("http://") + link, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty() ? std::optional(url) : std::nullopt;
}
