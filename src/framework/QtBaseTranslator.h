#pragma once

#include <QString>
#include <QTranslator>

#include <memory>

// Qt's own texts (file, print and colour dialogs, standard buttons) in the
// interface language, from the qtbase catalogue Qt ships for it. Languages
// Qt has no catalogue for leave those texts English. Not installed itself:
// the program's translator asks it for what its own file has no row for, so
// a language switch re-texts the windows once.
class QtBaseTranslator {
public:
    // The catalogue's locale suffix for a language number 1 to 15 ("fr",
    // "zh_TW"); empty for English, the languages not offered and numbers out
    // of range.
    static QString LocaleName(int language);
    // Loads the catalogue of the language in place of the previous one;
    // false when Qt ships none for it.
    bool SetLanguage(int language);
    bool IsLoaded() const { return FTranslator != nullptr; }
    QString Translate(const char *context, const char *sourceText, const char *disambiguation, int n) const
    {
        return FTranslator ? FTranslator->translate(context, sourceText, disambiguation, n) : QString();
    }

private:
    std::unique_ptr<QTranslator> FTranslator;
};
