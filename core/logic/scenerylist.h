#pragma once

#include "scenario.h"

#include <QUuid>

#include <list>
#include <vector>

// The scenarios of one lamp group (or a merged view of several), in listing order:
// group id, month, day of month, first weekday.
class SceneryList : public std::list<Scenario>
{
public:
    SceneryList() = default;

    // The scenarios of all lists, as insert() of each in turn, list by list, would give them.
    static SceneryList merged(const SceneryList* lists, int count);

    // Adds a copy of s; s takes its weekdays and its date away from the older scenarios
    // of the same group.
    void insert(const Scenario& s);
    // The scenarios in their order, as insert() of each in turn would leave them, with one sort
    // instead of one per scenario. The list must be in listing order, as insert() leaves it.
    void insertAll(std::vector<Scenario> scenarios);
    iterator at(unsigned i);
    // The first scenario equal to s (group, days and date), else end().
    iterator at(const Scenario& s);
    iterator find(unsigned char month, unsigned char dom, unsigned char days);
    iterator find(QUuid uuid);

private:
    void yieldTo(const Scenario& newer);
};
