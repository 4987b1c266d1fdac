#include "events.h"

#include "mainwindow.h"

#include <utility>

namespace {
constexpr int sendDelayMs = 10;
}

Event::Event(EventType type, const std::string& text)
    : type(type)
    , text(text)
{
}

EventQueue::EventQueue(MainWindow* owner)
    : owner(owner)
{
}

void EventQueue::send(Event::EventType type, const std::string& text)
{
    std::lock_guard<std::mutex> lock(mutex);
    queue.emplace_back(type, text);
    drained = false;
    owner->restartInfoTimer(sendDelayMs);
}

Event EventQueue::next()
{
    std::lock_guard<std::mutex> lock(mutex);
    Event event = std::move(queue.front());
    queue.pop_front();
    drained = true;
    return event;
}

void EventQueue::clear()
{
    std::lock_guard<std::mutex> lock(mutex);
    queue.clear();
}

bool EventQueue::empty()
{
    std::lock_guard<std::mutex> lock(mutex);
    return queue.empty();
}

bool EventQueue::drainedSinceLastSend()
{
    std::lock_guard<std::mutex> lock(mutex);
    return drained;
}
