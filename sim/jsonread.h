#pragma once

#include <QJsonValue>

// Strict reading of request values: a number counts only when it is whole and in range.
namespace JsonRead {

bool integer(const QJsonValue& value, int min, int max, int* out);
// A number within min..max (never infinite), cut to a whole number.
bool wholePart(const QJsonValue& value, double min, double max, qint64* out);

} // namespace JsonRead
