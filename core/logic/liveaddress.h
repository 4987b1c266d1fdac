#pragma once

#include <QJsonObject>
#include <QString>

#include <cstdint>

// The four-byte lamp address of a live brightness command: the unit's two address bytes,
// then the group number and a fourth byte, both read from the live page's fields.
namespace LiveAddress {

// The decimal value of an address field; a text that is no number counts as 0.
int fieldValue(const QString& text);

// True when the second and third fields both read 1..255.
bool valid(const QString& second, const QString& third);

// True for a third byte that is a group number 1..16.
bool namesGroup(int third);

// True for a fourth byte 0..255; a larger one would go out cut to its low byte.
bool fitsByte(int fourth);

// The "data" of "setBR": {"ip": [ip0, ip1, third, fourth], "br": the byte of the slider value}.
QJsonObject commandData(std::uint8_t ip0, std::uint8_t ip1, int third, int fourth, int sliderValue);

} // namespace LiveAddress
