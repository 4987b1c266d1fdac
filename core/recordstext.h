#pragma once

#include "ncbinfo.h"

#include <QByteArray>

#include <cstdint>
#include <map>

// The text of "ncb.cnf", byte for byte what QJsonDocument writes indented for the same object;
// written directly, since a city's object costs as much to build as to write.
namespace RecordsText {

// The text for the given records.
QByteArray of(const std::map<std::uint16_t, NCB_Info>& records);

// A number as the JSON writer puts it.
QByteArray jsonNumber(double value);

} // namespace RecordsText
