#pragma once

#include <cstdint>
#include <list>

// One switch point of a scenario. Hours count from 12:00 noon of the scenario's day,
// so hour 12 is midnight and hour 23 is 11:00 of the next morning.
struct LumiEvent
{
    std::uint8_t hour;
    std::uint8_t minute;
    std::uint8_t br;

    // Minutes after noon, the scale of the scenario graph and the lookups.
    double time() const;
    bool sameTimeAs(const LumiEvent& other) const;
};

// The switch points of one scenario, in ascending time.
class LumiEventList : public std::list<LumiEvent>
{
public:
    using std::list<LumiEvent>::list;
};
