#pragma once

// The checks of a language walk over open windows: the texts a window shows
// in English, then after a switch whether each shows whole, is translated
// where the active language has a row, and keeps its accelerator letter to
// itself; back in English, whether each is English again.
#include "framework/TarnResourceString.h"
#include "framework/ui/UserValueCombos.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QStyle>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>

#include <algorithm>
#include <functional>

namespace LanguageWalk {

// Room a style may take from a control's width without cutting its text.
constexpr int Tolerance = 2;

// One shown text of a window: the control, its tab, header section or combo
// item, the text.
struct ShownText {
    QPointer<QWidget> Control;
    int Index;
    QString Text;
};

inline QString withoutAccelerator(QString text)
{
    text.replace(QRegularExpression(QStringLiteral("&(.)")), QStringLiteral("\\1"));
    return text;
}

// The letter after a single '&', lower case; none when the text has none.
inline QChar acceleratorOf(const QString &text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return {};
}

inline int widestLine(const QFontMetrics &metrics, const QString &text)
{
    int widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

inline bool shown(QWidget *control, QWidget *window)
{
    return control->isVisibleTo(window) && control->width() > 0;
}

inline QString headerText(QHeaderView *header, int section)
{
    return header->model()->headerData(section, header->orientation(), Qt::DisplayRole).toString();
}

// Every text the window shows in its labels, buttons, group titles, tabs,
// column headers, line-edit placeholders and the items of combos that list
// program texts.
inline QList<ShownText> shownTexts(QWidget *window)
{
    QList<ShownText> texts;
    for (QLabel *label : window->findChildren<QLabel *>())
        if (shown(label, window) && !label->text().isEmpty() && label->textFormat() != Qt::RichText
            && !Qt::mightBeRichText(label->text()))
            texts << ShownText{label, -1, label->text()};
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
        if (shown(button, window) && !button->text().isEmpty())
            texts << ShownText{button, -1, button->text()};
    for (QGroupBox *group : window->findChildren<QGroupBox *>())
        if (shown(group, window) && !group->title().isEmpty())
            texts << ShownText{group, -1, group->title()};
    for (QTabBar *bar : window->findChildren<QTabBar *>())
        if (shown(bar, window))
            for (int tab = 0; tab < bar->count(); ++tab)
                if (bar->isTabVisible(tab) && !bar->tabText(tab).isEmpty())
                    texts << ShownText{bar, tab, bar->tabText(tab)};
    for (QHeaderView *header : window->findChildren<QHeaderView *>())
        if (shown(header, window) && header->orientation() == Qt::Horizontal && header->model())
            for (int section = 0; section < header->count(); ++section)
                if (!header->isSectionHidden(section) && !headerText(header, section).isEmpty())
                    texts << ShownText{header, section, headerText(header, section)};
    for (QLineEdit *edit : window->findChildren<QLineEdit *>())
        if (shown(edit, window) && !edit->placeholderText().isEmpty())
            texts << ShownText{edit, -1, edit->placeholderText()};
    for (QComboBox *combo : window->findChildren<QComboBox *>())
        if (shown(combo, window) && ListsProgramTexts(combo))
            for (int item = 0; item < combo->count(); ++item)
                if (!combo->itemText(item).isEmpty())
                    texts << ShownText{combo, item, combo->itemText(item)};
    return texts;
}

inline QString currentText(const ShownText &shown)
{
    QWidget *control = shown.Control;
    if (!control)
        return {};
    if (auto *label = qobject_cast<QLabel *>(control))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        return button->text();
    if (auto *group = qobject_cast<QGroupBox *>(control))
        return group->title();
    if (auto *bar = qobject_cast<QTabBar *>(control))
        return bar->tabText(shown.Index);
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        return edit->placeholderText();
    if (auto *combo = qobject_cast<QComboBox *>(control))
        return shown.Index < combo->count() ? combo->itemText(shown.Index) : QString();
    auto *header = static_cast<QHeaderView *>(control);
    return shown.Index < header->count() ? headerText(header, shown.Index) : QString();
}

// A placeholder and a combo's items have no shortcut letter and are checked
// for their language only.
inline bool isWording(const ShownText &shown)
{
    QWidget *control = shown.Control;
    return qobject_cast<QLineEdit *>(control) || qobject_cast<QComboBox *>(control);
}

inline QString nameOf(QWidget *control)
{
    return control->objectName().isEmpty() ? QString::fromLatin1(control->metaObject()->className())
                                           : control->objectName();
}

// Why the text does not show whole; empty when it does.
inline QString cutText(const ShownText &shown)
{
    QWidget *control = shown.Control;
    if (!control || !control->isVisible() || isWording(shown))
        return {};
    const QString text = withoutAccelerator(currentText(shown));
    int needed = 0;
    int room = 0;
    if (auto *label = qobject_cast<QLabel *>(control)) {
        if (label->wordWrap())
            return {};
        needed = widestLine(label->fontMetrics(), text);
        room = label->contentsRect().width() - 2 * std::max(label->margin(), 0);
    } else if (auto *button = qobject_cast<QAbstractButton *>(control)) {
        // An icon-only button shows its text as a tip.
        if (auto *tool = qobject_cast<QToolButton *>(button); tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return {};
        needed = button->sizeHint().width();
        // A push button's size hint holds the style's least button width,
        // which no text needs: what shows whole is the text in its margins.
        if (auto *push = qobject_cast<QPushButton *>(button)) {
            needed = push->fontMetrics().size(Qt::TextShowMnemonic, push->text()).width()
                     + push->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, push)
                     + 2 * push->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, push);
            if (!push->icon().isNull())
                needed += push->iconSize().width() + 4;
            if (push->menu())
                needed += push->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, push);
        }
        room = button->width();
    } else if (auto *group = qobject_cast<QGroupBox *>(control)) {
        needed = group->fontMetrics().horizontalAdvance(text);
        room = group->contentsRect().width();
    } else if (auto *header = qobject_cast<QHeaderView *>(control)) {
        needed = widestLine(header->fontMetrics(), text)
                 + 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        room = shown.Index < header->count() ? header->sectionSize(shown.Index) : 0;
    } else {
        auto *bar = static_cast<QTabBar *>(control);
        needed = bar->fontMetrics().horizontalAdvance(text);
        room = bar->tabRect(shown.Index).width();
    }
    if (needed <= room + Tolerance)
        return {};
    return QStringLiteral("\"%1\" of %2 needs %3 px, has %4").arg(text, nameOf(control)).arg(needed).arg(room);
}

// A fixed-size dialog must still hold what its layout asks for.
inline QString cutWindow(QWidget *window)
{
    if (!window->layout() || window->minimumSize() != window->maximumSize())
        return {};
    const QSize needed = window->layout()->minimumSize();
    if (needed.width() <= window->width() + Tolerance && needed.height() <= window->height() + Tolerance)
        return {};
    return QStringLiteral("%1 needs %2x%3 px, has %4x%5")
        .arg(nameOf(window))
        .arg(needed.width())
        .arg(needed.height())
        .arg(window->width())
        .arg(window->height());
}

// The row of the active language for an English text, empty when it has none.
using RowOf = std::function<QStringList(const QString &english)>;

// What is wrong after a switch to another language.
inline QStringList switchedFaults(QWidget *window, const QList<ShownText> &english, const RowOf &rowOf)
{
    QStringList faults;
    if (const QString cut = cutWindow(window); !cut.isEmpty())
        faults << cut;
    QHash<QChar, QList<ShownText>> byAccelerator;
    for (const ShownText &text : english) {
        if (!text.Control)
            continue;
        const QString now = currentText(text);
        if (const QString cut = cutText(text); !cut.isEmpty())
            faults << cut;
        if (now == text.Text)
            for (const QString &row : rowOf(text.Text))
                if (row != text.Text) {
                    faults << QStringLiteral("\"%1\" of %2 is still English, the row says \"%3\"")
                                  .arg(text.Text, nameOf(text.Control), row);
                    break;
                }
        const QChar letter = acceleratorOf(now);
        if (!letter.isNull() && text.Control->isVisible() && !isWording(text))
            byAccelerator[letter] << text;
    }
    for (auto it = byAccelerator.cbegin(); it != byAccelerator.cend(); ++it)
        for (qsizetype i = 1; i < it->size(); ++i)
            if (acceleratorOf(it->at(i).Text) != it.key() || acceleratorOf(it->first().Text) != it.key())
                faults << QStringLiteral("\"%1\" and \"%2\" share the letter %3")
                              .arg(currentText(it->first()), currentText(it->at(i)), QString(it.key()));
    return faults;
}

// What is wrong back in English: every text as it was, each whole.
inline QStringList englishFaults(QWidget *window, const QList<ShownText> &english)
{
    QStringList faults;
    if (const QString cut = cutWindow(window); !cut.isEmpty())
        faults << cut;
    for (const ShownText &text : english) {
        if (!text.Control)
            continue;
        if (currentText(text) != text.Text)
            faults << QStringLiteral("back in English \"%1\" shows \"%2\"").arg(text.Text, currentText(text));
        if (const QString cut = cutText(text); !cut.isEmpty())
            faults << cut;
    }
    return faults;
}

// The rows of a translation file by language and English text; a message
// text's English comes from the program's own table.
using Rows = QHash<int, QHash<QString, QStringList>>;

inline QString unescaped(const QString &text)
{
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('\\') || i + 1 == text.size()) {
            plain += text[i];
            continue;
        }
        const QChar next = text[++i];
        plain += next == QLatin1Char('n') ? QChar(u'\n') : next == QLatin1Char('r') ? QChar(u'\r')
               : next == QLatin1Char('t') ? QChar(u'\t') : next;
    }
    return plain;
}

inline Rows readRows(const QString &silFile)
{
    QHash<QString, QString> messages;
    for (const ResourceStringEntry &entry : AllResourceStrings())
        messages.insert(QStringLiteral("IDS_RES_%1").arg(entry.number), QString::fromUtf8(entry.english));
    QFile file(silFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    Rows rows;
    int language = 0;
    static const QRegularExpression header(QStringLiteral("^\\[(\\d+)"));
    static const QRegularExpression keyEnd(QStringLiteral("(?<!\\\\)(?:\\\\\\\\)*="));
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        if (const auto match = header.match(trimmed); match.hasMatch()) {
            language = match.captured(1).toInt();
            continue;
        }
        const auto end = keyEnd.match(line);
        if (!end.hasMatch())
            continue;
        const QString key = unescaped(line.left(end.capturedEnd() - 1));
        QString text = line.mid(end.capturedEnd());
        if (text.endsWith(QLatin1Char('\r')))
            text.chop(1);
        const QString english = messages.value(key, key.section(QLatin1Char('|'), 1));
        if (!english.isEmpty())
            rows[language][english] << unescaped(text);
    }
    return rows;
}

inline void settle()
{
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
}

}
