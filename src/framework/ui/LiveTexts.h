#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QObject>
#include <QWidget>

#include <functional>

// Texts that follow the interface language: each setter runs when added and
// again whenever the watched widget is told the language changed. Sources
// are looked up in the context of the watched widget's class.
class LiveTexts : public QObject {
public:
    explicit LiveTexts(QWidget *watched) : QObject(watched), FContext(watched->metaObject()->className())
    {
        watched->installEventFilter(this);
    }

    void Add(std::function<void()> setText)
    {
        setText();
        FSetters << std::move(setText);
    }

    // A control with setText (label, button, action); source is marked with QT_TR_NOOP.
    template <typename Control>
    void Text(Control *control, const char *source)
    {
        Add([this, control, source] { control->setText(Translate(source)); });
    }

    // A new control of parent showing source.
    template <typename Control>
    Control *New(QWidget *parent, const char *source)
    {
        auto *control = new Control(parent);
        Text(control, source);
        return control;
    }

    QString Translate(const char *source) const { return QCoreApplication::translate(FContext.constData(), source); }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::LanguageChange)
            for (const auto &setText : std::as_const(FSetters))
                setText();
        return false;
    }

private:
    QByteArray FContext;
    QList<std::function<void()>> FSetters;
};
