/*
 * Keeps a group's energy counters: burn adds simulated burning time, clearPeriod resets only the
 * two period counters, recordText formats everything for the power record, and fromJson and toJson
 * carry the group through the state file.
 */
#include "groupstate.h"

#include "jsonread.h"

#include <cmath>

namespace {

constexpr double msPerCount = 30000.0;
// The largest value 12 hexadecimal digits hold, 48 bits.
constexpr quint64 counterMask = (quint64(1) << 48) - 1;

QString counterText(double count)
{
    // Floors to whole counts and keeps the low 48 bits, zero-padded: 255.7 gives "0000000000ff".
    return QStringLiteral("%1").arg(quint64(std::floor(count)) & counterMask, 12, 16, QLatin1Char('0'));
}

// A counter beyond what its 12 hexadecimal digits can show is damaged and starts again at 0.
double readCounter(const QJsonObject& object, const char* key)
{
    const double value = object.value(key).toDouble();
    return value > 0 && value <= double(counterMask) ? value : 0;
}

} // namespace

void GroupState::burn(qint64 simulatedMs)
{
    // A dark group burns nothing, and zero or negative time adds nothing.
    if (br <= 0 || simulatedMs <= 0)
        return;
    // For example 45000 ms gives 1.5 full counts; at br 128 that is 1.5 × 128 / 255 ≈ 0.753
    // dimmed.
    const double full = double(simulatedMs) / msPerCount;
    const double dimmed = full * (br / 255.0); // exactly full at 255, never more
    totalFull += full;
    periodFull += full;
    totalDimmed += dimmed;
    periodDimmed += dimmed;
}

void GroupState::clearPeriod()
{
    periodFull = 0;
    periodDimmed = 0;
}

QString GroupState::recordText() const
{
    // The four-string arg fills %1..%4 in one pass; then watt fills %5 as four hex digits and br
    // fills %6 as two, so 100 W at 255 ends in "0064;ff".
    return QStringLiteral("%1;%2;%3;%4;%5;%6")
        .arg(counterText(totalFull), counterText(totalDimmed), counterText(periodFull), counterText(periodDimmed))
        .arg(watt, 4, 16, QLatin1Char('0'))
        .arg(br, 2, 16, QLatin1Char('0'));
}

GroupState GroupState::fromJson(const QJsonObject& object)
{
    GroupState group;
    // Invalid values leave the defaults, 100 W and brightness 0, since integer writes only on
    // success.
    JsonRead::integer(object.value("watt"), 0, 65535, &group.watt);
    JsonRead::integer(object.value("br"), 0, 255, &group.br);
    group.totalFull = readCounter(object, "totalFull");
    group.totalDimmed = readCounter(object, "totalDimmed");
    group.periodFull = readCounter(object, "periodFull");
    group.periodDimmed = readCounter(object, "periodDimmed");
    return group;
}

QJsonObject GroupState::toJson() const
{
    return {{"watt", watt},          {"br", br},
            {"totalFull", totalFull}, {"totalDimmed", totalDimmed},
            {"periodFull", periodFull}, {"periodDimmed", periodDimmed}};
}
