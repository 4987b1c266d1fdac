#pragma once

#include <QString>
#include <QStringView>

// The length of the traffic monitor's log, cut at whole lines.
namespace LogTrim {

// The traffic monitor keeps about this many characters of its log.
constexpr int monitorLimit = 10000;

// The log with whole leading lines removed until it holds at most limit characters. A line
// ends at the first carriage return of the log, else at its first line feed; a break within
// the first 100 characters, or none at all, costs 100 characters instead.
QString trimmed(QString log, int limit = monitorLimit);
// How many leading characters trimmed removes from log.
int headLength(QStringView log, int limit = monitorLimit);

} // namespace LogTrim
