#pragma once

#include "framework/BusyIndicator.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class TfrmVorelDlgLoadingMsgOnly;

// A short operation shown in the one-line status window: the main window's
// controls are disabled and the hourglass shows until end().
class TMessageOnlyBusyIndicator final : public BusyIndicator {
public:
    TMessageOnlyBusyIndicator() = default;
    ~TMessageOnlyBusyIndicator() override;

    void begin(const QString &status) override;
    void setStatus(const QString &status) override;
    void setMaximum(int) override {}
    void setPosition(int) override {}
    void processEvents() override;
    bool stopRequested() const override { return false; }
    void end() override;

private:
    TfrmVorelDlgLoadingMsgOnly *FWindow = nullptr;
    QList<QPointer<QWidget>> FDisabled;
};
