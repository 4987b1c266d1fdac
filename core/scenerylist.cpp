#include "scenerylist.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <tuple>

namespace {

bool listedBefore(const Scenario& a, const Scenario& b)
{
    if (a.grId != b.grId)
        return a.grId < b.grId;
    if (a.month != b.month)
        return a.month < b.month;
    if (a.dom != b.dom)
        return a.dom < b.dom;
    return a.order() < b.order();
}

// Whether insert() of each in turn would leave every scenario as it is: none names a weekday of
// an earlier one of its group, nor the date of an earlier one of its group without weekdays.
// Lists that insert() built are such.
bool takeNothingFromEachOther(const std::list<Scenario>& scenarios)
{
    std::map<int, unsigned char> daysOfGroup;
    std::set<std::tuple<int, unsigned char, unsigned char>> datesWithoutDays;
    for (const Scenario& s : scenarios) {
        unsigned char& taken = daysOfGroup[s.grId];
        if ((s.days & taken) != 0)
            return false;
        if ((s.month != 0 || s.dom != 0) && datesWithoutDays.count({s.grId, s.month, s.dom}) != 0)
            return false;
        taken |= s.days;
        if (s.days == 0)
            datesWithoutDays.insert({s.grId, s.month, s.dom});
    }
    return true;
}

} // namespace

SceneryList SceneryList::merged(const SceneryList* lists, int count)
{
    SceneryList all;
    for (int i = 0; i < count; ++i)
        all.std::list<Scenario>::insert(all.end(), lists[i].begin(), lists[i].end());
    // Nothing moves between scenarios then, so one sort orders them as a sort per insert would.
    if (takeNothingFromEachOther(all)) {
        all.sort(listedBefore);
        return all;
    }
    all.clear();
    for (int i = 0; i < count; ++i) {
        for (const Scenario& scenario : lists[i])
            all.insert(scenario);
    }
    return all;
}

void SceneryList::insert(const Scenario& s)
{
    yieldTo(s);
    push_back(s);
    sort(listedBefore);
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
