#pragma once

#include "powerconsumptioninfo.h"

#include <cstdint>

// What the power page and the power table show of one record, or of all records of a unit:
// powers in watts, brightness in percent, energies in kWh, every division truncated.
// A saving is the difference of the truncated energies; it is negative when the dimmed
// counter runs ahead of the undimmed one.
namespace PowerFigures {

struct Figures
{
    std::uint64_t watt = 0;
    std::uint64_t dimmedWatt = 0;
    std::uint64_t brightnessPercent = 0;
    std::uint64_t totalFull = 0;
    std::uint64_t totalDimmed = 0;
    std::int64_t totalSaving = 0;
    std::uint64_t periodFull = 0;
    std::uint64_t periodDimmed = 0;
    std::int64_t periodSaving = 0;
};

Figures ofRecord(const PowerConsumptionInfo& record);
// Sums over every record with a group id of 0 or more; brightnessPercent stays 0.
Figures ofUnit(const PowerConsumptionInfoSet& records);

} // namespace PowerFigures
