/*
 * Rejects each visible top-level dialog, then queues the main window's close on the event loop;
 * the queued call lapses if that window is destroyed first.
 */
#include "EndOnRequest.h"

#include "app/ui/FormVorelMain.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

void EndOnRequest(TfrmVorelMain *mainWindow)
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QDialog *>(top); dialog && dialog->isVisible())
            dialog->reject();
    }
    if (!mainWindow)
        return;
    // After the cancelled dialogs' own loops have returned.
    QTimer::singleShot(0, mainWindow, &TfrmVorelMain::CloseOnRequest);
}
