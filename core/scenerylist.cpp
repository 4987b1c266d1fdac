#include "scenerylist.h"

#include <algorithm>
#include <iterator>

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
