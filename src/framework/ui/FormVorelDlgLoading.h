#pragma once

#include "VorelBusyWindow.h"

class TfrmVorelDlgLoading : public TVorelBusyWindow {
    Q_OBJECT
public:
    explicit TfrmVorelDlgLoading(QWidget *owner = nullptr);

    // Callers call this in their loops; the look does not change while the
    // window is shown, so it does nothing.
    void RefreshView() {}
    QLabel *cxLabel1;

protected:
    QString DefaultStatus() const override;
};
