/*
 * Turns a unit's scenario lists into one flat JSON array of switch-point records for upload, and
 * turns such records back into scenarios on download. Upload walks group, then scenario, then
 * point, and converts each point's hour and days to wire form through NoonShift. Download converts
 * each record back, finds or makes the scenario it names, and gathers its points. Each scenario
 * then gets all of its points in a single insertLumiEvents call at the end.
 */
#include "sceneryrecords.h"

#include "jsonfields.h"
#include "noonshift.h"

#include <QJsonObject>

#include <cstdint>
#include <map>
#include <vector>

namespace {

QJsonObject uploadRecord(const Scenario& scenario, const LumiEvent& event, int groupNumber)
{
    // Hour and days both come from the NoonShift result, so the record's days are the wire form
    // rather than scenario.days as it stands.
    const NoonShift::Time wire = NoonShift::toWire(event.hour, scenario.days);
    return {{"hour", wire.hour},        {"minute", event.minute},  {"days", wire.days},
            {"dom", scenario.dom},      {"month", scenario.month}, {"grNo", groupNumber},
            {"br", event.br}};
}

Scenario& scenarioFor(SceneryList& list, int grId, std::uint8_t days, std::uint8_t month, std::uint8_t dom)
{
    // The lookup uses only date and days; grId is used only when a new scenario has to be made.
    // The new scenario is looked up again after insert() because the list keeps a copy, not s.
    auto found = list.find(month, dom, days);
    if (found == list.end()) {
        list.insert(Scenario(grId, days, month, dom));
        found = list.find(month, dom, days);
    }
    return *found;
}

} // namespace

namespace SceneryRecords {

QJsonArray forUpload(const SceneryList (&lists)[groupsPerUnit])
{
    QJsonArray records;
    for (int i = 0; i < groupsPerUnit; ++i) {
        for (const Scenario& scenario : lists[i]) {
            for (const LumiEvent& event : scenario.events)
                records.append(uploadRecord(scenario, event, i + 1));
        }
    }
    return records;
}

QVector<int> addDownloaded(const QJsonArray& records, int firstGroupId, SceneryList (&lists)[groupsPerUnit])
{
    QVector<int> invalidGroupNumbers;
    // Gathered per scenario and sorted once: a sort per point made large downloads quadratic.
    std::map<Scenario*, std::vector<LumiEvent>> points;
    for (const QJsonValue& element : records) {
        const QJsonObject record = element.toObject();
        if (record.isEmpty())
            continue;
        const int groupNumber = JsonFields::integerOf(record, "grNo");
        if (groupNumber < 1 || groupNumber > groupsPerUnit) {
            invalidGroupNumbers.append(groupNumber);
            continue;
        }
        const NoonShift::Time time =
            NoonShift::fromWire(JsonFields::integerOf(record, "hour"), JsonFields::integerOf(record, "days"));
        const int index = groupNumber - 1;
        // List i gets the group id firstGroupId | i, so firstGroupId 0x20 and grNo 3 give index 2
        // and id 0x22. The days come from the converted time, not straight from the record.
        Scenario& scenario = scenarioFor(lists[index], firstGroupId | index, JsonFields::byteOf(time.days),
                                         JsonFields::byteOf(JsonFields::integerOf(record, "month")),
                                         JsonFields::byteOf(JsonFields::integerOf(record, "dom")));
        LumiEvent event;
        event.hour = JsonFields::byteOf(time.hour);
        event.minute = JsonFields::byteOf(JsonFields::integerOf(record, "minute"));
        event.br = JsonFields::byteOf(JsonFields::integerOf(record, "br"));
        points[&scenario].push_back(event);
    }
    // Pointer keys make this loop run in address order, not record order. Within one scenario the
    // points stay in record order.
    for (auto& [scenario, gathered] : points)
        scenario->insertLumiEvents(gathered);
    return invalidGroupNumbers;
}

} // namespace SceneryRecords
