#pragma once

#include <QtGlobal>

// Measures elapsed time with the system's high-resolution monotonic clock
// (a millisecond clock where there is none). The elapsed values come from
// the last Start and Stop, so they are meant to be read after Stop; before
// the first Stop after a Start they read 0.
class TStopWatch {
public:
    explicit TStopWatch(bool startOnCreate = false);

    void Start();
    void Stop();

    bool IsHighResolution() const { return fIsHighResolution; }
    bool IsRunning() const { return fIsRunning; }
    // Counts per second of the clock behind ElapsedTicks.
    qint64 Frequency() const { return fFrequency; }
    qint64 ElapsedTicks() const { return fStopCount - fStartCount; }
    // Truncated, never rounded up.
    qint64 ElapsedMilliseconds() const { return TicksToMilliseconds(ElapsedTicks(), fFrequency); }

    static qint64 TicksToMilliseconds(qint64 ticks, qint64 frequency);

private:
    qint64 currentCount() const;

    qint64 fFrequency = 1000;
    bool fIsRunning = false;
    bool fIsHighResolution = false;
    qint64 fStartCount = 0;
    qint64 fStopCount = 0;
};
