#pragma once

#include <QString>

// The lamp power typed on the power page. A text that is no whole decimal number reads as 0;
// a whole number outside 0..65535 is refused.
namespace Wattage {

struct Entry
{
    bool valid = true;
    int watt = 0;
    // The number as typed, for the message that refuses it.
    QString shown;
};

Entry read(const QString& text);

} // namespace Wattage
