#include "scenerylist.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace {

// Listing order: group id, month, day of month, first weekday.
using Key = std::tuple<int, unsigned char, unsigned char, int>;

Key keyOf(const Scenario& s)
{
    return {s.grId, s.month, s.dom, s.order()};
}

bool listedBefore(const Scenario& a, const Scenario& b)
{
    return keyOf(a) < keyOf(b);
}

// insert() of one scenario after another on a list in listing order, with the sort of each
// insert left out. That sort is stable, so among the scenarios of one key those whose key rose to
// it (days taken away) come first, then those that had it already, then those whose key fell to it
// (a date taken away) and the new one. A rank per key keeps that order; sorting by key and rank
// once gives the list that sorting after every insert gives.
class InsertionReplay
{
public:
    explicit InsertionReplay(std::list<Scenario>& present)
    {
        for (Scenario& s : present) {
            rankOf[&s] = ends[keyOf(s)].back++;
            hold(s);
        }
    }

    // added: the newest scenario, already at the end of the list.
    void insert(Scenario& added)
    {
        // Dates first: a scenario that loses its last day in this insert keeps its date until a later one.
        placeAtBack(takeDate(added));
        placeAtFront(takeDays(added));
        rankOf[&added] = ends[keyOf(added)].back++;
        hold(added);
    }

    bool before(const Scenario& a, const Scenario& b) const
    {
        const Key keyA = keyOf(a);
        const Key keyB = keyOf(b);
        return keyA != keyB ? keyA < keyB : rankOf.at(&a) < rankOf.at(&b);
    }

private:
    using Date = std::tuple<int, unsigned char, unsigned char>;

    // A scenario whose key changed, with its place before the change.
    struct Moved
    {
        Key from;
        long rank;
        Scenario* scenario;

        bool operator<(const Moved& other) const
        {
            return std::tie(from, rank) < std::tie(other.from, other.rank);
        }
    };

    // The ranks given to one key so far run from front to back - 1.
    struct Ends
    {
        long front = 0;
        long back = 0;
    };

    // Only these can still change: the scenarios with days, and those without days on a date.
    void hold(Scenario& s)
    {
        if (s.days != 0)
            withDays[s.grId].push_back(&s);
        else if (s.month != 0 || s.dom != 0)
            onDate[Date{s.grId, s.month, s.dom}].push_back(&s);
    }

    std::vector<Moved> takeDate(const Scenario& added)
    {
        std::vector<Moved> moved;
        if (added.month == 0 && added.dom == 0)
            return moved;
        const auto found = onDate.find(Date{added.grId, added.month, added.dom});
        if (found == onDate.end())
            return moved;
        for (Scenario* s : found->second) {
            moved.push_back({keyOf(*s), rankOf[s], s});
            s->month = 0;
            s->dom = 0;
        }
        onDate.erase(found);
        return moved;
    }

    std::vector<Moved> takeDays(const Scenario& added)
    {
        std::vector<Moved> moved;
        const auto found = withDays.find(added.grId);
        if (added.days == 0 || found == withDays.end())
            return moved;
        std::vector<Scenario*> kept;
        for (Scenario* s : found->second) {
            const Key from = keyOf(*s);
            s->days &= static_cast<unsigned char>(~added.days);
            if (keyOf(*s) != from)
                moved.push_back({from, rankOf[s], s});
            if (s->days != 0)
                kept.push_back(s);
            else
                hold(*s);
        }
        found->second = std::move(kept);
        return moved;
    }

    // Keys only rise here, so the moved ones were listed before every scenario of their new key.
    void placeAtFront(std::vector<Moved> moved)
    {
        std::sort(moved.rbegin(), moved.rend());
        for (const Moved& m : moved)
            rankOf[m.scenario] = --ends[keyOf(*m.scenario)].front;
    }

    // Keys only fall here, so the moved ones were listed after every scenario of their new key.
    void placeAtBack(std::vector<Moved> moved)
    {
        std::sort(moved.begin(), moved.end());
        for (const Moved& m : moved)
            rankOf[m.scenario] = ends[keyOf(*m.scenario)].back++;
    }

    std::unordered_map<const Scenario*, long> rankOf;
    std::map<Key, Ends> ends;
    std::map<int, std::vector<Scenario*>> withDays;
    std::map<Date, std::vector<Scenario*>> onDate;
};

} // namespace

SceneryList SceneryList::merged(const SceneryList* lists, int count)
{
    std::vector<Scenario> all;
    for (int i = 0; i < count; ++i)
        all.insert(all.end(), lists[i].begin(), lists[i].end());
    SceneryList list;
    list.insertAll(std::move(all));
    return list;
}

void SceneryList::insert(const Scenario& s)
{
    yieldTo(s);
    push_back(s);
    sort(listedBefore);
}

void SceneryList::insertAll(std::vector<Scenario> scenarios)
{
    if (scenarios.empty())
        return;
    InsertionReplay replay(*this);
    for (Scenario& s : scenarios) {
        push_back(std::move(s));
        replay.insert(back());
    }
    sort([&replay](const Scenario& a, const Scenario& b) { return replay.before(a, b); });
}

void SceneryList::yieldTo(const Scenario& newer)
{
    for (Scenario& older : *this) {
        if (older.grId != newer.grId)
            continue;
        if (older.days != 0) {
            older.days &= static_cast<unsigned char>(~newer.days);
        } else if (older.month == newer.month && older.dom == newer.dom) {
            older.month = 0;
            older.dom = 0;
        }
    }
}

SceneryList::iterator SceneryList::at(unsigned i)
{
    if (i >= size())
        return end();
    return std::next(begin(), i);
}

SceneryList::iterator SceneryList::at(const Scenario& s)
{
    return std::find(begin(), end(), s);
}

SceneryList::iterator SceneryList::find(unsigned char month, unsigned char dom, unsigned char days)
{
    for (auto it = begin(); it != end(); ++it) {
        if (it->month == month && it->dom == dom && it->days == days)
            return it;
    }
    return end();
}

SceneryList::iterator SceneryList::find(QUuid uuid)
{
    for (auto it = begin(); it != end(); ++it) {
        if (it->uuid == uuid)
            return it;
    }
    return end();
}
