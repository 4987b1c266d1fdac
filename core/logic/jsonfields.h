#pragma once

#include <QJsonObject>
#include <QLatin1String>

#include <cstdint>

// How the scenario files and the units' scenario records read their JSON fields.
namespace JsonFields {

// A whole-number field of a JSON record; missing or of another type reads as 0.
inline int integerOf(const QJsonObject& record, const char* key)
{
    return record.value(QLatin1String(key)).toInt(0);
}

// The low byte of a number, as the controllers keep it.
inline std::uint8_t byteOf(int value)
{
    return static_cast<std::uint8_t>(value & 0xFF);
}

} // namespace JsonFields
