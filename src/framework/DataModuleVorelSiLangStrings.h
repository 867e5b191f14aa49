#pragma once

#include <QList>
#include <QString>

// The captions and buttons of the program's message boxes, translated through
// the active language (context "TDMVorelSiLangStrings"). The message texts
// themselves are ResString's.
class TDMVorelSiLangStrings {
public:
    enum TMsgDlgText {
        mdtWarning,
        mdtError,
        mdtInformation,
        mdtConfirm,
        mdtYes,
        mdtNo,
        mdtOK,
        mdtCancel,
        mdtAbort,
        mdtRetry,
        mdtIgnore,
        mdtAll,
        mdtNoToAll,
        mdtYesToAll,
        mdtHelp,
    };

    static constexpr const char *Context = "TDMVorelSiLangStrings";

    // The built-in English text ("&" marks the button's shortcut letter).
    static const char *English(TMsgDlgText text);
    // The text in the active language, read at call time.
    static QString Text(TMsgDlgText text);
    static QList<TMsgDlgText> AllTexts();
};
