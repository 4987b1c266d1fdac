/*
 * Reads and writes a switch point through one table of JSON keys, member pointers and bounds, so
 * read and toJson always handle the same fields. firesAt first compares the time of day. It then
 * uses the calendar date of the noon-to-noon period for dated records and the weekday bits for
 * undated ones.
 */
#include "sceneryrecord.h"

#include "groupsperunit.h"
#include "jsonread.h"

namespace {

struct Member
{
    const char* key;
    int SceneryRecord::*field;
    int min;
    int max;
};

// On the first field that is missing or out of range, read stops, and *record keeps the fields it
// has already read.
const Member members[] = {
    {"hour", &SceneryRecord::hour, 0, 23},  {"minute", &SceneryRecord::minute, 0, 59},
    {"days", &SceneryRecord::days, 0, 255}, {"dom", &SceneryRecord::dom, 0, 31},
    {"month", &SceneryRecord::month, 0, 12}, {"grNo", &SceneryRecord::grNo, 1, groupsPerUnit},
    {"br", &SceneryRecord::br, 0, 255},
};

} // namespace

QString SceneryRecord::read(const QJsonValue& value, SceneryRecord* record)
{
    if (!value.isObject())
        return QStringLiteral("record is not an object");
    const QJsonObject object = value.toObject();
    for (const Member& member : members) {
        if (!JsonRead::integer(object.value(member.key), member.min, member.max, &(record->*member.field)))
            return QStringLiteral("\"%1\" must be a whole number %2..%3").arg(member.key).arg(member.min).arg(member.max);
    }
    return {};
}

QJsonObject SceneryRecord::toJson() const
{
    QJsonObject object;
    for (const Member& member : members)
        object.insert(member.key, this->*member.field);
    return object;
}

bool SceneryRecord::isDated() const
{
    // A record with only one of month and dom set counts as undated and follows its weekday bits.
    return month != 0 && dom != 0;
}

bool SceneryRecord::matchesPeriodDate(const QDate& periodStart) const
{
    return isDated() && periodStart.month() == month && periodStart.day() == dom;
}

bool SceneryRecord::firesAt(const QDateTime& minute) const
{
    if (minute.time().hour() != hour || minute.time().minute() != this->minute)
        return false;
    // Day 24 and month 12 at 06:00 fires on 25 December at 06:00, because 12 hours earlier is
    // still 24 December.
    if (isDated())
        return matchesPeriodDate(minute.addSecs(-12 * 3600).date());
    // dayOfWeek runs from 1 (Monday) to 7 (Sunday). Wednesday (3) therefore tests bit 2, value 4.
    return days & (1 << (minute.date().dayOfWeek() - 1));
}
