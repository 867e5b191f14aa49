/*
 * A busy window whose status label and progress bar are public for callers to set.
 */
#pragma once

#include "VorelBusyWindow.h"
#include <QProgressBar>

class TfrmVorelDlgProgress : public TVorelBusyWindow {
    Q_OBJECT
public:
    explicit TfrmVorelDlgProgress(QWidget *owner = nullptr);

    QLabel *labStatus;
    QProgressBar *ProgressBar;

protected:
    QString DefaultStatus() const override;
};
