/*
 * Converts an NCB's stored state from and to JSON. fromJson starts from the defaults and
 * overwrites only fields whose values are valid, so a damaged or partial entry still yields a
 * usable state.
 */
#include "ncbstate.h"

#include "jsonread.h"

#include <QJsonArray>

namespace {

// A clock set a century away is a damaged value, not a setting.
constexpr double maxClockOffsetMs = 100.0 * 366 * 24 * 3600 * 1000;

// Entries whose value is not a whole number in -65535..65535 are dropped without notice.
QHash<QString, int> readFailures(const QJsonObject& object)
{
    QHash<QString, int> failures;
    for (auto it = object.begin(); it != object.end(); ++it) {
        int code = 0;
        if (JsonRead::integer(it.value(), -65535, 65535, &code))
            failures.insert(it.key(), code);
    }
    return failures;
}

QJsonObject failuresToJson(const QHash<QString, int>& failures)
{
    QJsonObject object;
    for (auto it = failures.begin(); it != failures.end(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

} // namespace

bool NcbState::isControlSource(const QString& letter)
{
    // Exactly one of the letters B, S, K, M: "BS" is contained in the string but fails the size
    // check.
    return letter.size() == 1 && QStringLiteral("BSKM").contains(letter);
}

NcbState NcbState::fromJson(const QJsonObject& object)
{
    NcbState state;
    // A missing or non-boolean "answers" means the NCB answers.
    state.answers = object.value("answers").toBool(true);
    state.failures = readFailures(object.value("fail").toObject());
    state.release = object.value("release").toString(state.release);
    JsonRead::integer(object.value("maxBr"), 20, 100, &state.maxBr);
    const QString source = object.value("cs").toString();
    // Any other value keeps the default 'S'.
    if (isControlSource(source))
        state.controlSource = source.at(0);
    JsonRead::integer(object.value("ntx"), 1, 16, &state.ntx);
    // About 3.16e12 ms either way; a fractional offset is cut toward zero.
    JsonRead::wholePart(object.value("clockOffsetMs"), -maxClockOffsetMs, maxClockOffsetMs, &state.clockOffsetMs);
    state.schedule.read(object.value("scenery").toArray());
    const QJsonArray groups = object.value("groups").toArray();
    // Groups beyond groupsPerUnit are ignored, and groups missing from the file keep their
    // defaults.
    for (int i = 0; i < groups.size() && i < int(state.groups.size()); ++i)
        state.groups[i] = GroupState::fromJson(groups.at(i).toObject());
    return state;
}

QJsonObject NcbState::toJson() const
{
    QJsonArray groupArray;
    for (const GroupState& group : groups)
        groupArray.append(group.toJson());
    return {{"answers", answers},
            {"fail", failuresToJson(failures)},
            {"release", release},
            {"maxBr", maxBr},
            {"cs", QString(controlSource)},
            {"ntx", ntx},
            {"clockOffsetMs", double(clockOffsetMs)},
            {"scenery", schedule.toJson()},
            {"groups", groupArray}};
}
