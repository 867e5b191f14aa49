/*
 * Keeps the message-box texts in English in one table indexed by TMsgDlgText and translates them
 * on request. The table holds the raw literals, merely marked for Qt's translation tools, so a
 * language change takes effect at the next Text call without rebuilding anything.
 */
#include "DataModuleVorelSiLangStrings.h"

#include <QCoreApplication>
#include <iterator>

namespace {

// Each position is the enum value, so an entry must be added at the same place in both. The
// context in the macros must equal Context, or the lookup misses it.
const char *const EnglishTexts[] = {
    QT_TRANSLATE_NOOP("TDMVorelSiLangStrings", "Warning"),
    QT_TRANSLATE_NOOP("TDMVorelSiLangStrings", "Error"),
    QT_TRANSLATE_NOOP("TDMVorelSiLangStrings", "Information"),
    QT_TRANSLATE_NOOP("TDMVorelSiLangStrings", "Confirm"),
    QT_TRANSLATE_NOOP("TDMVorelSiLangStrings", "&Yes"),
    QT_TRANSLATE_NOOP("TDMVorelSiLangStrings", "&No"),
    QT_TRANSLATE_NOOP("TDMVorelSiLangStrings", "OK"),
    QT_TRANSLATE_NOOP("TDMVorelSiLangStrings", "Cancel"),
    QT_TRANSLATE_NOOP("TDMVorelSiLangStrings", "&Abort"),
    QT_TRANSLATE_NOOP("TDMVorelSiLangStrings", "&Retry"),
    QT_TRANSLATE_NOOP("TDMVorelSiLangStrings", "&Ignore"),
    QT_TRANSLATE_NOOP("TDMVorelSiLangStrings", "&All"),
    QT_TRANSLATE_NOOP("TDMVorelSiLangStrings", "N&o to All"),
    QT_TRANSLATE_NOOP("TDMVorelSiLangStrings", "Yes to &All"),
    QT_TRANSLATE_NOOP("TDMVorelSiLangStrings", "&Help"),
};
// Catches a differing count, but not two entries in the wrong order.
static_assert(std::size(EnglishTexts) == TDMVorelSiLangStrings::mdtHelp + 1);

}

const char *TDMVorelSiLangStrings::English(TMsgDlgText text)
{
    return EnglishTexts[text];
}

QString TDMVorelSiLangStrings::Text(TMsgDlgText text)
{
    // Without a matching translation Qt returns the English text.
    return QCoreApplication::translate(Context, EnglishTexts[text]);
}

QList<TDMVorelSiLangStrings::TMsgDlgText> TDMVorelSiLangStrings::AllTexts()
{
    QList<TMsgDlgText> texts;
    for (int i = mdtWarning; i <= mdtHelp; ++i)
        texts.append(TMsgDlgText(i));
    return texts;
}
