#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>

class NoticeDrain;

// A notice for the user, waiting to be shown by the notice drain's timer.
struct Event
{
    enum EventType {
        Information = 0,
        Warning = 1,
        Error = 2,
        Fatal = 3,
        Connected = 4,
        ConnectionLost = 5,
        Update = 6,
        Restart = 7,
        Message = 8,
    };

    Event(EventType type, const std::string& text, unsigned link = 0);

    EventType type;
    // UTF-8; empty for Update and Restart.
    std::string text;
    // How many equal notices this one stands for.
    int repeats = 1;
    // The link whose loss this notice tells, by the number of links made when it was made; 0 for
    // a notice that ends whatever link runs.
    unsigned link = 0;
};

// The main window's notices, oldest first; the notice drain shows them on the GUI thread. A
// notice equal to one that waits is counted into it, and once maxWaiting notices wait, further
// ones are only counted, so a driver that floods the queue cannot exhaust memory nor bury the
// window in boxes. Only the first waiting notice arms the timer: later ones never postpone the
// notices that wait.
class EventQueue
{
public:
    static constexpr std::size_t maxWaiting = 32;

    explicit EventQueue(NoticeDrain* owner);

    void send(Event::EventType type, const std::string& text, unsigned link = 0);
    // Removes and returns the oldest event; the queue must not be empty.
    Event next();
    void clear();
    bool empty();
    // True when an event was taken after the last send: a tick that then finds the queue
    // empty had its events handled by another drain.
    bool drainedSinceLastSend();
    // How many notices were not kept because the queue was full; counts again from 0.
    int takeDropped();

private:
    Event* mergeTarget(Event::EventType type, const std::string& text, unsigned link);
    Event* waitingEqualTo(Event::EventType type, const std::string& text);
    Event* waitingOfType(Event::EventType type);

    NoticeDrain* owner;
    std::deque<Event> queue;
    std::mutex mutex;
    bool drained = false;
    int dropped = 0;
};
