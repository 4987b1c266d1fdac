/*
 * Gives the simulated wall clock as the computer's time at construction plus the real nanoseconds
 * elapsed, scaled by speed; realDelayFor converts simulated spans back into real timer delays.
 */
#include "simclock.h"

#include <cmath>

SimClock::SimClock(double scale)
    : startMs(QDateTime::currentMSecsSinceEpoch())
    , speed(scale)
{
    sinceStart.start();
}

qint64 SimClock::elapsedMs() const
{
    return sinceStart.elapsed();
}

qint64 SimClock::nowMs() const
{
    return startMs + qint64(double(sinceStart.nsecsElapsed()) / 1e6 * speed);
}

int SimClock::realDelayFor(qint64 simulatedMs) const
{
    const double realMs = std::ceil(double(simulatedMs) / speed);
    // The ceiling and the 1 ms floor keep a timer from firing before the simulated span has passed
    // or from getting a zero delay.
    return int(qBound(1.0, realMs, double(24 * 3600 * 1000)));
}
