/*
 * Sets tooltips from captions across a whole widget tree, and switches a form's direct children on
 * or off. Both hint passes share one recursive walk and differ only in the visitor they hand it,
 * which picks widgets by exact class and passes over the rest. The enabling functions do not use
 * the walk and stay one level deep.
 */
#include "framework/ui/ControlPasses.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {
const int LongestLabelHint = 49;

// Visits the whole subtree, each widget after its children, control itself last. A null control
// ends the walk at once, so callers need no check.
template <typename Visit>
void walkChildrenFirst(QWidget *control, const Visit &visit)
{
    if (!control)
        return;
    const QList<QWidget *> children = control->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children)
        walkChildrenFirst(child, visit);
    visit(control);
}

// Compares meta-objects for identity, so a subclass does not match, as it would with qobject_cast.
// The static casts in the visitors rest on this test.
template <typename Widget>
bool isExactly(const QWidget *control)
{
    return control->metaObject() == &Widget::staticMetaObject;
}

// The caption as the user reads it: mnemonic markers removed.
QString shownCaption(const QString &caption)
{
    QString shown;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // Skips the marker and takes the next character as it is: "Save && E&xit" becomes "Save &
        // Exit". A lone "&" at the end stays.
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        shown += caption[i];
    }
    return shown;
}

void setDirectChildrenEnabled(QWidget *form, bool enabled)
{
    if (!form)
        return;
    const QList<QWidget *> children = form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children)
        child->setEnabled(enabled);
}
}

void SetLabelHints(QWidget *control)
{
    walkChildrenFirst(control, [](QWidget *widget) {
        if (!isExactly<QLabel>(widget))
            return;
        const QString caption = shownCaption(static_cast<QLabel *>(widget)->text());
        widget->setToolTip(caption.size() <= LongestLabelHint ? caption : QString());
    });
}

void SetControlHints(QWidget *control)
{
    walkChildrenFirst(control, [](QWidget *widget) {
        const bool pushButton = isExactly<QPushButton>(widget);
        const bool toolButton = isExactly<QToolButton>(widget);
        if (!pushButton && !toolButton && !isExactly<QRadioButton>(widget) && !isExactly<QCheckBox>(widget))
            return;
        const QString caption = shownCaption(static_cast<QAbstractButton *>(widget)->text()).trimmed();
        widget->setToolTip(caption.isEmpty() ? QString() : caption);
        const bool splitButton =
            toolButton && static_cast<QToolButton *>(widget)->popupMode() == QToolButton::MenuButtonPopup;
        if ((pushButton || toolButton) && !splitButton)
            widget->setFocusPolicy(Qt::NoFocus);
    });
}

void DisableFormControls(QWidget *form, QWidget *secondForm)
{
    setDirectChildrenEnabled(form, false);
    setDirectChildrenEnabled(secondForm, false);
}

void EnableFormControls(QWidget *form, QWidget *secondForm)
{
    setDirectChildrenEnabled(form, true);
    setDirectChildrenEnabled(secondForm, true);
}
