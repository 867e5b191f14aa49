/*
 * A TVorelBusyWindow with its own panel colour and a pointing-hand cursor; its default status is
 * the translated "Loading ...".
 */
#include "FormVorelDlgLoadingMsgOnly.h"

TfrmVorelDlgLoadingMsgOnly::TfrmVorelDlgLoadingMsgOnly(QWidget *owner)
    : TVorelBusyWindow(owner, QStringLiteral("labStatus")), labStatus(StatusLabel())
{
    FPanelColor = QColor(16, 83, 123);
    setCursor(Qt::PointingHandCursor);
    InitStatus();
}

QString TfrmVorelDlgLoadingMsgOnly::DefaultStatus() const
{
    return tr("Loading ...");
}
