/*
 * Gives a switch point's minutes after noon and compares two points' times exactly.
 */
#include "lumieventlist.h"

double LumiEvent::time() const
{
    return hour * 60.0 + minute;
}

bool LumiEvent::sameTimeAs(const LumiEvent& other) const
{
    return hour == other.hour && minute == other.minute;
}
