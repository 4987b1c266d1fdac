// The clock, power-record and switch-point values that the simulated NCBs send and take, as the
// tests write and read them.
#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

// The year keeps two digits and dow is Qt's dayOfWeek, 1 for Monday to 7 for Sunday. Example:
// 2024-03-05 14:07:09 gives year 24, dow 2, hour 14.
inline QJsonObject clockData(const QDateTime& time)
{
    return {{"day", time.date().day()},   {"month", time.date().month()}, {"year", time.date().year() % 100},
            {"dow", time.date().dayOfWeek()}, {"hour", time.time().hour()},  {"min", time.time().minute()},
            {"sec", time.time().second()}};
}

// Reverses clockData by adding 2000 to the year; dow is not read, and missing fields read as 0,
// which gives an invalid date.
inline QDateTime clockTime(const QJsonValue& result)
{
    const QJsonObject r = result.toObject();
    return QDateTime(QDate(2000 + r.value("year").toInt(), r.value("month").toInt(), r.value("day").toInt()),
                     QTime(r.value("hour").toInt(), r.value("min").toInt(), r.value("sec").toInt()));
}

struct PowerRecord
{
    quint64 totalFull = 0;
    quint64 totalDimmed = 0;
    quint64 periodFull = 0;
    quint64 periodDimmed = 0;
    // watt and br stay at -1 when powerRecord gets text that does not have six fields.
    int watt = -1;
    int br = -1;
};

inline PowerRecord powerRecord(const QJsonValue& text)
{
    // Six semicolon-separated hex fields. Example: "1f;0;a;0;3c;ff" gives totalFull 31, periodFull
    // 10, watt 60, br 255. A field that does not parse as hex becomes 0.
    const QStringList fields = text.toString().split(';');
    if (fields.size() != 6)
        return {};
    return {fields[0].toULongLong(nullptr, 16), fields[1].toULongLong(nullptr, 16), fields[2].toULongLong(nullptr, 16),
            fields[3].toULongLong(nullptr, 16), fields[4].toInt(nullptr, 16),       fields[5].toInt(nullptr, 16)};
}

const QJsonArray twoRecords = QJsonDocument::fromJson(R"([
    {"hour": 18, "minute": 30, "days": 31, "dom": 0, "month": 0, "grNo": 2, "br": 200},
    {"hour": 1, "minute": 5, "days": 64, "dom": 24, "month": 12, "grNo": 16, "br": 0}])").array();

// Switch points that never fire: none of them is due on any weekday.
inline QJsonArray idleRecords(int count)
{
    QJsonArray records;
    for (int i = 0; i < count; ++i)
        records.append(QJsonObject{{"hour", 12}, {"minute", 0}, {"days", 0}, {"dom", 0}, {"month", 0},
                                   {"grNo", 1 + i % 16}, {"br", 0}});
    return records;
}
