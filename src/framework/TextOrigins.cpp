/*
 * Keeps a process-wide table from shown text to the translate() arguments that gave it, filled by
 * RememberTextOrigin. InActiveLanguage looks a text up there, picks one origin and translates it
 * again.
 */
#include "TextOrigins.h"

#include <QCoreApplication>
#include <QHash>
#include <QMutex>

namespace {

QMutex OriginsLock;

// Callers hold OriginsLock for as long as they use the returned reference.
QHash<QString, QList<TextOrigin>> &Origins()
{
    static QHash<QString, QList<TextOrigin>> origins;
    return origins;
}

}

QString TextOrigin::Translated() const
{
    // A null disambiguation is passed on as nullptr, which keeps it distinct from an empty one.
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
    // Returns a copy, so translating happens outside the lock.
    return Origins().value(shown);
}

// The list must not be empty, and it must outlive the returned reference.
const TextOrigin &PreferredOrigin(const QList<TextOrigin> &origins)
{
    for (const TextOrigin &origin : origins)
        if (origin.Translated() != QString::fromUtf8(origin.Source))
            return origin;
    return origins.first();
}

QString InActiveLanguage(const QString &shown)
{
    const QList<TextOrigin> origins = TextOriginsOf(shown);
    return origins.isEmpty() ? shown : PreferredOrigin(origins).Translated();
}
