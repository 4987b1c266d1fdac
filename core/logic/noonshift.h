#pragma once

// Inside the program a switch point's hour counts from 12:00 noon and a weekday mask names the
// day on which the noon-to-noon period begins; on the wire to the units the hour is the
// wall-clock hour and the mask names the day on which the switch point happens.
namespace NoonShift {

struct Time
{
    int hour;
    int days;
};

// Bit 7 names no weekday and is dropped, so the mask sent stays within 0x7F.
Time toWire(unsigned char hour, unsigned char days);
// Values as received; the result is in bytes (low 8 bits).
Time fromWire(int hour, int days);

} // namespace NoonShift
