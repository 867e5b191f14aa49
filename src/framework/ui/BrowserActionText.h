#pragma once

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

// Keeps a browser action's text in the interface language (context
// "TfrmVorelCollection" unless given); text and context must outlive the action.
class BrowserActionText : public QObject {
public:
    BrowserActionText(QAction *action, QWidget *browser, const char *text, const char *context = "TfrmVorelCollection")
        : QObject(action), FAction(action), FText(text), FContext(context)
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
    void retranslate() { FAction->setText(QCoreApplication::translate(FContext, FText)); }

    QAction *FAction;
    const char *FText;
    const char *FContext;
};
