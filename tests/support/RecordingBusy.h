#pragma once

#include "framework/BusyIndicator.h"

#include <QStringList>

// Keeps what a long operation reported; it is never asked to stop.
class RecordingBusy final : public BusyIndicator {
public:
    int Begun = 0;
    QStringList Statuses;
    void begin(const QString &status) override
    {
        ++Begun;
        Statuses << status;
    }
    void setStatus(const QString &status) override { Statuses << status; }
    void setMaximum(int) override {}
    void setPosition(int) override {}
    void processEvents() override {}
    bool stopRequested() const override { return false; }
    void end() override {}
};
