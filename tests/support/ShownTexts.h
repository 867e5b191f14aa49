/*
 * Takes down what a window shows in English and checks the same texts after language switches.
 * WindowTexts pairs each text with a function that reads it again from its control, so
 * StillEnglish and NotEnglishAgain need only the list, the first after a switch to another
 * language, the second after the switch back. The functions keep plain pointers to the controls,
 * so the window and its controls must outlive the list.
 */
#pragma once

#include "framework/SilTranslator.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>

#include <functional>

// One text a window shows, read again after a language switch; the
// translation contexts are the class names of its object and its parents.
struct ShownText {
    QString English;
    std::function<QString()> Read;
    QList<QByteArray> Contexts;
};

// Walks from the object up to its topmost parent, nearest class first, which is the order
// StillEnglish tries them in. A null object gives an empty list.
inline QList<QByteArray> TranslationContexts(const QObject *object)
{
    QList<QByteArray> contexts;
    for (; object; object = object->parent())
        contexts << object->metaObject()->className();
    return contexts;
}

// The labels, buttons, group titles, tabs, actions and grid headers of a
// window, with every page of its tab widgets shown in turn.
inline QList<ShownText> WindowTexts(QWidget *window)
{
    QList<ShownText> texts;
    // Reads once now for the English text and keeps the reader for later; a blank text is dropped.
    const auto add = [&texts](const QObject *owner, std::function<QString()> read) {
        const QString english = read();
        if (!english.trimmed().isEmpty())
            texts << ShownText{english, std::move(read), TranslationContexts(owner)};
    };
    QSet<const QWidget *> seen;
    // Marks a widget as seen only when it is visible, so one on a hidden tab page is skipped now
    // and can still be taken once its page is shown, while one outside the pages is not taken
    // twice.
    const auto visible = [window, &seen](QWidget *widget) {
        if (seen.contains(widget) || !widget->isVisibleTo(window))
            return false;
        seen.insert(widget);
        return true;
    };
    const auto collect = [&] {
        for (QLabel *label : window->findChildren<QLabel *>())
            if (visible(label) && label->textFormat() != Qt::RichText)
                add(label, [label] { return label->text(); });
        for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
            if (visible(button))
                add(button, [button] { return button->text(); });
        for (QGroupBox *group : window->findChildren<QGroupBox *>())
            if (visible(group))
                add(group, [group] { return group->title(); });
        for (QTabBar *bar : window->findChildren<QTabBar *>())
            if (visible(bar))
                for (int tab = 0; tab < bar->count(); ++tab)
                    add(bar, [bar, tab] { return bar->tabText(tab); });
        for (QTableView *view : window->findChildren<QTableView *>())
            if (visible(view))
                for (int column = 0; column < view->model()->columnCount(); ++column)
                    if (!view->isColumnHidden(column))
                        add(view, [view, column] { return view->model()->headerData(column, Qt::Horizontal).toString(); });
    };
    add(window, [window] { return window->windowTitle(); });
    for (QAction *action : window->findChildren<QAction *>())
        if (!action->isSeparator())
            add(action, [action] { return action->text(); });
    collect();
    // The current page is collected already; the others are made current in turn so that their
    // controls count as visible, then the first choice is put back.
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
        const int shown = tabs->currentIndex();
        for (int page = 0; page < tabs->count(); ++page)
            if (page != shown) {
                tabs->setCurrentIndex(page);
                collect();
            }
        tabs->setCurrentIndex(shown);
    }
    return texts;
}

// Texts that still read as their English while the active language has a row for them.
inline QStringList StillEnglish(const QList<ShownText> &texts, SilTranslator &translator)
{
    QStringList faults;
    for (const ShownText &text : texts) {
        if (text.Read() != text.English)
            continue;
        const QByteArray source = text.English.toUtf8();
        // One fault per text is enough, so the first context with a differing row ends the search.
        // A row equal to the English is no fault, as a word may read the same in both languages.
        for (const QByteArray &context : text.Contexts) {
            const QString row = translator.translate(context.constData(), source.constData());
            if (!row.isEmpty() && row != text.English) {
                faults << QStringLiteral("\"%1\" (%2) is still English, the row says \"%3\"")
                              .arg(text.English, QString::fromLatin1(context), row);
                break;
            }
        }
    }
    return faults;
}

// Texts that do not read as their English again.
inline QStringList NotEnglishAgain(const QList<ShownText> &texts)
{
    QStringList faults;
    for (const ShownText &text : texts)
        if (text.Read() != text.English)
            faults << QStringLiteral("back in English \"%1\" shows \"%2\"").arg(text.English, text.Read());
    return faults;
}
