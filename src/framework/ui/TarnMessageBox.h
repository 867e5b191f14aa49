#pragma once

#include "framework/UserPrompt.h"

#include <QList>
#include <QMessageBox>

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation };

enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp };

// The program's message box: caption and buttons come in the active language
// and follow a language switch while the box is open.
class TTarnMessageBox : public QMessageBox {
    Q_OBJECT
public:
    // The first button is the default one. Escape answers Cancel, else No,
    // else the only button.
    TTarnMessageBox(TMsgDlgType type, const QString &text, const QList<TMsgDlgBtn> &buttons,
                    QWidget *parent = nullptr);

    QPushButton *Button(TMsgDlgBtn button) const;
    // The button that closed the box; mbCancel when none did.
    TMsgDlgBtn Answer() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void Retranslate();

    TMsgDlgType FType;
    QList<QPair<TMsgDlgBtn, QPushButton *>> FButtons;
};

// Shows a message box modally over the active window and returns the answer.
TMsgDlgBtn MessageDlg(const QString &text, TMsgDlgType type, const QList<TMsgDlgBtn> &buttons,
                      QWidget *parent = nullptr);

// The user prompt of the running program: logic code's errors, warnings and
// questions as message boxes.
class TMessageBoxPrompt final : public UserPrompt {
public:
    void showError(const QString &text) override;
    void showWarning(const QString &text) override;
    void showInformation(const QString &text) override;
    bool askYesNo(const QString &text) override;
    Answer askCancelRetry(const QString &text) override;
    Answer askOkRetry(const QString &text) override;
};
