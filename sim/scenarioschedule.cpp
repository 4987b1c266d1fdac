#include "scenarioschedule.h"

QString ScenarioSchedule::read(const QJsonValue& value)
{
    if (!value.isArray())
        return QStringLiteral("\"data\" must be an array of records");
    QVector<SceneryRecord> uploaded;
    const QJsonArray array = value.toArray();
    for (int i = 0; i < array.size(); ++i) {
        SceneryRecord record;
        const QString problem = SceneryRecord::read(array.at(i), &record);
        if (!problem.isEmpty())
            return QStringLiteral("record %1: %2").arg(i).arg(problem);
        uploaded.append(record);
    }
    records = uploaded;
    return {};
}

QJsonArray ScenarioSchedule::toJson() const
{
    QJsonArray array;
    for (const SceneryRecord& record : records)
        array.append(record.toJson());
    return array;
}

QVector<SceneryRecord> ScenarioSchedule::switchesAt(const QDateTime& minute) const
{
    const QDate periodStart = minute.addSecs(-12 * 3600).date();
    QVector<SceneryRecord> switches;
    for (const SceneryRecord& record : records) {
        if (record.isDated() != hasDateFor(record.grNo, periodStart))
            continue;
        if (record.firesAt(minute))
            switches.append(record);
    }
    return switches;
}

bool ScenarioSchedule::hasDateFor(int grNo, const QDate& periodStart) const
{
    for (const SceneryRecord& record : records) {
        if (record.grNo == grNo && record.matchesPeriodDate(periodStart))
            return true;
    }
    return false;
}
