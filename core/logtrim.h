#pragma once

#include <QString>
#include <QStringView>

// The traffic monitor keeps about this many characters of its log.
constexpr int monitorLogLimit = 10000;

// The log with whole leading lines removed until it holds at most limit characters. A line
// ends at the first carriage return of the log, else at its first line feed; a break within
// the first 100 characters, or none at all, costs 100 characters instead.
QString trimmedLog(QString log, int limit = monitorLogLimit);
// How many leading characters trimmedLog removes from log.
int trimmedHeadLength(QStringView log, int limit = monitorLogLimit);
