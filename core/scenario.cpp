/*
 * Holds a scenario's switch points, a list of times of day each with a brightness, and keeps them
 * in time order after every insert. Inserts append the points and then sort. normalize sorts, then
 * drops points that share a time and points that repeat the brightness before them, while keeping
 * a given point. Lookups return pointers into the list, and these stay valid across sorts because
 * the list relinks its nodes.
 */
#include "scenario.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// This default constructor gives group -1 and leaves the uuid null; the other constructors create
// a fresh uuid.
Scenario::Scenario()
    : grId(-1)
    , days(everyDay)
    , month(0)
    , dom(0)
{
}

Scenario::Scenario(int grId)
    : Scenario(grId, everyDay, 0, 0)
{
}

Scenario::Scenario(int grId, unsigned char days, unsigned char month, unsigned char dom)
    : grId(grId)
    , uuid(QUuid::createUuid())
    , days(days)
    , month(month)
    , dom(dom)
{
}

// The lowest set bit among bits 0 to 6 gives 1 to 7, e.g. days 0x0C gives 3. Otherwise bit 0x80
// gives 8, and no bit gives 9.
int Scenario::order() const
{
    for (int weekday = 0; weekday < 7; ++weekday) {
        if (days & (1u << weekday))
            return weekday + 1;
    }
    return (days & 0x80) ? 8 : 9;
}

namespace {

bool earlier(const LumiEvent& a, const LumiEvent& b)
{
    return a.hour != b.hour ? a.hour < b.hour : a.minute < b.minute;
}

} // namespace

void Scenario::sort()
{
    // Points read in time order cost one pass.
    if (std::is_sorted(events.begin(), events.end(), earlier))
        return;
    // std::list::sort is stable and relinks nodes, so pointers into the list stay valid.
    events.sort(earlier);
}

void Scenario::normalize(LumiEvent* keep)
{
    sort();
    auto current = events.begin();
    while (current != events.end()) {
        const auto next = std::next(current);
        if (next == events.end())
            break;
        // Of two points at one time, the one not kept is erased, and current is then compared
        // again with its new neighbour.
        if (current->sameTimeAs(*next)) {
            if (&*current != keep)
                current = events.erase(current);
            else
                events.erase(next);
        } else if (next->br == current->br) {
            events.erase(next);
        } else {
            current = next;
        }
    }
}

void Scenario::insertLumiEvent(const LumiEvent& e)
{
    events.push_back(e);
    sort();
}

void Scenario::insertLumiEvents(const std::vector<LumiEvent>& points)
{
    events.insert(events.end(), points.begin(), points.end());
    sort();
}

void Scenario::insertLumiEvent(double t, double percent)
{
    // t is in minutes; e.g. t = 90.4 rounds to 90, giving 1:30, and percent 50 gives br 128, since
    // 127.5 rounds away from zero.
    const long long minutes = std::llround(t);
    const unsigned hour = static_cast<std::uint16_t>(minutes) / 60;
    LumiEvent e;
    e.hour = static_cast<std::uint8_t>(hour);
    e.minute = static_cast<std::uint8_t>(minutes - 60LL * hour);
    e.br = static_cast<std::uint8_t>(std::llround(255.0 * percent / 100.0));
    insertLumiEvent(e);
}

void Scenario::removeLumiEvent(LumiEvent* e)
{
    for (auto it = events.begin(); it != events.end(); ++it) {
        if (&*it == e) {
            events.erase(it);
            return;
        }
    }
}

LumiEvent* Scenario::findLumiEvent(double t, double tolerance)
{
    for (LumiEvent& e : events) {
        // The first point in list order that lies within the tolerance is returned, not the
        // nearest one; the sign of the tolerance is ignored.
        if (std::fabs(e.time() - t) <= std::fabs(tolerance))
            return &e;
    }
    return nullptr;
}

LumiEvent* Scenario::findLumiRange(double t)
{
    LumiEvent* before = nullptr;
    for (LumiEvent& e : events) {
        // With the list in time order, the last match is the latest point before t; the result is
        // null when no point lies before t.
        if (e.time() < t)
            before = &e;
    }
    return before;
}

LumiEvent* Scenario::findLumiEvent(unsigned char hour, unsigned char minute)
{
    for (LumiEvent& e : events) {
        if (e.hour == hour && e.minute == minute)
            return &e;
    }
    return nullptr;
}

bool Scenario::operator==(const Scenario& other) const
{
    // Equality ignores the uuid and the points, so SceneryList::at finds the first scenario with
    // the same group, weekdays and date.
    return grId == other.grId && days == other.days && month == other.month && dom == other.dom;
}
