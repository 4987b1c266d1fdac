// Waiting for a widget's paint in a benchmark: the event loop is polled until it happened.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>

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

    // Returns once the watched widget painted after the call.
    void waitForPaint(int limitMs = 200000)
    {
        const int before = paints;
        runEventsUntil([&] { return paints > before; }, limitMs);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};
