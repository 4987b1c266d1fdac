#pragma once

#include <deque>
#include <mutex>
#include <string>

class MainWindow;

// A notice for the user, waiting to be shown by the main window's info timer.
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

    Event(EventType type, const std::string& text);

    EventType type;
    // UTF-8; empty for Update and Restart.
    std::string text;
};

// The main window's notices, oldest first. Every send re-arms the window's info timer, whose
// handler drains the queue on the GUI thread.
class EventQueue
{
public:
    explicit EventQueue(MainWindow* owner);

    void send(Event::EventType type, const std::string& text);
    // Removes and returns the oldest event; the queue must not be empty.
    Event next();
    void clear();
    bool empty();
    // True when an event was taken after the last send: a tick that then finds the queue
    // empty had its events handled by another drain.
    bool drainedSinceLastSend();

private:
    MainWindow* owner;
    std::deque<Event> queue;
    std::mutex mutex;
    bool drained = false;
};
