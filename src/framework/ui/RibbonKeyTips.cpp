/*
 * Turns Alt and typed letters into clicks on ribbon buttons through an event filter on the whole
 * application. eventFilter follows the key state in FAltAlone and decides when show, hide or type
 * runs. show fills FTips with one label per usable button, type narrows those labels by the text
 * collected in FTyped, and hide empties both. A filled FTips is what counts as shown, so there is
 * no separate flag to keep in step.
 */
#include "framework/ui/RibbonKeyTips.h"

#include "framework/ui/RibbonBar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

namespace {

// The tip is stored on the button itself as a dynamic property, so it goes away with the button
// and no table has to be kept.
const char *const TipProperty = "KeyTip";

}

TRibbonKeyTips::TRibbonKeyTips(QWidget *pages) : QObject(pages), FPages(pages)
{
    setObjectName(QStringLiteral("RibbonKeyTips"));
    // A filter on the application sees the events of every window, which is why eventFilter first
    // checks where an event belongs.
    qApp->installEventFilter(this);
}

void TRibbonKeyTips::SetKeyTip(QAbstractButton *button, const QString &tip)
{
    // type() compares upper-cased input with the label text exactly, so a tip kept in lower case
    // would never match.
    button->setProperty(TipProperty, tip.toUpper());
}

QString TRibbonKeyTips::KeyTip(const QAbstractButton *button)
{
    return button->property(TipProperty).toString();
}

namespace {

// Where a button's tip shows: the button, or while its group is collapsed the
// group's drop-down button; nothing when neither is on screen.
QWidget *TipAnchor(QAbstractButton *button)
{
    if (button->isVisible())
        return button;
    // The nearest enclosing group decides. In a collapsed group isVisible() says nothing about the
    // button itself, so isHidden() is asked instead: it drops only buttons that were hidden on
    // their own account.
    for (QWidget *parent = button->parentWidget(); parent; parent = parent->parentWidget())
        if (auto *group = qobject_cast<TRibbonGroup *>(parent)) {
            QWidget *dropDown = group->CollapsedButton();
            return group->CurrentSize() == TRibbonGroup::Size::Collapsed && dropDown->isVisible()
                       && !button->isHidden()
                       ? dropDown
                       : nullptr;
        }
    return nullptr;
}

}

QList<QAbstractButton *> TRibbonKeyTips::tippedButtons() const
{
    QList<QAbstractButton *> buttons;
    // The guarded pointer is null once the pages are destroyed.
    if (!FPages)
        return buttons;
    // Buttons of hidden tabs are not visible, so only the active tab counts.
    for (QAbstractButton *button : FPages->findChildren<QAbstractButton *>())
        if (!KeyTip(button).isEmpty() && button->isEnabled() && TipAnchor(button))
            buttons << button;
    return buttons;
}

bool TRibbonKeyTips::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::MouseButtonPress)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    // The cast also drops the delivery of the same event to the native window object, which is no
    // QWidget. Other windows, such as dialogs, keep their keys.
    if (!FPages || !widget || widget->window() != FPages->window() || !FPages->isVisible())
        return false;
    if (type == QEvent::MouseButtonPress) {
        // Alt held during a click is no lone Alt, so its later release must not bring up the tips.
        FAltAlone = false;
        hide();
        return false;
    }
    const auto *key = static_cast<QKeyEvent *>(event);
    // Repeats of a held key are swallowed while tips show and otherwise pass; in both cases
    // FAltAlone stays as the first press left it.
    if (key->isAutoRepeat())
        return Shown();
    if (type == QEvent::KeyRelease) {
        // A key event a widget ignores reaches its parents too; the flag
        // makes the second sight of the same release do nothing.
        if (key->key() != Qt::Key_Alt || !FAltAlone)
            return false;
        FAltAlone = false;
        if (Shown())
            hide();
        else
            show();
        return true;
    }
    // Each press sets the flag anew: in Alt+F the F clears it, so letting go of Alt afterwards
    // does nothing.
    FAltAlone = key->key() == Qt::Key_Alt;
    // With tips showing, the Alt press is swallowed and its release hides them. Without tips,
    // every press goes on to its widget.
    if (!Shown() || FAltAlone)
        return FAltAlone && Shown();
    if (key->key() == Qt::Key_Escape) {
        hide();
        return true;
    }
    const QString text = key->text().trimmed();
    if (text.isEmpty() || !text.at(0).isPrint()) {
        // Shift and the like may come before a tip's letter.
        if (key->key() == Qt::Key_Shift)
            return true;
        // Keys without a printable character, such as an arrow or the space that trimmed()
        // removed, end the tips and still do their normal work.
        hide();
        return false;
    }
    // The result is not needed: a letter that fits no tip is swallowed too, so it does not end up
    // in the focused editor.
    this->type(text);
    return true;
}

void TRibbonKeyTips::show()
{
    // Starting from an empty list prevents doubled labels and forgets text typed earlier. When no
    // button qualifies, FTips stays empty and the next lone Alt tries again.
    hide();
    QWidget *window = FPages->window();
    QHash<QWidget *, int> shared;
    for (QAbstractButton *button : tippedButtons()) {
        QWidget *anchorWidget = TipAnchor(button);
        auto *label = new QLabel(KeyTip(button), window);
        label->setObjectName(QStringLiteral("KeyTip") + KeyTip(button));
        label->setFrameShape(QFrame::Box);
        label->setAutoFillBackground(true);
        label->setBackgroundRole(QPalette::ToolTipBase);
        label->setForegroundRole(QPalette::ToolTipText);
        label->setMargin(1);
        // The position below is worked out from the label's size, so the size has to be settled
        // first.
        label->adjustSize();
        // The tips of a collapsed group's buttons line up under its drop-down.
        const int before = shared[anchorWidget]++;
        const QPoint anchor = anchorWidget->mapTo(window, QPoint(anchorWidget->width() / 2, anchorWidget->height()));
        // The label is centred on the anchor's bottom edge with two thirds of its height above it.
        // For an anchor point (100, 60) and labels of 20 x 15, the first goes to (90, 50) and the
        // second to (112, 50), which leaves a gap of 2.
        label->move(anchor - QPoint(label->width() / 2 - before * (label->width() + 2), label->height() * 2 / 3));
        label->show();
        label->raise();
        FTips << Tip{label, button};
    }
}

void TRibbonKeyTips::hide()
{
    FTyped.clear();
    for (const Tip &tip : std::as_const(FTips))
        delete tip.label.data();
    FTips.clear();
}

bool TRibbonKeyTips::type(const QString &text)
{
    // With tips FA, FB and H, typing f leaves FA and FB in sight, and b then clicks FB. An exact
    // match clicks at once, so no tip may be the beginning of another: with A and AB, typing A
    // already clicks the first.
    FTyped += text.toUpper();
    bool started = false;
    for (const Tip &tip : std::as_const(FTips)) {
        QLabel *label = tip.label;
        if (!label)
            continue;
        if (label->text() == FTyped) {
            // hide() clears the list that tip refers into, so the button is copied out first. The
            // tips are gone before the click because its handler may open a dialog or delete the
            // button.
            const QPointer<QAbstractButton> button = tip.button;
            hide();
            if (button)
                button->click();
            return true;
        }
        const bool starts = label->text().startsWith(FTyped);
        label->setVisible(starts);
        started = started || starts;
    }
    if (started)
        return true;
    // Nothing begins so: start over with every tip shown.
    FTyped.clear();
    for (const Tip &tip : std::as_const(FTips))
        if (tip.label)
            tip.label->show();
    return false;
}
