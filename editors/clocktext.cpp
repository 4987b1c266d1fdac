/*
 * Formats the unit's and the computer's clocks as lines of the same shape and builds the clock
 * members of a setRTC request. The day of week counts from 1 for Monday in the unit's data as in
 * QDate, so both lines pass it to getDayName less one.
 */
#include "clocktext.h"

#include "setrealtimeclockdialog.h"

namespace ClockText {

namespace {

// At least two digits; a longer or negative number is written whole.
QString twoDigits(int value)
{
    return QString::asprintf("%02d", value);
}

int member(const QJsonObject& result, const char* key)
{
    return result.value(QLatin1String(key)).toInt(0);
}

} // namespace

QString ncbLine(const QJsonObject& result)
{
    // Example: dow 5, day 5, month 3, year 21, hour 7, min 4, sec 9 gives getDayName(4) followed
    // by " 05.03.21 07:04:09".
    return SetRealtimeClockDialog::getDayName(member(result, "dow") - 1) + QLatin1Char(' ')
           + twoDigits(member(result, "day"))
           + QLatin1Char('.') + twoDigits(member(result, "month")) + QLatin1Char('.')
           + twoDigits(member(result, "year")) + QLatin1Char(' ') + twoDigits(member(result, "hour"))
           + QLatin1Char(':') + twoDigits(member(result, "min")) + QLatin1Char(':')
           + twoDigits(member(result, "sec"));
}

QString computerLine(const QDateTime& time)
{
    return SetRealtimeClockDialog::getDayName(time.date().dayOfWeek() - 1)
           + time.toString(QStringLiteral(" dd.MM.yy hh:mm:ss"));
}

QJsonObject setData(const QDateTime& time)
{
    const QDate date = time.date();
    const QTime clock = time.time();
    // The year goes out with two digits, as the unit reports it: 2026 is sent as 26.
    return {{"day", date.day()},         {"month", date.month()},   {"year", date.year() % 100},
            {"dow", date.dayOfWeek()},   {"hour", clock.hour()},    {"min", clock.minute()},
            {"sec", clock.second()}};
}

} // namespace ClockText
