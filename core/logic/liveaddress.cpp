/*
 * Checks the live page's address fields and builds the setBR data from them and the slider value.
 */
#include "liveaddress.h"

#include "brightness.h"
#include "groupsperunit.h"

#include <QJsonArray>

namespace LiveAddress {

namespace {

constexpr int maxByte = 255;

} // namespace

int fieldValue(const QString& text)
{
    return text.toInt(nullptr, 10);
}

bool valid(const QString& second, const QString& third)
{
    const int secondByte = fieldValue(second);
    const int thirdByte = fieldValue(third);
    // A field that is not a number reads as 0, so it fails the 1..255 test.
    return secondByte >= 1 && secondByte <= maxByte && thirdByte >= 1 && thirdByte <= maxByte;
}

bool namesGroup(int third)
{
    return third >= 1 && third <= groupsPerUnit;
}

bool fitsByte(int fourth)
{
    return fourth >= 0 && fourth <= maxByte;
}

QJsonObject commandData(std::uint8_t ip0, std::uint8_t ip1, int third, int fourth, int sliderValue)
{
    // A slider value of 52 sends br 128 through Brightness::liveByte.
    return {{"ip", QJsonArray{ip0, ip1, third, fourth}}, {"br", Brightness::liveByte(sliderValue)}};
}

} // namespace LiveAddress
