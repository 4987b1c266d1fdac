#pragma once

#include "ncbinfo.h"

#include <QByteArray>

#include <cstdint>
#include <map>

// The text of "ncb.cnf" for the given records, byte for byte what QJsonDocument writes indented
// for the same object; written directly, since a city's object costs as much to build as to write.
QByteArray recordsText(const std::map<std::uint16_t, NCB_Info>& records);

// A number as the JSON writer puts it.
QByteArray jsonNumber(double value);
