#pragma once

#include "sceneryrecord.h"

#include <QHash>
#include <QJsonArray>
#include <QVector>

#include <array>

// The switch points an NCB holds since its last upload, and which of them fire when.
// Its memory is bounded like an NCB's; the points are kept indexed by their time of day, so
// finding those of one minute does not walk them all.
class ScenarioSchedule
{
public:
    static constexpr int maxRecords = 4096;

    // Empty when every element is a valid record (the schedule then holds them), else the problem.
    QString read(const QJsonValue& value);
    QJsonArray toJson() const;

    // The switch points reached at this minute of the NCB's clock, in upload order. For a group
    // whose records include a date of the current noon-to-noon period, only its dated records count.
    QVector<SceneryRecord> switchesAt(const QDateTime& minute) const;

private:
    static int dateKey(int month, int day);
    void index();

    QVector<SceneryRecord> records;
    // Per minute of the day, the positions in records of the points at that minute, ascending.
    std::array<QVector<int>, 24 * 60> byMinuteOfDay;
    // Per date (dateKey), the bits (1 << grNo) of the groups with a record for that date.
    QHash<int, int> datedGroups;
};
