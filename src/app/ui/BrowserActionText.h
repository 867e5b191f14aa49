#pragma once

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

// Keeps a browser action's text in the interface language (context
// "TfrmVorelCollection"); text must outlive the action.
class BrowserActionText : public QObject {
public:
    BrowserActionText(QAction *action, QWidget *browser, const char *text) : QObject(action), FAction(action), FText(text)
    {
        browser->installEventFilter(this);
        retranslate();
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::LanguageChange)
            retranslate();
        return false;
    }

private:
    void retranslate() { FAction->setText(QCoreApplication::translate("TfrmVorelCollection", FText)); }

    QAction *FAction;
    const char *FText;
};
