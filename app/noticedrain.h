#pragma once

#include "events.h"

#include <QObject>

#include <functional>

class QTimer;

// The window's notices on their way to the user: the driver's handlers queue them and return, and
// a tick of the info timer shows them afterwards, one after the other, so that no box opens
// beneath the link's signals. Notices are dropped while no link runs, and so is a notice about a
// link that another one has replaced.
class NoticeDrain : public QObject
{
    Q_OBJECT
public:
    // What the window does with what a drain takes from the queue.
    struct Handlers
    {
        // False while no link runs.
        std::function<bool()> linkRuns;
        std::function<void(const Event&)> show;
        // Tells how many notices a full queue only counted.
        std::function<void(int count)> showDropped;
        // A tick found the queue empty although no drain took what armed it.
        std::function<void()> driverSilent;
    };

    NoticeDrain(Handlers handlers, QObject* parent);

    EventQueue& queue() { return events; }
    // Replaces a pending tick by one after intervalMs.
    void restartTimer(int intervalMs);
    bool tickPending() const;
    // Shows the queued notices; the timer's handler.
    void drain();
    // Cancels the pending tick; the next notice arms the timer again.
    void stop();

private:
    void showQueued();

    const Handlers handlers;
    QTimer* timer;
    EventQueue events;
    // Set while a drain shows the queued notices.
    bool draining = false;
};
