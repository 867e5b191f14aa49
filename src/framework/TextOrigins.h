#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Where a shown text came from: the translate() call that gave it, so that a
// control still showing it can be given the same text in another language.
struct TextOrigin {
    QByteArray Context;
    QByteArray Source;
    QByteArray Disambiguation;

    bool operator==(const TextOrigin &) const = default;
    // The text in the interface language now active.
    QString Translated() const;
};

void RememberTextOrigin(const QString &shown, const char *context, const char *source, const char *disambiguation);
// Every translate() call that gave this text, the first one first.
QList<TextOrigin> TextOriginsOf(const QString &shown);
// Of one or more origins, the first one the active language
// has a row for; the first one when it has none.
const TextOrigin &PreferredOrigin(const QList<TextOrigin> &origins);
// The shown text as the active language gives it; the text itself when no
// translate() call gave it. Of several origins, one the language has a row for.
QString InActiveLanguage(const QString &shown);
