// Scenario pieces as tests write them: switch points and the records the NCB sends.
#pragma once

#include "lumieventlist.h"

#include <QJsonObject>

#include <cstdint>

inline LumiEvent eventAt(int hour, int minute, int br)
{
    LumiEvent e;
    e.hour = static_cast<std::uint8_t>(hour);
    e.minute = static_cast<std::uint8_t>(minute);
    e.br = static_cast<std::uint8_t>(br);
    return e;
}

// One scenario record as the NCB transfers it.
inline QJsonObject wireRecord(int hour, int minute, int days, int dom, int month, int grNo, int br)
{
    return {{"hour", hour}, {"minute", minute}, {"days", days}, {"dom", dom},
            {"month", month}, {"grNo", grNo}, {"br", br}};
}
