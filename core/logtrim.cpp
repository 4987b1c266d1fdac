/*
 * Drops leading text from a log until it fits the limit, removing a line or 100 characters per
 * step.
 */
#include "logtrim.h"

namespace {
constexpr int shortestDroppedLine = 100;
}

QString trimmedLog(QString log, int limit)
{
    while (log.size() > limit) {
        int pos = log.indexOf(QLatin1Char('\r'));
        if (pos < 0)
            pos = log.indexOf(QLatin1Char('\n'));
        // A first break at 30, or no break at all (pos -1), removes 100 characters.
        log.remove(0, pos >= shortestDroppedLine ? pos + 1 : shortestDroppedLine);
    }
    return log;
}
