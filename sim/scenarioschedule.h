#pragma once

#include "sceneryrecord.h"

#include <QJsonArray>
#include <QVector>

// The switch points an NCB holds since its last upload, and which of them fire when.
class ScenarioSchedule
{
public:
    // Empty when every element is a valid record (the schedule then holds them), else the problem.
    QString read(const QJsonValue& value);
    QJsonArray toJson() const;

    // The switch points reached at this minute of the NCB's clock, in upload order. For a group
    // whose records include a date of the current noon-to-noon period, only its dated records count.
    QVector<SceneryRecord> switchesAt(const QDateTime& minute) const;

private:
    bool hasDateFor(int grNo, const QDate& periodStart) const;

    QVector<SceneryRecord> records;
};
