/*
 * Holds the one prompt that current() hands out: the installed one, or a console fallback that
 * writes to stderr and answers at once without waiting for input.
 */
#include "UserPrompt.h"

#include <cstdio>

namespace {

class ConsolePrompt final : public UserPrompt {
public:
    void showError(const QString &text) override { print("Error", text); }
    void showWarning(const QString &text) override { print("Warning", text); }
    void showInformation(const QString &text) override { print("Information", text); }
    bool askYesNo(const QString &text) override
    {
        print("Question (answered No)", text);
        return false;
    }
    Answer askCancelRetry(const QString &text) override
    {
        print("Warning (answered Cancel)", text);
        return Answer::Cancel;
    }
    Answer askOkRetry(const QString &text) override
    {
        print("Warning (answered OK)", text);
        return Answer::Ok;
    }

private:
    static void print(const char *kind, const QString &text)
    {
        // The text is passed as an argument, not as the format, so a percent sign in it is printed
        // as it is.
        std::fprintf(stderr, "%s: %s\n", kind, qUtf8Printable(text));
    }
};

ConsolePrompt consolePrompt;
// Only a pointer is kept: a prompt must be replaced by install() before it is destroyed.
UserPrompt *installed = nullptr;

}

UserPrompt &UserPrompt::current()
{
    return installed ? *installed : consolePrompt;
}

void UserPrompt::install(UserPrompt *prompt)
{
    installed = prompt;
}
