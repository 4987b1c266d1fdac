/*
 * Turns lists of scenarios into the JSON text of scenario files and back, and adds the file
 * extension to a chosen path. write stores, under "scenarios", each scenario's points along with
 * either its weekday bits or its month and day of month. read parses that text for one group,
 * checks each point's hour, minute and brightness against their ranges, and hands the points to
 * the scenario, which sorts them. A parse error or a value out of range throws std::runtime_error,
 * so the read returns nothing.
 */
#include "scenariofile.h"

#include "jsonfields.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>
#include <stdexcept>
#include <utility>

namespace {

const QString extension = QStringLiteral("vsc");

// One checked field of a switch point: its key, its largest allowed value (the smallest is 0) and
// the member that receives it.
struct Field
{
    const char* key;
    int max;
    std::uint8_t LumiEvent::*member;
};

const Field eventFields[] = {
    {"hour", 23, &LumiEvent::hour},
    {"minute", 59, &LumiEvent::minute},
    {"brightness", 255, &LumiEvent::br},
};

QJsonObject scenarioObject(const Scenario& scenario)
{
    QJsonArray events;
    for (const LumiEvent& e : scenario.events)
        events.append(QJsonObject{{"hour", e.hour}, {"minute", e.minute}, {"brightness", e.br}});
    QJsonObject object{{"events", events}};
    // A scenario with weekdays stores only its weekdays; only a scenario without weekdays stores
    // its date.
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
    // Text that is not valid JSON throws with the parser's message.
    if (document.isNull())
        throw std::runtime_error(error.errorString().toStdString());

    std::vector<Scenario> read;
    // A missing "scenarios" key, or one that is not a list, reads as no scenarios.
    const QJsonArray scenarios = document.object().value(QLatin1String("scenarios")).toArray();
    for (int i = 0; i < scenarios.size(); ++i) {
        const QJsonObject object = scenarios.at(i).toObject();
        // Every scenario read gets the group passed in and a fresh uuid, whatever group the file
        // was written from.
        Scenario scenario(grId);
        scenario.days = byteOf(integerOf(object, "days"));
        scenario.month = byteOf(integerOf(object, "month"));
        scenario.dom = byteOf(integerOf(object, "dom"));
        const QJsonArray events = object.value(QLatin1String("events")).toArray();
        std::vector<LumiEvent> points;
        points.reserve(std::size_t(events.size()));
        for (int j = 0; j < events.size(); ++j) {
            const QJsonObject eventObject = events.at(j).toObject();
            LumiEvent event{};
            for (const Field& field : eventFields) {
                const int value = integerOf(eventObject, field.key);
                // E.g. a minute of 60 in the second point of the first scenario throws "Scenario
                // 1, switch point 2: "minute" is 60, but must lie in 0..59".
                if (value < 0 || value > field.max)
                    throw std::runtime_error(tr("Scenario %1, switch point %2: \"%3\" is %4, but must lie in 0..%5")
                                                 .arg(i + 1)
                                                 .arg(j + 1)
                                                 .arg(QLatin1String(field.key))
                                                 .arg(value)
                                                 .arg(field.max)
                                                 .toStdString());
                event.*field.member = std::uint8_t(value);
            }
            points.push_back(event);
        }
        // The points go in as one batch, so the scenario sorts once.
        scenario.insertLumiEvents(points);
        read.push_back(std::move(scenario));
    }
    return read;
}

QString ScenarioFile::withExtension(const QString& path)
{
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    const QString suffix = dot < 0 ? QString() : path.mid(dot + 1);
    // The suffix is compared case-sensitively; e.g. "a.vsc" stays as it is, "a.VSC" becomes
    // "a.VSC.vsc" and "a" becomes "a.vsc".
    return suffix == extension ? path : path + QLatin1Char('.') + extension;
}
