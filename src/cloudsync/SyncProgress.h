#pragma once

#include <QString>

// What a synchronisation step tells the run dialog while it works: a label,
// two bars (the files of an import, the lines of the current file; the
// export uses the line bar) and the stop flag the dialog's Cancel sets.
// The defaults show nothing, for runs without a dialog.
class SyncProgress {
public:
    enum Bar { FileBar, LineBar };
    virtual ~SyncProgress() = default;
    virtual void SetLabel(const QString &) {}
    virtual void SetMaximum(Bar, double) {}
    virtual void SetPosition(Bar, double) {}
    virtual void Advance(Bar, double) {}
    // Lets the message queue run, so that bars move and Cancel is seen.
    virtual void ProcessEvents() {}
    virtual bool StopRequested() const { return FStop; }
    void RequestStop() { FStop = true; }

private:
    bool FStop = false;
};
