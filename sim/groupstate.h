#pragma once

#include <QJsonObject>
#include <QString>

// One lamp group of a simulated NCB: its lamp power, present brightness and energy counters.
// A counter counts 30-second spans of burning lamps: the "full" counters count every span in
// which the brightness is above 0, the "dimmed" ones weight it by brightness / 255. Fractions
// are kept so that short spans add up.
struct GroupState
{
    int watt = 100;
    int br = 0;
    double totalFull = 0;
    double totalDimmed = 0;
    double periodFull = 0;
    double periodDimmed = 0;

    void burn(qint64 simulatedMs);
    void clearPeriod();
    // The 59-character power record: four 12-digit counters, 4-digit watts, 2-digit brightness.
    QString recordText() const;

    static GroupState fromJson(const QJsonObject& object);
    QJsonObject toJson() const;
};
