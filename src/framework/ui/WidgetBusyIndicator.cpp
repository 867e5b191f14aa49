/*
 * Shows a progress window and blocks the program's controls between begin and end. begin records
 * in FDisabled what it switches off, and end enables just those controls again. FWindow marks a
 * running operation: without it the status, maximum and position calls do nothing.
 */
#include "WidgetBusyIndicator.h"

#include "FormVorelDlgProgress.h"

#include <QApplication>
#include <QMainWindow>

TWidgetBusyIndicator::TWidgetBusyIndicator(QWidget *callingForm) : FCallingForm(callingForm) {}

TWidgetBusyIndicator::~TWidgetBusyIndicator()
{
    end();
}

void TWidgetBusyIndicator::begin(const QString &status)
{
    // Closing a run still open keeps one override cursor for each begin(), matching the single
    // restore in end().
    end();
    FStopRequested = false;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow *>(widget))
            DisableControls(widget);
    if (FCallingForm)
        DisableControls(FCallingForm);
    FWindow = new TfrmVorelDlgProgress(FCallingForm);
    FWindow->ProgressBar->setVisible(false);
    if (!status.isEmpty())
        FWindow->labStatus->setText(status);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FWindow->ShowBusy();
}

void TWidgetBusyIndicator::DisableControls(QWidget *form)
{
    // Disabling a direct child covers everything inside it. Controls already disabled are not
    // recorded, so end() does not enable them, and a calling form that is itself the main window
    // adds nothing twice.
    for (QWidget *child : form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (child->isEnabled() && !child->isWindow()) {
            child->setEnabled(false);
            FDisabled.append(child);
        }
}

void TWidgetBusyIndicator::setStatus(const QString &status)
{
    if (FWindow)
        FWindow->labStatus->setText(status);
}

void TWidgetBusyIndicator::setMaximum(int maximum)
{
    if (!FWindow)
        return;
    FWindow->ProgressBar->setVisible(maximum > 0);
    FWindow->ProgressBar->setMaximum(qMax(maximum, 0));
}

void TWidgetBusyIndicator::setPosition(int position)
{
    // Clamped to the current maximum, so setMaximum() belongs first: with 100, a position of 120
    // shows as 100.
    if (FWindow)
        FWindow->ProgressBar->setValue(qBound(0, position, FWindow->ProgressBar->maximum()));
}

void TWidgetBusyIndicator::processEvents()
{
    if (FWindow)
        FWindow->update();
    QCoreApplication::processEvents();
}

void TWidgetBusyIndicator::end()
{
    if (!FWindow)
        return;
    delete FWindow;
    FWindow = nullptr;
    for (const QPointer<QWidget> &widget : std::as_const(FDisabled))
        if (widget)
            widget->setEnabled(true);
    FDisabled.clear();
    QApplication::restoreOverrideCursor();
}
