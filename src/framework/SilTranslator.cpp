/*
 * Parses a translation file into one table per language and answers Qt's text look-ups from the
 * table of the active language, with FQtBase as the fallback for everything but message texts.
 * Loading fills tables of its own and swaps them in only after the last line has parsed, so a
 * failed load leaves the earlier texts in use. Loading and switching both end in reinstall(),
 * which works from the tables, the active language and FInstalled, so these must be set before it
 * is called.
 */
#include "SilTranslator.h"
#include "TextOrigins.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

namespace {

const QString MessageContext = QStringLiteral("IDS_RES");

// Undoes the escapes \\ \n \r \t \= ; false on any other backslash.
bool unescape(QStringView text, QString *out)
{
    out->clear();
    out->reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\\')) {
            out->append(c);
            continue;
        }
        // Steps onto the escaped character, which the loop's own increment then passes. A
        // backslash at the very end has nothing to escape and makes the text invalid.
        if (++i == text.size())
            return false;
        switch (text[i].unicode()) {
        case '\\': out->append(QLatin1Char('\\')); break;
        case 'n': out->append(QLatin1Char('\n')); break;
        case 'r': out->append(QLatin1Char('\r')); break;
        case 't': out->append(QLatin1Char('\t')); break;
        case '=': out->append(QLatin1Char('=')); break;
        default: return false;
        }
    }
    return true;
}

// The position of the first '=' that no backslash escapes, or -1.
qsizetype separatorOf(QStringView line)
{
    // The character after a backslash is skipped whatever it is: in a\=b=c the '=' at 2 is passed
    // over and 4 is returned, while in \\= the second backslash is used up and the '=' at 2
    // separates.
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == QLatin1Char('\\'))
            ++i;
        else if (line[i] == QLatin1Char('='))
            return i;
    }
    return -1;
}

QString lineError(int line, const QString &reason)
{
    return QStringLiteral("line %1: %2").arg(line).arg(reason);
}

}

SilTranslator::SilTranslator(QObject *parent) : QTranslator(parent) {}

SilTranslator::~SilTranslator()
{
    // Done here because the tables are destroyed before the base class destructor runs.
    uninstall();
}

bool SilTranslator::loadFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    if (!loadData(file.readAll(), error))
        return false;
    // Set only after loadData(), which clears the name on success.
    FFileName = path;
    return true;
}

bool SilTranslator::loadData(const QByteArray &bytes, QString *error)
{
    static const QRegularExpression header(QStringLiteral("^\\[\\s*(\\d+)(\\s+[^\\]]*)?\\]\\s*$"));
    static const QRegularExpression messageKey(QStringLiteral("^IDS_RES_\\d+$"));
    static const QRegularExpression formKey(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*\\|."));

    QStringDecoder decoder(QStringDecoder::Utf8);
    // The bytes are converted when the result becomes a QString, so hasError() can be asked only
    // after this assignment.
    const QString text = decoder(bytes);
    if (decoder.hasError()) {
        *error = QStringLiteral("the file is not UTF-8 text");
        return false;
    }

    QHash<int, TextTable> languages;
    TextTable *current = nullptr;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QStringView line(lines[i]);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QStringView trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        const int number = i + 1;
        if (trimmed.startsWith(QLatin1Char('['))) {
            const QRegularExpressionMatch match = header.match(trimmed.toString());
            // A header that does not match and a number too large for int both give 0, which the
            // range check rejects. "[3 Name]" gives 3; the name is not used.
            const int language = match.hasMatch() ? match.captured(1).toInt() : 0;
            if (language < EnglishLanguage || language > LanguageCount) {
                *error = lineError(number, QStringLiteral("a language header needs a number from 1 to %1")
                                               .arg(LanguageCount));
                return false;
            }
            // Only this line adds to the hash, and it renews the pointer each time, so no pointer
            // from before an insertion stays in use. A repeated header continues the table already
            // begun.
            current = &languages[language];
            continue;
        }
        if (!current) {
            *error = lineError(number, QStringLiteral("text before the first language header"));
            return false;
        }
        // The untrimmed line is split, so blanks around '=' and at the end of the line belong to
        // the key or the text.
        const qsizetype separator = separatorOf(line);
        QString key, value;
        if (separator < 0 || !unescape(line.left(separator), &key) || !unescape(line.mid(separator + 1), &value)) {
            *error = lineError(number, QStringLiteral("expected key=text with only \\\\ \\n \\r \\t \\= escapes"));
            return false;
        }
        if (!messageKey.match(key).hasMatch() && !formKey.match(key).hasMatch()) {
            *error = lineError(number, QStringLiteral("the key is neither IDS_RES_<number> nor <Context>|<English text>"));
            return false;
        }
        // A key repeated within a language replaces the earlier text.
        current->insert(key, value);
    }

    // The translator is off the application while its tables are exchanged; reinstall() then
    // decides anew whether it goes back.
    uninstall();
    FLanguages = languages;
    FFileName.clear();
    reinstall();
    return true;
}

void SilTranslator::setActiveLanguage(int language)
{
    if (language < EnglishLanguage || language > LanguageCount)
        return;
    FActiveLanguage = language;
    // Both the number and Qt's own texts must be switched before reinstall(), since the change
    // event it may send can make windows ask for their texts at once.
    FQtBase.SetLanguage(language);
    reinstall();
}

void SilTranslator::reinstall()
{
    QCoreApplication *application = QCoreApplication::instance();
    // Installed with any file, English too: the look-ups trace every shown
    // text to its English for the next switch.
    if (!application || (FLanguages.isEmpty() && isEmpty())) {
        uninstall();
    } else if (FInstalled) {
        // Taking it out and in again would tell every window twice.
        QEvent change(QEvent::LanguageChange);
        // The event is handled before sendEvent() returns, so a local object is enough. No
        // reinstallation is needed, because translate() reads FActiveLanguage at every look-up.
        QCoreApplication::sendEvent(application, &change);
    } else {
        FInstalled = QCoreApplication::installTranslator(this);
    }
}

void SilTranslator::uninstall()
{
    if (FInstalled && QCoreApplication::instance())
        QCoreApplication::removeTranslator(this);
    FInstalled = false;
}

int SilTranslator::textCount(int language) const
{
    return FLanguages.value(language).size();
}

QString SilTranslator::messageText(int language, const QString &key) const
{
    return FLanguages.value(language).value(key);
}

QString SilTranslator::translate(const char *context, const char *sourceText, const char *disambiguation,
                                 int n) const
{
    // What a control shows must be traceable to its English for a live switch.
    const auto remembered = [&](const QString &text) {
        // A look-up without a result is recorded with the English source as its shown text, but
        // the empty answer itself is returned unchanged.
        RememberTextOrigin(text.isEmpty() && sourceText ? QString::fromUtf8(sourceText) : text, context, sourceText,
                           disambiguation);
        return text;
    };
    const auto table = FLanguages.constFind(FActiveLanguage);
    if (!context)
        return {};
    const QString contextName = QString::fromUtf8(context);
    // Message texts are found by the disambiguation alone, so the source text may be null here.
    // FQtBase is not asked for them.
    if (contextName == MessageContext)
        return remembered(disambiguation && table != FLanguages.constEnd()
                              ? table->value(QString::fromUtf8(disambiguation))
                              : QString());
    if (!sourceText)
        return {};
    // Builds the key in the form the file uses, <Context>|<English text>. An entry with an empty
    // text counts as missing and goes on to FQtBase.
    const QString own = table == FLanguages.constEnd()
                            ? QString()
                            : table->value(contextName + QLatin1Char('|') + QString::fromUtf8(sourceText));
    return remembered(own.isEmpty() ? FQtBase.Translate(context, sourceText, disambiguation, n) : own);
}

bool SilTranslator::isEmpty() const
{
    return FLanguages.value(FActiveLanguage).isEmpty() && !FQtBase.IsLoaded();
}
