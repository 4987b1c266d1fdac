#pragma once

#include <cstdint>
#include <map>
#include <regex>
#include <string>

// One group's power record as the driver reports it.
struct PowerConsumptionInfo
{
    int grId = -1;
    std::uint64_t totalFull = 0;
    std::uint64_t totalDimmed = 0;
    std::uint64_t periodFull = 0;
    std::uint64_t periodDimmed = 0;
    std::uint64_t watt = 0;
    std::uint64_t brightness = 0;

    static const PowerConsumptionInfo Null;
    // The driver's record text: four 12-digit counters, 4-digit watts, 2-digit brightness.
    static const std::regex pat;

    // Fills the record from a record text; a text that does not match changes nothing.
    bool decode(const std::string& text);
    std::string encode() const;

    // Energy of a counter: one count is 30 seconds at the lamp power.
    static std::uint64_t kWh(std::uint64_t watt, std::uint64_t counter);
};

struct PowerConsumptionInfoComp
{
    bool operator()(int a, int b) const { return a < b; }
};

// The power records of a unit by group id.
using PowerConsumptionInfoSet = std::map<int, PowerConsumptionInfo, PowerConsumptionInfoComp>;
