/*
 * Integer rounding of slider values to steps of five, and of percentages to bytes.
 */
#include "brightness.h"

#include <algorithm>

namespace Brightness {

int snappedLivePercent(int value)
{
    return (value + 2) / 5 * 5;
}

int liveByte(int value)
{
    const int step = (value + 2) / 5;
    // Slider 52: step (52 + 2) / 5 = 10, then (12750 + 50) / 100 = 128.
    return std::min((step * 1275 + 50) / 100, 255);
}

int snappedMaximum(int value)
{
    return (value + 3) / 5 * 5;
}

int clampedMaximum(int percent)
{
    return std::clamp(percent, minMaximum, maxMaximum);
}

} // namespace Brightness
