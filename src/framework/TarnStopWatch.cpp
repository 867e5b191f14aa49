/*
 * Takes two readings of the steady clock and works with their difference, counted in units of 1 /
 * fFrequency second. Start sets both readings to the same count and Stop renews the second.
 */
#include "framework/TarnStopWatch.h"

#include <chrono>
#include <ratio>

namespace {

using Clock = std::chrono::steady_clock;
// A clock finer than a microsecond counts as high resolution.
constexpr bool ClockIsHighResolution = std::ratio_less_equal_v<Clock::period, std::micro>;

} // namespace

TStopWatch::TStopWatch(bool startOnCreate)
{
    fIsHighResolution = ClockIsHighResolution;
    // Must match the unit currentCount returns: 1000000000 for a nanosecond clock, 1000 when it
    // converts to milliseconds.
    fFrequency = fIsHighResolution ? qint64(Clock::period::den / Clock::period::num) : 1000;
    if (startOnCreate)
        Start();
}

qint64 TStopWatch::currentCount() const
{
    const Clock::duration now = Clock::now().time_since_epoch();
    if (fIsHighResolution)
        return qint64(now.count());
    return qint64(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void TStopWatch::Start()
{
    fStartCount = currentCount();
    fStopCount = fStartCount;
    fIsRunning = true;
}

void TStopWatch::Stop()
{
    fStopCount = currentCount();
    fIsRunning = false;
}

// For 3500000001 ticks at 1000000000 per second: 3 * 1000 + 500000001 * 1000 / 1000000000 = 3500.
qint64 TStopWatch::TicksToMilliseconds(qint64 ticks, qint64 frequency)
{
    if (frequency <= 0)
        return 0;
    // Whole seconds first, so long runs cannot overflow ticks * 1000.
    return ticks / frequency * 1000 + ticks % frequency * 1000 / frequency;
}
