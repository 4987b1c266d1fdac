/*
 * Writes scenarios as scenario-file JSON and reads them back. write builds one object per scenario
 * with scenarioObject. read parses the text and creates each scenario for the given group with a
 * new uuid. It then adds the scenario's points through insertLumiEvents so they end up in time
 * order. withExtension gives paths the vsc suffix.
 */
#include "scenariofile.h"

#include "failure.h"
#include "jsonfields.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <utility>

namespace {

const QString extension = QStringLiteral("vsc");

QJsonObject scenarioObject(const Scenario& scenario)
{
    QJsonArray events;
    for (const LumiEvent& e : scenario.events)
        events.append(QJsonObject{{"hour", e.hour}, {"minute", e.minute}, {"brightness", e.br}});
    QJsonObject object{{"events", events}};
    // A scenario with days writes only days. One without days writes month and dom, even when both
    // are 0.
    if (scenario.days != 0) {
        object.insert(QStringLiteral("days"), scenario.days);
    } else {
        object.insert(QStringLiteral("month"), scenario.month);
        object.insert(QStringLiteral("dom"), scenario.dom);
    }
    return object;
}

} // namespace

QByteArray ScenarioFile::write(const SceneryList& list)
{
    QJsonArray scenarios;
    for (const Scenario& scenario : list)
        scenarios.append(scenarioObject(scenario));
    return QJsonDocument(QJsonObject{{"scenarios", scenarios}}).toJson(QJsonDocument::Indented);
}

std::vector<Scenario> ScenarioFile::read(const QByteArray& text, int grId)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    // The parser's message goes to fail. Valid JSON whose top level is not an object gives an
    // empty object, and so no scenarios.
    if (document.isNull())
        fail(error.errorString());

    std::vector<Scenario> read;
    // A missing or non-array "scenarios" value becomes an empty array and yields an empty vector.
    const QJsonArray scenarios = document.object().value(QLatin1String("scenarios")).toArray();
    for (const QJsonValue& element : scenarios) {
        const QJsonObject object = element.toObject();
        // The constructor gives the group and a new uuid; the fields read from the file replace
        // its days, month and dom.
        Scenario scenario(grId);
        scenario.days = JsonFields::byteOf(JsonFields::integerOf(object, "days"));
        scenario.month = JsonFields::byteOf(JsonFields::integerOf(object, "month"));
        scenario.dom = JsonFields::byteOf(JsonFields::integerOf(object, "dom"));
        const QJsonArray events = object.value(QLatin1String("events")).toArray();
        std::vector<LumiEvent> points;
        points.reserve(std::size_t(events.size()));
        // As a download takes them from a unit: an hour or minute beyond the clock is kept, so
        // that the export of a downloaded scenario imports again.
        for (const QJsonValue& pointValue : events) {
            const QJsonObject eventObject = pointValue.toObject();
            LumiEvent event;
            event.hour = JsonFields::byteOf(JsonFields::integerOf(eventObject, "hour"));
            event.minute = JsonFields::byteOf(JsonFields::integerOf(eventObject, "minute"));
            event.br = JsonFields::byteOf(JsonFields::integerOf(eventObject, "brightness"));
            points.push_back(event);
        }
        // One sort for all points, with no normalize: points that share a time or repeat a level
        // are all kept.
        scenario.insertLumiEvents(points);
        read.push_back(std::move(scenario));
    }
    return read;
}

QString ScenarioFile::withExtension(const QString& path)
{
    // Only the text after the last '.' anywhere in the path counts, and the comparison is
    // case-sensitive. So "a.b/plan" becomes "a.b/plan.vsc", and "plan.VSC" becomes "plan.VSC.vsc".
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    const QString suffix = dot < 0 ? QString() : path.mid(dot + 1);
    return suffix == extension ? path : path + QLatin1Char('.') + extension;
}
