#pragma once

#include <QString>

// A long operation on the UI thread reports its progress through this, so
// logic code can drive the busy and progress windows without widgets.
// The widget layer supplies windows; headless callers use NullBusyIndicator.
class BusyIndicator {
public:
    virtual ~BusyIndicator() = default;
    // Shows the window (disabling the caller's controls) with a status text.
    virtual void begin(const QString &status) = 0;
    virtual void setStatus(const QString &status) = 0;
    // A bar maximum of 0 means no bar.
    virtual void setMaximum(int maximum) = 0;
    virtual void setPosition(int position) = 0;
    // Lets pending window messages run between steps.
    virtual void processEvents() = 0;
    // True once the user asked to stop.
    virtual bool stopRequested() const = 0;
    // Hides the window and enables the controls again; safe to call twice.
    virtual void end() = 0;
};

class NullBusyIndicator final : public BusyIndicator {
public:
    void begin(const QString &) override {}
    void setStatus(const QString &) override {}
    void setMaximum(int) override {}
    void setPosition(int) override {}
    void processEvents() override {}
    bool stopRequested() const override { return false; }
    void end() override {}
};

// Ends the indicator on every way out of a scope.
class BusyScope {
public:
    BusyScope(BusyIndicator &indicator, const QString &status) : FIndicator(indicator)
    {
        FIndicator.begin(status);
    }
    ~BusyScope() { FIndicator.end(); }
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    BusyIndicator &FIndicator;
};
