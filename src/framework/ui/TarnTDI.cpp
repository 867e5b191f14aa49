/*
 * Gives a module form its activation, its one-time start-up work and a close check shared by its
 * host and its own close event.
 */
#include "TarnTDI.h"

#include <QCloseEvent>
#include <QShowEvent>

TTarnTDIChildForm::TTarnTDIChildForm(QWidget *parent) : QWidget(parent) {}

bool TTarnTDIChildForm::AllowClose()
{
    return CloseQuery();
}

void TTarnTDIChildForm::ActivateEx()
{
    if (FTabParent)
        return;
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    if (windowState() != Qt::WindowNoState)
        setWindowState(Qt::WindowNoState);
    show();
}

void TTarnTDIChildForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, for example when a minimised window is
    // restored.
    if (FIsDoneShowing || event->spontaneous())
        return;
    FormShow();
    FIsDoneShowing = true;
}

void TTarnTDIChildForm::closeEvent(QCloseEvent *event)
{
    if (CloseQuery())
        QWidget::closeEvent(event);
    else
        event->ignore();
}
