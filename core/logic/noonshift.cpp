#include "noonshift.h"

namespace {

constexpr int weekdayBits = 0x7F;
constexpr int monday = 0x01;
constexpr int sunday = 0x40;
constexpr int hoursToMidnight = 12;

// Every day one day later; Sunday wraps to Monday.
int dayLater(int days)
{
    return ((days << 1) & weekdayBits) | ((days & sunday) ? monday : 0);
}

// Every day one day earlier; Monday wraps to Sunday.
int dayEarlier(int days)
{
    return (days >> 1) | ((days & monday) ? sunday : 0);
}

} // namespace

namespace NoonShift {

Time toWire(unsigned char hour, unsigned char days)
{
    const int weekdays = days & weekdayBits;
    if (hour < hoursToMidnight)
        return {hour + hoursToMidnight, weekdays};
    return {hour - hoursToMidnight, dayLater(weekdays)};
}

Time fromWire(int hour, int days)
{
    if (hour >= hoursToMidnight)
        return {(hour - hoursToMidnight) & 0xFF, days & 0xFF};
    return {(hour + hoursToMidnight) & 0xFF, dayEarlier(days) & 0xFF};
}

} // namespace NoonShift
