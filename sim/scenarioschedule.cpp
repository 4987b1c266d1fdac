/*
 * Parses an uploaded JSON array into switch points and replaces the held ones only when every
 * element is valid. After each accepted upload it rebuilds two indexes: the record positions for
 * each minute of the day, and for each month/day key a bitmask of the groups that have a dated
 * record. switchesAt uses both. It looks only at the records of the asked minute, and for each
 * group it picks either the dated or the undated records of the current noon-to-noon period.
 * toJson returns the records in upload order.
 */
#include "scenarioschedule.h"

QString ScenarioSchedule::read(const QJsonValue& value)
{
    if (!value.isArray())
        return QStringLiteral("\"data\" must be an array of records");
    const QJsonArray array = value.toArray();
    if (array.size() > maxRecords)
        return QStringLiteral("%1 records, but an NCB holds at most %2").arg(array.size()).arg(maxRecords);
    // The records are collected here first so that a bad element returns early and leaves the
    // previous records and indexes untouched.
    QVector<SceneryRecord> uploaded;
    for (int i = 0; i < array.size(); ++i) {
        SceneryRecord record;
        const QString problem = SceneryRecord::read(array.at(i), &record);
        if (!problem.isEmpty())
            return QStringLiteral("record %1: %2").arg(i).arg(problem);
        uploaded.append(record);
    }
    records = uploaded;
    index();
    return {};
}

QJsonArray ScenarioSchedule::toJson() const
{
    QJsonArray array;
    for (const SceneryRecord& record : records)
        array.append(record.toJson());
    return array;
}

int ScenarioSchedule::dateKey(int month, int day)
{
    // A day is at most 31, so month * 32 + day never collides: 29 February gives 93 and 1 March
    // gives 97.
    return month * 32 + day;
}

void ScenarioSchedule::index()
{
    // All 1440 lists are emptied first; otherwise positions from the previous upload would stay
    // and point at the wrong records.
    for (QVector<int>& minute : byMinuteOfDay)
        minute.clear();
    datedGroups.clear();
    for (int i = 0; i < records.size(); ++i) {
        const SceneryRecord& record = records.at(i);
        // SceneryRecord::read bounds hour to 0..23 and minute to 0..59, so the slot is 0..1439;
        // 18:30 goes to 1110.
        byMinuteOfDay[std::size_t(record.hour * 60 + record.minute)].append(i);
        // Each group sets one bit per date it names, so several records of one group on one date
        // give a single bit.
        if (record.isDated())
            datedGroups[dateKey(record.month, record.dom)] |= 1 << record.grNo;
    }
}

QVector<SceneryRecord> ScenarioSchedule::switchesAt(const QDateTime& minute) const
{
    // Minutes before noon belong to the previous day's period: 05:00 on 2 March looks up 1 March.
    const QDate periodStart = minute.addSecs(-12 * 3600).date();
    const int groupsWithDate = datedGroups.value(dateKey(periodStart.month(), periodStart.day()));
    const QTime time = minute.time();
    QVector<SceneryRecord> switches;
    for (const int i : byMinuteOfDay[std::size_t(time.hour() * 60 + time.minute())]) {
        const SceneryRecord& record = records.at(i);
        const bool groupHasDate = (groupsWithDate & (1 << record.grNo)) != 0;
        // A group with a dated record for this period uses only its dated records, and a group
        // without one uses only its undated records.
        if (record.isDated() != groupHasDate)
            continue;
        if (record.firesAt(minute))
            switches.append(record);
    }
    return switches;
}
