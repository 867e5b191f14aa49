#pragma once

#include "QtBaseTranslator.h"

#include <QHash>
#include <QString>
#include <QTranslator>

// The program's translator: all interface languages of one `.sil` file
// (format in resources/translations/README.md), one of them active.
// Message texts are answered by context "IDS_RES" and the key "IDS_RES_<n>"
// given as disambiguation; every other text by its context (a form's class
// name) and its English text. Language 1 is the built-in English.
class SilTranslator : public QTranslator {
    Q_OBJECT
public:
    static constexpr int EnglishLanguage = 1;
    static constexpr int LanguageCount = 15;

    explicit SilTranslator(QObject *parent = nullptr);
    ~SilTranslator() override;

    // Reads every language of a file. On any fault nothing of the file is
    // kept and `error` tells the line and the reason.
    bool loadFile(const QString &path, QString *error);
    // The same for the file's bytes (tests, and the file reader above).
    bool loadData(const QByteArray &bytes, QString *error);

    // The file the texts came from; empty while only English is known.
    QString fileName() const { return FFileName; }
    int activeLanguage() const { return FActiveLanguage; }
    // Makes a language (1 to 15) active, with Qt's own texts in it where Qt
    // ships them, and lets every open window re-translate: the translators are
    // taken off the application and put back, which sends
    // QEvent::LanguageChange. Other numbers are ignored.
    void setActiveLanguage(int language);
    // How many texts the file holds for a language.
    int textCount(int language) const;
    // A message text ("IDS_RES_<n>") of any language; empty when missing.
    QString messageText(int language, const QString &key) const;

    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override;

private:
    using TextTable = QHash<QString, QString>;
    void reinstall();
    void uninstall();

    QHash<int, TextTable> FLanguages;
    QtBaseTranslator FQtBase;
    QString FFileName;
    int FActiveLanguage = EnglishLanguage;
    bool FInstalled = false;
};
