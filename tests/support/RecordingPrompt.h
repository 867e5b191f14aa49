#pragma once

#include "framework/UserPrompt.h"

#include <QStringList>

#include <functional>

// Installs itself as the user prompt for its lifetime and keeps every text
// shown, each prefixed by its kind ("error: ..."); questions get set answers.
class RecordingPrompt final : public UserPrompt {
public:
    RecordingPrompt() { UserPrompt::install(this); }
    ~RecordingPrompt() override { UserPrompt::install(nullptr); }

    void showError(const QString &text) override { shown << QStringLiteral("error: ") + text; }
    void showWarning(const QString &text) override { shown << QStringLiteral("warning: ") + text; }
    void showInformation(const QString &text) override { shown << QStringLiteral("information: ") + text; }
    bool askYesNo(const QString &text) override
    {
        shown << QStringLiteral("yesno: ") + text;
        if (beforeAnswer)
            beforeAnswer();
        return yesNoAnswer;
    }
    Answer askCancelRetry(const QString &text) override
    {
        shown << QStringLiteral("cancelretry: ") + text;
        if (beforeAnswer)
            beforeAnswer();
        return cancelRetryAnswer;
    }
    Answer askOkRetry(const QString &text) override
    {
        shown << QStringLiteral("okretry: ") + text;
        if (beforeAnswer)
            beforeAnswer();
        return okRetryAnswer;
    }

    QStringList shown;
    bool yesNoAnswer = false;
    Answer cancelRetryAnswer = Answer::Cancel;
    Answer okRetryAnswer = Answer::Ok;
    // Runs before a question is answered, e.g. to change the next answer or
    // to bring a fake server back.
    std::function<void()> beforeAnswer;
};
