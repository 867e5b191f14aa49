#include "QtBaseTranslator.h"

#include <QLibraryInfo>

#include <iterator>

namespace {

// In the order of the language numbers. Croatian, Serbian and Arabic are not
// offered and stay English throughout; Qt ships Portuguese only as Brazilian
// Portuguese, which reads right for its few dialog words.
const char *const LocaleNames[] = {"",   "sl", "es", "pt_BR", "fr", "", "", "it",
                                   "pl", "de", "", "zh_TW", "nl", "ru", "bg"};

}

QString QtBaseTranslator::LocaleName(int language)
{
    if (language < 1 || language > int(std::size(LocaleNames)))
        return {};
    return QString::fromLatin1(LocaleNames[language - 1]);
}

bool QtBaseTranslator::SetLanguage(int language)
{
    FTranslator.reset();
    const QString locale = LocaleName(language);
    if (locale.isEmpty())
        return false;
    auto catalogue = std::make_unique<QTranslator>();
    if (!catalogue->load(QStringLiteral("qtbase_") + locale, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    FTranslator = std::move(catalogue);
    return true;
}
