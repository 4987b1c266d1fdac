#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

// One switch point as it travels in "SceneryUpload" and "SceneryDownload": the wall-clock
// time, the weekdays on which it happens (bit 0 Monday .. bit 6 Sunday) or a calendar date,
// the group number 1..16 and the brightness 0..255.
struct SceneryRecord
{
    int hour = 0;
    int minute = 0;
    int days = 0;
    int dom = 0;
    int month = 0;
    int grNo = 1;
    int br = 0;

    // Empty when the value is a valid record, else what is wrong with it.
    static QString read(const QJsonValue& value, SceneryRecord* record);
    QJsonObject toJson() const;

    bool isDated() const;
    // A dated record belongs to the noon-to-noon period that starts on its date, so its points
    // before noon happen on the following morning.
    bool matchesPeriodDate(const QDate& periodStart) const;
    bool firesAt(const QDateTime& minute) const;
};
