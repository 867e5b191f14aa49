/*
 * A TVorelBusyWindow that exposes its status label for callers to write to.
 */
#pragma once

#include "VorelBusyWindow.h"

class TfrmVorelDlgLoadingMsgOnly : public TVorelBusyWindow {
    Q_OBJECT
public:
    explicit TfrmVorelDlgLoadingMsgOnly(QWidget *owner = nullptr);

    QLabel *labStatus;

protected:
    QString DefaultStatus() const override;
};
