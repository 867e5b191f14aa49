#include "collection/ui/CollectionLongStep.h"

#include "framework/ui/ControlPasses.h"
#include "framework/ui/FormVorelDlgLoading.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>

int CollectionLongStep::FRunning = 0;

CollectionLongStep::CollectionLongStep(QWidget *form) : FForm(form)
{
    ++FRunning;
    FDialog = new TfrmVorelDlgLoading(nullptr);
    DisableFormControls(FForm->window() != FForm ? FForm->window() : nullptr, FForm);
    FDialog->ShowBusy();
    // A new window paints only once the window system has mapped it:
    // wait for that, so the work never starts behind a blank box.
    QElapsedTimer waited;
    waited.start();
    const QWindow *handle = FDialog->windowHandle();
    while (handle && !handle->isExposed() && waited.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    FDialog->repaint();
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

bool CollectionLongStep::Running()
{
    return FRunning > 0;
}

void CollectionLongStep::KeepAlive()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

CollectionLongStep::~CollectionLongStep()
{
    EnableFormControls(FForm->window() != FForm ? FForm->window() : nullptr, FForm);
    delete FDialog.data();
    QApplication::restoreOverrideCursor();
    --FRunning;
}
