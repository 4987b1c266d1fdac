#pragma once

#include "powerconsumptioninfo.h"

#include <QtGlobal>

// One group's power record as the NCB reports it: the lamps' watts, their brightness and the
// counters of full and dimmed energy, in total and for the period.
inline PowerConsumptionInfo powerRecord(int grId, quint64 watt, quint64 brightness, quint64 totalFull = 0,
                                        quint64 totalDimmed = 0, quint64 periodFull = 0, quint64 periodDimmed = 0)
{
    PowerConsumptionInfo record;
    record.grId = grId;
    record.watt = watt;
    record.brightness = brightness;
    record.totalFull = totalFull;
    record.totalDimmed = totalDimmed;
    record.periodFull = periodFull;
    record.periodDimmed = periodDimmed;
    return record;
}
