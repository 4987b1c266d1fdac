/*
 * Keeps a scenario's switch points ordered by hour, then minute, and edits them. sort, normalize
 * and the insert methods keep that order. addOrRemoveLumiEvent is the graph's toggle. When the
 * points were already normal, it makes one local change through removeFromNormal or
 * insertIntoNormal and reports the span that changed. Otherwise it edits and then runs a full
 * normalize. The lookups compare times in minutes after noon.
 */
#include "scenario.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>

// Unlike the other constructors, this one leaves uuid as a null QUuid instead of creating a new
// one.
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

int Scenario::order() const
{
    // Bit 0 is Monday. For days 0x14 the first set bit is bit 2, so order is 3. A mask of 0x80
    // alone gives 8, and 0 gives 9.
    for (int weekday = 0; weekday < 7; ++weekday) {
        if (days & (1u << weekday))
            return weekday + 1;
    }
    return (days & 0x80) ? 8 : 9;
}

namespace {

bool earlier(const LumiEvent& a, const LumiEvent& b)
{
    // Orders by hour, then minute, the same order as time(); brightness plays no part.
    return a.hour != b.hour ? a.hour < b.hour : a.minute < b.minute;
}

// As normalize() leaves them: in time order, no two at one time, no level repeated.
bool isNormal(const LumiEventList& events)
{
    // adjacent_find looks for the first neighbouring pair that is not strictly earlier with a
    // different level. An empty list, or one with a single point, counts as normal.
    const auto unlike = [](const LumiEvent& a, const LumiEvent& b) { return earlier(a, b) && a.br != b.br; };
    return std::adjacent_find(events.begin(), events.end(), std::not_fn(unlike)) == events.end();
}

// The point at t minutes after noon with the percent's brightness, both rounded.
LumiEvent pointAt(double t, double percent)
{
    // For example, t = 754.6 rounds to 755 minutes, which gives hour 12 and minute 35. 50 percent
    // gives 127.5, which rounds to brightness 128.
    const long long minutes = std::llround(t);
    const unsigned hour = static_cast<std::uint16_t>(minutes) / 60;
    LumiEvent e;
    e.hour = static_cast<std::uint8_t>(hour);
    e.minute = static_cast<std::uint8_t>(minutes - 60LL * hour);
    e.br = static_cast<std::uint8_t>(std::llround(255.0 * percent / 100.0));
    return e;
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

// For points at 12:00 br 0, 13:00 br 0 and 14:00 br 255, the 13:00 point repeats its level and is
// dropped.
void Scenario::normalize(LumiEvent* keep)
{
    sort();
    auto current = events.begin();
    while (current != events.end()) {
        const auto next = std::next(current);
        if (next == events.end())
            break;
        // Of two points at one time, the current one is erased unless it is keep. Since the sort
        // is stable, the point added later survives.
        if (current->sameTimeAs(*next)) {
            if (&*current != keep)
                current = events.erase(current);
            else
                events.erase(next);
        } else if (next->br == current->br) {
            // current stays in place after the erase, so it is compared again with the point that
            // now follows it.
            events.erase(next);
        } else {
            current = next;
        }
    }
}

void Scenario::insertLumiEvent(const LumiEvent& e)
{
    // The stable sort puts the new point after any existing point at the same time, so
    // normalize(nullptr) would keep the new one.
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
    insertLumiEvent(pointAt(t, percent));
}

void Scenario::removeLumiEvent(LumiEvent* e)
{
    // Matches by address, so a pointer to a point not in this list changes nothing.
    for (auto it = events.begin(); it != events.end(); ++it) {
        if (&*it == e) {
            events.erase(it);
            return;
        }
    }
}

// In normalised points an edit can only make its neighbours repeat a level, so normalize()
// would drop at most one of them: it is dropped here without a pass over all points.
std::optional<Scenario::Edit> Scenario::addOrRemoveLumiEvent(double t, double percent, double tolerance)
{
    // Taken before any change, since the fast paths depend on the points having been normal.
    const bool wasNormal = isNormal(events);
    const auto found = firstWithin(t, tolerance);
    if (wasNormal && found != events.end())
        return removeFromNormal(found);
    const LumiEvent point = pointAt(t, percent);
    // upper_bound gives the place after every point at the same or an earlier time. If the point
    // before that place shares the time, normalize would have to choose between the two, so the
    // fast path is not taken.
    const auto at = std::upper_bound(events.begin(), events.end(), point, earlier);
    if (wasNormal && (at == events.begin() || !std::prev(at)->sameTimeAs(point)))
        return insertIntoNormal(at, point);
    // The fallback makes the plain edit and then a full normalize, and reports no span.
    if (found != events.end())
        events.erase(found);
    else
        insertLumiEvent(point);
    normalize(nullptr);
    return std::nullopt;
}

Scenario::Edit Scenario::removeFromNormal(LumiEventList::iterator found)
{
    // The position is counted before the erase, which makes found invalid.
    const auto first = std::size_t(std::distance(events.begin(), found));
    const auto at = events.erase(found);
    // After an erase, only the two points on either side of the gap can repeat a level. If they
    // do, the later one goes too. For example, levels 0, 128, 0 with 128 removed become a single
    // point of level 0, and the Edit is {first, 2, 0}.
    if (at == events.begin() || at == events.end() || std::prev(at)->br != at->br)
        return Edit{first, 1, 0};
    events.erase(at);
    return Edit{first, 2, 0};
}

Scenario::Edit Scenario::insertIntoNormal(LumiEventList::iterator at, const LumiEvent& point)
{
    const auto first = std::size_t(std::distance(events.begin(), at));
    // A point that would repeat the level of the point before it would be dropped by normalize, so
    // nothing changes.
    if (at != events.begin() && std::prev(at)->br == point.br)
        return Edit{first, 0, 0};
    std::size_t removed = 0;
    // The point after the new one would repeat the new level, so the new point takes its place.
    if (at != events.end() && at->br == point.br) {
        at = events.erase(at);
        removed = 1;
    }
    events.insert(at, point);
    return Edit{first, removed, 1};
}

LumiEvent* Scenario::findLumiEvent(double t, double tolerance)
{
    const auto found = firstWithin(t, tolerance);
    return found == events.end() ? nullptr : &*found;
}

LumiEventList::iterator Scenario::firstWithin(double t, double tolerance)
{
    // Because fabs is applied to tolerance, a negative tolerance acts like its size. The match is
    // the first in list order, not the nearest.
    return std::find_if(events.begin(), events.end(),
                        [&](const LumiEvent& e) { return std::fabs(e.time() - t) <= std::fabs(tolerance); });
}

LumiEvent* Scenario::findLumiRange(double t)
{
    LumiEvent* before = nullptr;
    for (LumiEvent& e : events) {
        // The last point in list order that is strictly before t. The result is null when t is at
        // or before every point.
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
    return grId == other.grId && days == other.days && month == other.month && dom == other.dom;
}
