#include "clocktext.h"

#include <QCoreApplication>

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

QString dayName(int index)
{
    static const char* const day_names[] = {
        QT_TRANSLATE_NOOP("SetRealtimeClockDialog", "Monday"),
        QT_TRANSLATE_NOOP("SetRealtimeClockDialog", "Tuesday"),
        QT_TRANSLATE_NOOP("SetRealtimeClockDialog", "Wednesday"),
        QT_TRANSLATE_NOOP("SetRealtimeClockDialog", "Thursday"),
        QT_TRANSLATE_NOOP("SetRealtimeClockDialog", "Friday"),
        QT_TRANSLATE_NOOP("SetRealtimeClockDialog", "Saturday"),
        QT_TRANSLATE_NOOP("SetRealtimeClockDialog", "Sunday"),
    };
    if (index < 0 || index > 6)
        return QStringLiteral("???");
    return QCoreApplication::translate("SetRealtimeClockDialog", day_names[index]);
}

QString ncbLine(const QJsonObject& result)
{
    return dayName(member(result, "dow") - 1) + QLatin1Char(' ') + twoDigits(member(result, "day"))
           + QLatin1Char('.') + twoDigits(member(result, "month")) + QLatin1Char('.')
           + twoDigits(member(result, "year")) + QLatin1Char(' ') + twoDigits(member(result, "hour"))
           + QLatin1Char(':') + twoDigits(member(result, "min")) + QLatin1Char(':')
           + twoDigits(member(result, "sec"));
}

QString computerLine(const QDateTime& time)
{
    return dayName(time.date().dayOfWeek() - 1) + time.toString(QStringLiteral(" dd.MM.yy hh:mm:ss"));
}

QJsonObject setData(const QDateTime& time)
{
    const QDate date = time.date();
    const QTime clock = time.time();
    return {{"day", date.day()},         {"month", date.month()},   {"year", date.year() % 100},
            {"dow", date.dayOfWeek()},   {"hour", clock.hour()},    {"min", clock.minute()},
            {"sec", clock.second()}};
}

} // namespace ClockText
