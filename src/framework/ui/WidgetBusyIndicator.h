#pragma once

#include "framework/BusyIndicator.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class TfrmVorelDlgProgress;

// Progress of a long operation shown in the progress window: while it runs
// the controls of the main window and of the calling form are disabled and
// the hourglass cursor shows; end() puts everything back.
class TWidgetBusyIndicator final : public BusyIndicator {
public:
    explicit TWidgetBusyIndicator(QWidget *callingForm = nullptr);
    ~TWidgetBusyIndicator() override;

    void begin(const QString &status) override;
    void setStatus(const QString &status) override;
    void setMaximum(int maximum) override;
    void setPosition(int position) override;
    void processEvents() override;
    bool stopRequested() const override { return FStopRequested; }
    void end() override;

    // For a stop button of the caller's own.
    void requestStop() { FStopRequested = true; }
    TfrmVorelDlgProgress *Window() const { return FWindow; }

private:
    void DisableControls(QWidget *form);

    QPointer<QWidget> FCallingForm;
    TfrmVorelDlgProgress *FWindow = nullptr;
    QList<QPointer<QWidget>> FDisabled;
    bool FStopRequested = false;
};
