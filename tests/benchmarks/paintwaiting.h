// Waiting for a widget's paint in a benchmark: the event loop is polled until it happened.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>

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

// Counts the paints of the widget it watches, and gathers what they painted.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    // All the paints covered since the caller last emptied it.
    QRegion painted;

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

    // Whether the paints have covered all of wanted within the limit, in as many paints as they
    // took; else as waitForPaint.
    bool waitForPainted(benchmark::State& state, const QRegion& wanted, int limitMs = 30000)
    {
        if (runEventsUntil([&] { return (wanted - painted).isEmpty(); }, limitMs))
            return true;
        state.SkipWithError("the widget did not repaint all it should");
        return false;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            painted += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
};
