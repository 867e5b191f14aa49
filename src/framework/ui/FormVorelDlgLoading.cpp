/*
 * A TVorelBusyWindow that supplies the translated "Loading ..." as its default status.
 */
#include "FormVorelDlgLoading.h"

TfrmVorelDlgLoading::TfrmVorelDlgLoading(QWidget *owner)
    : TVorelBusyWindow(owner, QStringLiteral("cxLabel1")), cxLabel1(StatusLabel())
{
    InitStatus();
}

QString TfrmVorelDlgLoading::DefaultStatus() const
{
    return tr("Loading ...");
}
