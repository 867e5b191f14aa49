/*
 * A TVorelBusyWindow with a progress bar as an extra child, shown without percentage text; its
 * default status is the translated "Loading ...".
 */
#include "FormVorelDlgProgress.h"

TfrmVorelDlgProgress::TfrmVorelDlgProgress(QWidget *owner)
    : TVorelBusyWindow(owner, QStringLiteral("labStatus")), labStatus(StatusLabel()),
      ProgressBar(new QProgressBar(this))
{
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setGeometry(53, 64, 269, 25);
    ProgressBar->setTextVisible(false);
    InitStatus();
}

QString TfrmVorelDlgProgress::DefaultStatus() const
{
    return tr("Loading ...");
}
