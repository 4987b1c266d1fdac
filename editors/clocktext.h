#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

// The clock lines of the real-time clock dialog and the clock members of its requests.
// Day names are the dialog's (SetRealtimeClockDialog::getDayName).
namespace ClockText {

// The unit's clock from a "getRTC" result, e.g. "Friday 05.03.21 07:04:09"; members that are
// missing or not whole numbers count as 0.
QString ncbLine(const QJsonObject& result);

// The computer's clock, e.g. "Monday 14.12.26 17:05:09".
QString computerLine(const QDateTime& time);

// The "data" of "setRTC" for a time: day, month, two-digit year, dow (1 = Monday), hour, min, sec.
QJsonObject setData(const QDateTime& time);

} // namespace ClockText
