#pragma once

#include <QString>

// The time of a scenario switch as its notice shows it.
namespace SwitchTime {

// The clock part "%H:%M:%S" of a driver time "%Y-%m-%d %H:%M:%S" (read as POSIX strptime
// reads it; text after the seconds is ignored), or "???" when the text is no such time.
QString clockText(const QString& time);

} // namespace SwitchTime
