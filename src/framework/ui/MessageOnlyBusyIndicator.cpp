/*
 * Blocks the visible top-level windows and shows a status window between begin and end. FWindow
 * doubles as the running flag, so end may be called repeatedly, as the destructor does.
 */
#include "MessageOnlyBusyIndicator.h"

#include "FormVorelDlgLoadingMsgOnly.h"

#include <QApplication>

TMessageOnlyBusyIndicator::~TMessageOnlyBusyIndicator()
{
    end();
}

void TMessageOnlyBusyIndicator::begin(const QString &status)
{
    end();
    for (QWidget *top : QApplication::topLevelWidgets()) {
        // Windows already disabled are not recorded, so end() does not enable them. The status
        // window is created after this loop and stays enabled.
        if (top->isVisible() && top->isEnabled() && top->isWindow() && !top->inherits("QMenu")) {
            top->setEnabled(false);
            FDisabled << top;
        }
    }
    FWindow = new TfrmVorelDlgLoadingMsgOnly;
    FWindow->labStatus->setText(status);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FWindow->ShowBusy();
}

void TMessageOnlyBusyIndicator::setStatus(const QString &status)
{
    if (FWindow)
        FWindow->labStatus->setText(status);
}

void TMessageOnlyBusyIndicator::processEvents()
{
    QApplication::processEvents();
}

void TMessageOnlyBusyIndicator::end()
{
    if (!FWindow)
        return;
    delete FWindow;
    FWindow = nullptr;
    for (const QPointer<QWidget> &widget : std::as_const(FDisabled)) {
        // The pointer is null if the window was destroyed meanwhile.
        if (widget)
            widget->setEnabled(true);
    }
    FDisabled.clear();
    QApplication::restoreOverrideCursor();
}
