/*
 * Builds a form's print preview action, whose trigger fetches the query's clauses and passes them
 * to the report opener.
 */
#include "collection/ui/CollectionPrintPreviewAction.h"

#include <QAction>
#include <QWidget>

QAction *CreatePrintPreviewAction(QWidget *form, TPrintPreviewSteps steps)
{
    auto *action = new QAction(QObject::tr("Print Preview"), form);
    action->setObjectName(QStringLiteral("acnPrintPreview"));
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P));
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    form->addAction(action);
    QObject::connect(action, &QAction::triggered, form, [steps] {
        // OpenReport is a pointer to the opener's slot, read at each trigger, so an opener set
        // after the action was made is still found.
        if (!steps.OpenReport || !*steps.OpenReport)
            return;
        // The destructor switches the controls on again even when Where, OrderBy or the opener
        // throws.
        struct ControlsOffWhileOpen {
            const TPrintPreviewSteps &Steps;
            explicit ControlsOffWhileOpen(const TPrintPreviewSteps &s) : Steps(s) { Steps.DataControls(false); }
            ~ControlsOffWhileOpen() { Steps.DataControls(true); }
        } controls(steps);
        (*steps.OpenReport)(steps.Where(), steps.OrderBy());
    });
    return action;
}
