#pragma once

#include <QDateTime>
#include <QElapsedTimer>

// Time as the simulator sees it. "tm" stamps count real milliseconds since the start.
// The simulated wall clock, which the NCB clocks, power counters and scenarios follow,
// starts at the computer's time and runs `scale` times faster than real time
// (1 in normal use; tests speed it up through the state file).
class SimClock
{
public:
    explicit SimClock(double scale);

    qint64 elapsedMs() const;
    qint64 nowMs() const; // simulated wall clock, ms since the epoch
    // Real milliseconds until the simulated clock has advanced by simulatedMs (at least 1).
    int realDelayFor(qint64 simulatedMs) const;

private:
    QElapsedTimer sinceStart;
    qint64 startMs;
    double speed;
};
