/*
 * Cuts whole leading lines off the traffic log until at most limit characters remain: headLength
 * works out how many characters go and trimmed removes them. headLength holds two BreakFinders,
 * one for carriage returns and one for line feeds. Each remembers its last hit, so the searches
 * from an ever-rising start pass over the log only once.
 */
#include "logtrim.h"

namespace {

constexpr int shortestDroppedLine = 100;

// The first ch at or after from, remembered across calls so that the log is searched once.
class BreakFinder
{
public:
    BreakFinder(QStringView log, QChar ch)
        : log(log)
        , ch(ch)
    {
    }

    int firstFrom(int from)
    {
        // Searches again only when the remembered hit lies before from, because from never falls.
        // Once a search finds nothing, no later search can find anything either.
        if (!exhausted && found < from) {
            found = int(log.indexOf(ch, from));
            exhausted = found < 0;
        }
        return found;
    }

private:
    QStringView log;
    QChar ch;
    int found = -1;
    bool exhausted = false;
};

} // namespace

namespace LogTrim {

QString trimmed(QString log, int limit)
{
    log.remove(0, headLength(log, limit));
    return log;
}

int headLength(QStringView log, int limit)
{
    BreakFinder carriageReturns(log, QLatin1Char('\r'));
    BreakFinder lineFeeds(log, QLatin1Char('\n'));
    int start = 0;
    while (log.size() - start > limit) {
        int pos = carriageReturns.firstFrom(start);
        if (pos < 0)
            pos = lineFeeds.firstFrom(start);
        if (pos >= 0)
            pos -= start;
        // pos is the break's offset from start, or -1. With limit 10000 and a log of 10050
        // characters whose first '\r' is 30 characters in, start becomes 100 and the loop ends. A
        // break 150 characters in would instead advance start by 151.
        start += pos >= shortestDroppedLine ? pos + 1 : shortestDroppedLine;
    }
    return start;
}

} // namespace LogTrim
