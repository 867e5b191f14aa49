/*
 * Watches the whole application for language changes and puts the texts of each widget into the
 * new language. A LanguageChange event leads from the LiveTexts filter to RetextWidget, which
 * picks the texts by widget class and hands each one to Retext. Retexted then finds the
 * translation the shown text came from and translates its source again. A shared table remembers
 * that source for each control, so later switches need not guess it from the shown text.
 */
#include "ApplicationLiveTexts.h"

#include "framework/TextOrigins.h"
#include "framework/ui/UserValueCombos.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// The origin a control's text was last given from, with the text it gave:
// two English texts that read the same in one language keep apart.
struct Remembered {
    TextOrigin Origin;
    QString Shown;
};

// One table for the whole program. Keys hold the address of an object, which a later object may
// get again, so an entry counts only while its Shown equals the text now displayed.
QHash<QString, Remembered> &Memory()
{
    static QHash<QString, Remembered> memory;
    return memory;
}

QString MemoryKey(const QObject *holder, const char *kind)
{
    return QString::number(reinterpret_cast<quintptr>(holder)) + QLatin1Char('/') + QLatin1String(kind);
}

// Of a text given by several translate() calls, those of the control's own
// form: its class names the context its texts are translated under.
QList<TextOrigin> OfOwnForm(const QList<TextOrigin> &origins, const QObject *holder)
{
    // With one origin or none there is nothing to choose between.
    if (origins.size() < 2)
        return origins;
    // Climbs from the control through its parents and stops at the first class that is the context
    // of some origins, so the nearest form wins over the window around it. When no class matches,
    // all origins are returned and PreferredOrigin decides.
    for (const QObject *owner = holder; owner; owner = owner->parent()) {
        const QByteArray context(owner->metaObject()->className());
        QList<TextOrigin> own;
        for (const TextOrigin &origin : origins)
            if (origin.Context == context)
                own << origin;
        if (!own.isEmpty())
            return own;
    }
    return origins;
}

// The text in the active language when it came from a translation; itself otherwise.
QString Retexted(const QString &shown, const QObject *holder, const QString &key)
{
    // The remembered origin holds only while the control still shows the text it gave. Once other
    // code has set a new text, the origin is searched for again from that text.
    const auto known = Memory().constFind(key);
    QList<TextOrigin> origins = known != Memory().constEnd() && known->Shown == shown
                                    ? QList<TextOrigin>{known->Origin}
                                    : OfOwnForm(TextOriginsOf(shown), holder);
    if (origins.isEmpty())
        return shown;
    // An English text that another English translates to ("Filter:" is the
    // German of "Filters:") came from its own English.
    QList<TextOrigin> english;
    for (const TextOrigin &origin : std::as_const(origins))
        if (QString::fromUtf8(origin.Source) == shown)
            english << origin;
    if (!english.isEmpty())
        origins = english;
    const TextOrigin chosen = PreferredOrigin(origins);
    const QString text = chosen.Translated();
    // Stored even when the text stays the same: if two sources read alike in this language, the
    // next switch still starts from the one chosen now.
    Memory().insert(key, Remembered{chosen, text});
    return text;
}

// Reads one text through get and writes it back through set only when it changed, so a text the
// form has already translated is left untouched. kind tells apart several texts of one holder,
// such as "title" and "text", or the number of a tab or column.
template <typename Get, typename Set> void Retext(const QObject *holder, const char *kind, Get get, Set set)
{
    const QString shown = get();
    if (shown.isEmpty())
        return;
    const QString text = Retexted(shown, holder, MemoryKey(holder, kind));
    if (text != shown)
        set(text);
}

void RetextActions(QWidget *widget)
{
    // The key belongs to the action, not the widget. An action shared by a menu and a toolbar is
    // met twice; the second time its remembered origin gives the text already shown, and nothing
    // is written.
    for (QAction *action : widget->actions())
        Retext(action, "text", [action] { return action->text(); }, [action](const QString &text) { action->setText(text); });
}

void RetextHeaders(QWidget *widget)
{
    if (auto *table = qobject_cast<QTableWidget *>(widget)) {
        // The column number serves as the kind. The temporary byte array lives until the Retext
        // call ends, and MemoryKey copies it into its string.
        for (int column = 0; column < table->columnCount(); ++column)
            if (QTableWidgetItem *item = table->horizontalHeaderItem(column))
                Retext(table, QByteArray::number(column).constData(), [item] { return item->text(); },
                       [item](const QString &text) { item->setText(text); });
    } else if (auto *tree = qobject_cast<QTreeWidget *>(widget)) {
        QTreeWidgetItem *header = tree->headerItem();
        for (int column = 0; header && column < header->columnCount(); ++column)
            Retext(tree, QByteArray::number(column).constData(), [header, column] { return header->text(column); },
                   [header, column](const QString &text) { header->setText(column, text); });
    } else if (auto *view = qobject_cast<QHeaderView *>(widget)) {
        // Serves views over a QStandardItemModel, whose header is a widget that gets the event
        // itself. With another model the cast gives null and the loop does not run; sections
        // without an item of their own are skipped.
        auto *model = qobject_cast<QStandardItemModel *>(view->model());
        const bool across = view->orientation() == Qt::Horizontal;
        for (int section = 0; model && section < (across ? model->columnCount() : model->rowCount()); ++section)
            if (QStandardItem *item = across ? model->horizontalHeaderItem(section) : model->verticalHeaderItem(section))
                Retext(model, QByteArray::number(section).constData(), [item] { return item->text(); },
                       [item](const QString &text) { item->setText(text); });
    }
}

// The order of the branches matters: QToolButton is also a QAbstractButton, so the one with a
// default action has to be caught first. Its text changes with the action, which RetextActions
// handles below.
void RetextWidget(QWidget *widget)
{
    if (widget->isWindow())
        Retext(widget, "title", [widget] { return widget->windowTitle(); },
               [widget](const QString &text) { widget->setWindowTitle(text); });
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        Retext(label, "text", [label] { return label->text(); }, [label](const QString &text) { label->setText(text); });
    } else if (auto *tool = qobject_cast<QToolButton *>(widget); tool && tool->defaultAction()) {
        // The button shows its action's text.
    } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        Retext(button, "text", [button] { return button->text(); }, [button](const QString &text) { button->setText(text); });
    } else if (auto *group = qobject_cast<QGroupBox *>(widget)) {
        Retext(group, "text", [group] { return group->title(); }, [group](const QString &text) { group->setTitle(text); });
    } else if (auto *bar = qobject_cast<QTabBar *>(widget)) {
        for (int tab = 0; tab < bar->count(); ++tab)
            Retext(bar, QByteArray::number(tab).constData(), [bar, tab] { return bar->tabText(tab); },
                   [bar, tab](const QString &text) { bar->setTabText(tab, text); });
    } else if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
        // A combo's own line edit is a child of its own and comes here too.
        Retext(edit, "placeholder", [edit] { return edit->placeholderText(); },
               [edit](const QString &text) { edit->setPlaceholderText(text); });
    } else if (auto *combo = qobject_cast<QComboBox *>(widget); combo && ListsProgramTexts(combo)) {
        // Only combos that ListsProgramTexts accepts get here, so values entered by the user are
        // not mistaken for translations that happen to read the same.
        for (int item = 0; item < combo->count(); ++item)
            Retext(combo, QByteArray::number(item).constData(), [combo, item] { return combo->itemText(item); },
                   [combo, item](const QString &text) { combo->setItemText(item, text); });
    }
    RetextActions(widget);
    RetextHeaders(widget);
}

class LiveTexts : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter sees the events of every object in the application, so the cheap type test
        // comes first; isWidgetType makes the cast valid.
        if (event->type() == QEvent::LanguageChange && watched->isWidgetType())
            RetextWidget(static_cast<QWidget *>(watched));
        // The event goes on, so the widget's own changeEvent still runs after this.
        return false;
    }
};

}

void InstallLiveTexts()
{
    // The filter is a child of the application and is deleted with it. The QPointer then reads
    // null, so a later application object gets a filter of its own, while repeated calls under one
    // application do nothing.
    static QPointer<LiveTexts> installed;
    if (installed || !qApp)
        return;
    installed = new LiveTexts(qApp);
    qApp->installEventFilter(installed);
}
