#pragma once

#include <QString>

// How logic code (no widgets) talks to the user: an error box, a warning, a
// Yes/No question, a Cancel/Retry or OK/Retry offer. The widget layer installs a
// message-box implementation at start; tests install a recording one. Without
// one installed, errors go to stderr and questions take their safe answer.
// Every text is plain text (some come from the web service): an
// implementation shows it as it is, never as rich text.
class UserPrompt {
public:
    enum class Answer { Yes, No, Ok, Cancel, Retry };

    virtual ~UserPrompt() = default;
    virtual void showError(const QString &text) = 0;
    virtual void showWarning(const QString &text) = 0;
    virtual void showInformation(const QString &text) = 0;
    virtual bool askYesNo(const QString &text) = 0;
    // Returns Retry or Cancel.
    virtual Answer askCancelRetry(const QString &text) = 0;
    // Returns Retry or Ok.
    virtual Answer askOkRetry(const QString &text) = 0;

    // The installed prompt; never null.
    static UserPrompt &current();
    // Installs a prompt (not owned); nullptr restores the default.
    static void install(UserPrompt *prompt);
};
