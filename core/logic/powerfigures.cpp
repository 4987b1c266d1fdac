/*
 * Turns power records into the figures that are shown. ofRecord converts a single record. ofUnit
 * adds up a unit's records, using EnergySum so that the energy sums cannot overflow. Both fill the
 * savings last, from the energies that are already truncated.
 */
#include "powerfigures.h"

namespace {

constexpr std::uint64_t countsPerKWhAtOneWatt = 120000;

std::int64_t savingOf(std::uint64_t full, std::uint64_t dimmed)
{
    // Both are at most 2^64 / 120000, far inside the signed range.
    return std::int64_t(full) - std::int64_t(dimmed);
}

// Sum of watt x counter / 120000 over many records without overflow: each product fits
// 64 bits (16-bit watts, 48-bit counters), their sum need not, so whole kWh and the
// remainders are added apart.
class EnergySum
{
public:
    void add(std::uint64_t watt, std::uint64_t counter)
    {
        // Remainders are added before they are divided, so parts of a kWh from different records
        // still count. Two products of 60000 each give whole 0 and remainder 120000, which makes 1
        // kWh; dividing each product on its own would give 0.
        const std::uint64_t product = watt * counter;
        whole += product / countsPerKWhAtOneWatt;
        remainder += product % countsPerKWhAtOneWatt;
    }
    std::uint64_t kWh() const { return whole + remainder / countsPerKWhAtOneWatt; }

private:
    std::uint64_t whole = 0;
    std::uint64_t remainder = 0;
};

void fillSavings(PowerFigures::Figures& figures)
{
    figures.totalSaving = savingOf(figures.totalFull, figures.totalDimmed);
    figures.periodSaving = savingOf(figures.periodFull, figures.periodDimmed);
}

}

namespace PowerFigures {

Figures ofRecord(const PowerConsumptionInfo& record)
{
    Figures figures;
    figures.watt = record.watt;
    // With 100 W and brightness 128: dimmedWatt is 12800 / 255 = 50, and brightnessPercent is
    // 12800 / 255 = 50.
    figures.dimmedWatt = record.watt * record.brightness / 255;
    figures.brightnessPercent = record.brightness * 100 / 255;
    figures.totalFull = PowerConsumptionInfo::kWh(record.watt, record.totalFull);
    figures.totalDimmed = PowerConsumptionInfo::kWh(record.watt, record.totalDimmed);
    figures.periodFull = PowerConsumptionInfo::kWh(record.watt, record.periodFull);
    figures.periodDimmed = PowerConsumptionInfo::kWh(record.watt, record.periodDimmed);
    fillSavings(figures);
    return figures;
}

Figures ofUnit(const PowerConsumptionInfoSet& records)
{
    std::uint64_t watt = 0;
    std::uint64_t wattTimesBrightness = 0;
    EnergySum totalFull, totalDimmed, periodFull, periodDimmed;
    for (const auto& entry : records) {
        const PowerConsumptionInfo& record = entry.second;
        // A record with a negative group id is left out, such as one that keeps the default -1 of
        // Null.
        if (record.grId < 0)
            continue;
        watt += record.watt;
        // The products are summed before the single division by 255. Two 1 W records at brightness
        // 128 would each give 128 / 255 = 0 alone, but together they give 256 / 255 = 1.
        wattTimesBrightness += record.watt * record.brightness;
        totalFull.add(record.watt, record.totalFull);
        totalDimmed.add(record.watt, record.totalDimmed);
        periodFull.add(record.watt, record.periodFull);
        periodDimmed.add(record.watt, record.periodDimmed);
    }
    Figures figures;
    figures.watt = watt;
    // brightnessPercent is never set here and stays 0.
    figures.dimmedWatt = wattTimesBrightness / 255;
    figures.totalFull = totalFull.kWh();
    figures.totalDimmed = totalDimmed.kWh();
    figures.periodFull = periodFull.kWh();
    figures.periodDimmed = periodDimmed.kWh();
    fillSavings(figures);
    return figures;
}

} // namespace PowerFigures
