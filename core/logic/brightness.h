#pragma once

// Brightness arithmetic of the live page and of the maximum-brightness setting.
namespace Brightness {

// The lowest and highest maximum brightness in percent that a unit takes.
constexpr int minMaximum = 20;
constexpr int maxMaximum = 100;

// A live slider value 0..100 moved to the nearest multiple of 5 (halves up).
int snappedLivePercent(int value);

// The byte 0..255 sent for a live slider value: 2.55 times its snapped percentage, halves up.
int liveByte(int value);

// A maximum-brightness slider value 20..100 moved to a multiple of 5: a remainder of 1
// goes down, 2 to 4 go up.
int snappedMaximum(int value);

// A maximum brightness kept inside minMaximum..maxMaximum.
int clampedMaximum(int percent);

} // namespace Brightness
