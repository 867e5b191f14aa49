#include "framework/WebLink.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// A mail client may take further fields of a mail link (an "attach" of a local
// file, copies to other addresses): a link from data keeps only the address,
// the subject and the body.
QUrl MailLinkOfAddressSubjectBody(QUrl url)
{
    QStringList kept;
    for (const QString &field : url.query(QUrl::FullyEncoded).split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const QString name = field.section(QLatin1Char('='), 0, 0).toLower();
        if (name == QLatin1String("subject") || name == QLatin1String("body"))
            kept << field;
    }
    url.setQuery(kept.isEmpty() ? QString() : kept.join(QLatin1Char('&')), QUrl::StrictMode);
    return url;
}

} // namespace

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
        if (!url.isValid())
            return std::nullopt;
        return name == QLatin1String("mailto") ? MailLinkOfAddressSubjectBody(url) : url;
    }
    if (link.startsWith(QLatin1Char('/')) || link.startsWith(QLatin1Char('~')) || link.startsWith(QLatin1Char('.'))
        || link.contains(QLatin1Char('\\')))
        return std::nullopt;
    const QUrl url(QStringLiteral("http://") + link, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty() ? std::optional(url) : std::nullopt;
}
