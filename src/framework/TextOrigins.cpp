#include "TextOrigins.h"

#include <QCoreApplication>
#include <QHash>
#include <QMutex>

namespace {

QMutex OriginsLock;

QHash<QString, QList<TextOrigin>> &Origins()
{
    static QHash<QString, QList<TextOrigin>> origins;
    return origins;
}

}

QString TextOrigin::Translated() const
{
    return QCoreApplication::translate(Context.constData(), Source.constData(),
                                       Disambiguation.isNull() ? nullptr : Disambiguation.constData());
}

void RememberTextOrigin(const QString &shown, const char *context, const char *source, const char *disambiguation)
{
    if (shown.isEmpty() || !context || !source)
        return;
    TextOrigin origin{QByteArray(context), QByteArray(source),
                      disambiguation ? QByteArray(disambiguation) : QByteArray()};
    const QMutexLocker lock(&OriginsLock);
    QList<TextOrigin> &known = Origins()[shown];
    if (!known.contains(origin))
        known << origin;
}

QList<TextOrigin> TextOriginsOf(const QString &shown)
{
    const QMutexLocker lock(&OriginsLock);
    return Origins().value(shown);
}

QString InActiveLanguage(const QString &shown)
{
    const QList<TextOrigin> origins = TextOriginsOf(shown);
    if (origins.isEmpty())
        return shown;
    for (const TextOrigin &origin : origins)
        if (const QString text = origin.Translated(); text != QString::fromUtf8(origin.Source))
            return text;
    return origins.first().Translated();
}
