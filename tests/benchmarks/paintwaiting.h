// Waiting for a widget's paint in a benchmark: the event loop is polled until it happened.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>

#include <benchmark/benchmark.h>

// Polls the event loop until done() holds; a limit keeps a broken run from hanging.
template <typename Condition>
bool runEventsUntil(Condition done, int limitMs = 120000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Counts the paints of the widget it watches.
class PaintCounter : public QObject
{
public:
    int paints = 0;

    // Whether the watched widget painted after the call within the limit; a missed paint ends
    // the case with an error, and the caller leaves its loop.
    bool waitForPaint(benchmark::State& state, int limitMs = 30000)
    {
        const int before = paints;
        if (runEventsUntil([&] { return paints > before; }, limitMs))
            return true;
        state.SkipWithError("the widget did not repaint");
        return false;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};
