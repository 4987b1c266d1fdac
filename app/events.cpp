/*
 * Queues notices for the GUI thread under one mutex: send merges, drops or appends a notice and
 * arms the notice drain's timer, and next hands them out oldest first. Box-only notices merge with
 * any equal waiting one and, once maxWaiting wait, are dropped and counted. State-changing notices
 * merge only with an equal last notice or, in a full queue, with any waiting notice of their type,
 * and are otherwise appended.
 */
#include "events.h"

#include "noticedrain.h"

#include <utility>

namespace {

constexpr int sendDelayMs = 10;

// Notices that change what the window does rather than only show a box; never dropped.
bool changesState(Event::EventType type)
{
    // Fatal, Connected, ConnectionLost, Update and Restart count as state changes.
    return type != Event::Information && type != Event::Warning && type != Event::Error && type != Event::Message;
}

} // namespace

Event::Event(EventType type, const std::string& text, unsigned link)
    : type(type)
    , text(text)
    , link(link)
{
}

EventQueue::EventQueue(NoticeDrain* owner)
    : owner(owner)
{
}

void EventQueue::send(Event::EventType type, const std::string& text, unsigned link)
{
    std::lock_guard<std::mutex> lock(mutex);
    // Read before the new notice goes in, so that a send into an empty queue restarts the timer.
    const bool nothingWaited = queue.empty();
    // Cleared on each send, so drainedSinceLastSend tells only of takes after the latest send.
    drained = false;
    // Example: with 32 notices waiting, a Warning equal to none of them is dropped and counted,
    // while an Update merges into the first waiting Update or, if none waits, is appended as the
    // 33rd.
    if (Event* same = mergeTarget(type, text, link))
        ++same->repeats;
    else if (queue.size() >= maxWaiting && !changesState(type))
        ++dropped;
    else
        queue.emplace_back(type, text, link);
    // A pending tick is otherwise left alone, so later notices never postpone it; a drain without
    // a pending tick gets one.
    if (nothingWaited || !owner->tickPending())
        owner->restartTimer(sendDelayMs);
}

Event* EventQueue::mergeTarget(Event::EventType type, const std::string& text, unsigned link)
{
    if (!changesState(type))
        return waitingEqualTo(type, text);
    // A state change merges only with an equal one right before it, so that the order holds;
    // in a full queue it merges with any of its type.
    if (!queue.empty() && queue.back().type == type && queue.back().text == text && queue.back().link == link)
        return &queue.back();
    return queue.size() >= maxWaiting ? waitingOfType(type) : nullptr;
}

Event* EventQueue::waitingEqualTo(Event::EventType type, const std::string& text)
{
    for (Event& event : queue) {
        if (event.type == type && event.text == text)
            return &event;
    }
    return nullptr;
}

Event* EventQueue::waitingOfType(Event::EventType type)
{
    for (Event& event : queue) {
        if (event.type == type)
            return &event;
    }
    return nullptr;
}

Event EventQueue::next()
{
    std::lock_guard<std::mutex> lock(mutex);
    // The queue must not be empty here; callers check empty first.
    Event event = std::move(queue.front());
    queue.pop_front();
    drained = true;
    return event;
}

void EventQueue::clear()
{
    std::lock_guard<std::mutex> lock(mutex);
    queue.clear();
    dropped = 0;
}

int EventQueue::takeDropped()
{
    std::lock_guard<std::mutex> lock(mutex);
    // Read and reset under one lock, so no drop counted between the two is lost.
    const int count = dropped;
    dropped = 0;
    return count;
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
