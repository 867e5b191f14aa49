#pragma once

#include "framework/UserPrompt.h"

#include <QStringList>

// Records what the code under test tells the user; questions get a set answer.
class RecordingPrompt final : public UserPrompt {
public:
    QStringList messages;
    bool answerYes = false;

    void showError(const QString &text) override { messages << text; }
    void showWarning(const QString &text) override { messages << text; }
    void showInformation(const QString &text) override { messages << text; }
    bool askYesNo(const QString &text) override
    {
        messages << text;
        return answerYes;
    }
    Answer askCancelRetry(const QString &text) override
    {
        messages << text;
        return Answer::Cancel;
    }
};

// Installs a recording prompt for the lifetime of the object.
class RecordingPromptScope {
public:
    RecordingPromptScope() { UserPrompt::install(&prompt); }
    ~RecordingPromptScope() { UserPrompt::install(nullptr); }
    RecordingPrompt prompt;
};
