/*
 * Builds message boxes whose caption and button texts come from the program's own string table
 * instead of Qt's. The constructor adds the buttons without text and records each with its kind in
 * FButtons; Retranslate fills in the texts, then and at every language change. Answer looks the
 * clicked button up in the same list. MessageDlg wraps this into one blocking call, and
 * TMessageBoxPrompt maps its questions and notices onto MessageDlg.
 */
#include "TarnMessageBox.h"

#include "framework/DataModuleVorelSiLangStrings.h"

#include <QApplication>
#include <QEvent>
#include <QPushButton>

namespace {

using Strings = TDMVorelSiLangStrings;

Strings::TMsgDlgText captionOf(TMsgDlgType type)
{
    switch (type) {
    case TMsgDlgType::mtWarning: return Strings::mdtWarning;
    case TMsgDlgType::mtError: return Strings::mdtError;
    case TMsgDlgType::mtInformation: return Strings::mdtInformation;
    case TMsgDlgType::mtConfirmation: break;
    }
    return Strings::mdtConfirm;
}

QMessageBox::Icon iconOf(TMsgDlgType type)
{
    switch (type) {
    case TMsgDlgType::mtWarning: return QMessageBox::Warning;
    case TMsgDlgType::mtError: return QMessageBox::Critical;
    case TMsgDlgType::mtInformation: return QMessageBox::Information;
    case TMsgDlgType::mtConfirmation: break;
    }
    return QMessageBox::Question;
}

Strings::TMsgDlgText textOf(TMsgDlgBtn button)
{
    // Indexed by the value of TMsgDlgBtn, so the order must follow that enum: mbRetry is 5 and
    // finds the sixth entry, mdtRetry. A new button needs its text at the same place.
    static const Strings::TMsgDlgText texts[] = {
        Strings::mdtYes,   Strings::mdtNo,     Strings::mdtOK,  Strings::mdtCancel,  Strings::mdtAbort, Strings::mdtRetry,
        Strings::mdtIgnore, Strings::mdtAll,   Strings::mdtNoToAll, Strings::mdtYesToAll, Strings::mdtHelp,
    };
    return texts[button];
}

// The role guides how Qt arranges the buttons on each platform; Answer() goes by the button kind
// and does not depend on it.
QMessageBox::ButtonRole roleOf(TMsgDlgBtn button)
{
    switch (button) {
    case mbYes:
    case mbYesToAll:
    case mbAll: return QMessageBox::YesRole;
    case mbNo:
    case mbNoToAll: return QMessageBox::NoRole;
    case mbCancel:
    case mbAbort: return QMessageBox::RejectRole;
    case mbHelp: return QMessageBox::HelpRole;
    case mbOK:
    case mbRetry:
    case mbIgnore: break;
    }
    return QMessageBox::AcceptRole;
}

}

TTarnMessageBox::TTarnMessageBox(TMsgDlgType type, const QString &text, const QList<TMsgDlgBtn> &buttons,
                                 QWidget *parent)
    : QMessageBox(parent), FType(type)
{
    setIcon(iconOf(type));
    // Message texts can come from files and the web: never rich text.
    setTextFormat(Qt::PlainText);
    setText(text);
    // An empty list becomes a single OK, so FButtons is never empty and first() below is valid.
    for (TMsgDlgBtn button : buttons.isEmpty() ? QList<TMsgDlgBtn>{mbOK} : buttons)
        FButtons.append({button, addButton(QString(), roleOf(button))});
    setDefaultButton(FButtons.first().second);
    // Cancel is preferred to No: Yes and No give No, Cancel and Retry give Cancel. For OK and
    // Retry nothing is set here, and Qt's own detection decides.
    for (TMsgDlgBtn escape : {mbCancel, mbNo})
        if (QPushButton *button = Button(escape)) {
            setEscapeButton(button);
            break;
        }
    if (FButtons.size() == 1)
        setEscapeButton(FButtons.first().second);
    Retranslate();
}

QPushButton *TTarnMessageBox::Button(TMsgDlgBtn button) const
{
    for (const auto &[kind, widget] : FButtons)
        if (kind == button)
            return widget;
    return nullptr;
}

TMsgDlgBtn TTarnMessageBox::Answer() const
{
    // clickedButton() is null when no button closed the box. No entry matches then, and the answer
    // is mbCancel even if the box has no such button.
    for (const auto &[kind, widget] : FButtons)
        if (widget == clickedButton())
            return kind;
    return mbCancel;
}

void TTarnMessageBox::changeEvent(QEvent *event)
{
    QMessageBox::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
}

void TTarnMessageBox::Retranslate()
{
    setWindowTitle(Strings::Text(captionOf(FType)));
    for (const auto &[kind, widget] : FButtons)
        widget->setText(Strings::Text(textOf(kind)));
}

TMsgDlgBtn MessageDlg(const QString &text, TMsgDlgType type, const QList<TMsgDlgBtn> &buttons, QWidget *parent)
{
    // Without an active window the parent stays null and the box stands alone.
    TTarnMessageBox box(type, text, buttons, parent ? parent : QApplication::activeWindow());
    box.exec();
    return box.Answer();
}

void TMessageBoxPrompt::showError(const QString &text)
{
    MessageDlg(text, TMsgDlgType::mtError, {mbOK});
}

void TMessageBoxPrompt::showWarning(const QString &text)
{
    MessageDlg(text, TMsgDlgType::mtWarning, {mbOK});
}

void TMessageBoxPrompt::showInformation(const QString &text)
{
    MessageDlg(text, TMsgDlgType::mtInformation, {mbOK});
}

bool TMessageBoxPrompt::askYesNo(const QString &text)
{
    // Anything but Yes, Escape included, counts as a refusal.
    return MessageDlg(text, TMsgDlgType::mtConfirmation, {mbYes, mbNo}) == mbYes;
}

UserPrompt::Answer TMessageBoxPrompt::askCancelRetry(const QString &text)
{
    // Cancel comes first and so is the default: pressing Enter at once does not retry.
    return MessageDlg(text, TMsgDlgType::mtWarning, {mbCancel, mbRetry}) == mbRetry ? Answer::Retry
                                                                                     : Answer::Cancel;
}

UserPrompt::Answer TMessageBoxPrompt::askOkRetry(const QString &text)
{
    // Every answer other than Retry, including the mbCancel of a box closed without a button,
    // becomes Ok.
    return MessageDlg(text, TMsgDlgType::mtWarning, {mbOK, mbRetry}) == mbRetry ? Answer::Retry : Answer::Ok;
}
