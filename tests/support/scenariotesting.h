// Scenario pieces as tests write and compare them: switch points, the points of a scenario as
// text, and the records the NCB sends.
#pragma once

#include "lumieventlist.h"
#include "scenario.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

inline LumiEvent eventAt(int hour, int minute, int br)
{
    LumiEvent e;
    e.hour = static_cast<std::uint8_t>(hour);
    e.minute = static_cast<std::uint8_t>(minute);
    e.br = static_cast<std::uint8_t>(br);
    return e;
}

// The points in list order as "minutes after noon/brightness", space-separated.
inline QString describe(const Scenario& s)
{
    QStringList parts;
    for (const LumiEvent& e : s.events)
        parts << QStringLiteral("%1/%2").arg(e.time()).arg(e.br);
    return parts.join(QLatin1Char(' '));
}

// One scenario record as the NCB transfers it.
inline QJsonObject wireRecord(int hour, int minute, int days, int dom, int month, int grNo, int br)
{
    return {{"hour", hour}, {"minute", minute}, {"days", days}, {"dom", dom},
            {"month", month}, {"grNo", grNo}, {"br", br}};
}

// Many points that run backwards through the day again and again: point k of count lies
// 1439 - k % 1440 minutes after noon with brightness (k / 1440) % 256. Taken in one by one, they
// end up in time order, the points of one time in the order they came.
constexpr int dayMinutes = 1440;

inline LumiEvent backwardsPoint(int k)
{
    const int time = dayMinutes - 1 - k % dayMinutes;
    return eventAt(time / 60, time % 60, (k / dayMinutes) % 256);
}

inline std::vector<LumiEvent> backwardsPointsInTimeOrder(int count)
{
    std::vector<LumiEvent> sorted;
    for (int time = 0; time < dayMinutes; ++time) {
        for (int k = dayMinutes - 1 - time; k < count; k += dayMinutes)
            sorted.push_back(backwardsPoint(k));
    }
    return sorted;
}

inline bool holdsInOrder(const LumiEventList& events, const std::vector<LumiEvent>& expected)
{
    if (events.size() != expected.size())
        return false;
    auto e = events.begin();
    for (const LumiEvent& x : expected) {
        if (e->hour != x.hour || e->minute != x.minute || e->br != x.br)
            return false;
        ++e;
    }
    return true;
}
