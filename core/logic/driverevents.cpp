/*
 * Decodes the payloads of the driver's unasked events into plain structs, each with a refusal text
 * that stays empty when the input reads. The decoders share no state and check only the shape of
 * the payload and ranges it sets itself. Numbers are read through JsonFields, so a missing or
 * mistyped field becomes 0 instead of failing. channels stops at the first bad element and keeps
 * the ports before it.
 */
#include "driverevents.h"

#include "driverprotocol.h"
#include "jsonfields.h"
#include "switchtime.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>

namespace DriverEvents {

namespace {

// More channels than two address bytes can name cannot be a real network.
constexpr int addressableUnits = 256 * 256;

// Why a "channels" element is refused, or empty; count is the length of its list.
QString elementRefusal(const QJsonObject& element, int count)
{
    // Checks run in order, presence before range and port before name, so the refusal names the
    // first fault found.
    if (!element.contains(QLatin1String("channel")))
        return QCoreApplication::translate("MainWindow", "Missing channel in info indication");
    const int channel = JsonFields::integerOf(element, "channel");
    // With a list of three elements, channels 0..2 pass and channel 3 gives "Channel 3 not found".
    if (channel < 0 || channel >= count)
        return unknownChannel(channel);
    if (!element.contains(QLatin1String("port")))
        return QCoreApplication::translate("MainWindow", "Missing port in info indication");
    // A "port" that is not an object reads as an empty one, so it is refused for its missing name.
    if (!element.value(QLatin1String("port")).toObject().contains(QLatin1String("name")))
        return QCoreApplication::translate("MainWindow", "Missing name in info indication");
    return QString();
}

} // namespace

Greeter greeter(const QJsonValue& data)
{
    return {data[QLatin1String("name")].toString(), data[QLatin1String("version")].toString()};
}

Channels channels(const QJsonValue& data)
{
    Channels decoded;
    const QJsonArray list = data.toArray();
    // Refused before count is set, so count stays 0 and no unit is made.
    if (list.size() > addressableUnits) {
        decoded.refusal = QCoreApplication::translate("MainWindow", "Malformed channel list in info indication");
        return decoded;
    }
    decoded.count = list.size();
    decoded.ports.reserve(std::size_t(list.size()));
    for (const QJsonValue& value : list) {
        const QJsonObject element = value.toObject();
        // Each element overwrites the refusal, and the break keeps the first non-empty one.
        decoded.refusal = elementRefusal(element, decoded.count);
        if (!decoded.refusal.isEmpty())
            break;
        const QJsonObject port = element.value(QLatin1String("port")).toObject();
        // Ports keep list order, and this loop does not reject two elements that name the same
        // channel.
        decoded.ports.push_back({JsonFields::integerOf(element, "channel"), port.value(QLatin1String("name")).toString()});
    }
    return decoded;
}

UnitAddress connectIndication(const QJsonValue& data)
{
    UnitAddress decoded;
    const QJsonObject indication = data.toObject();
    if (!indication.contains(QLatin1String("ch"))) {
        decoded.refusal = QCoreApplication::translate("MainWindow", "Missing channel in info indication");
        return decoded;
    }
    decoded.channel = JsonFields::integerOf(indication, "ch");
    const QJsonArray ip = indication.value(QLatin1String("ip")).toArray();
    // Lengths are compared before any byte is read, so the at() calls below stay in range: exactly
    // two IP numbers and four MAC numbers.
    if (ip.size() != int(decoded.ip.size())) {
        decoded.refusal = QCoreApplication::translate("MainWindow", "Malformed IP address in info indication");
        return decoded;
    }
    const QJsonArray mac = indication.value(QLatin1String("mac")).toArray();
    if (mac.size() != int(decoded.mac.size())) {
        decoded.refusal = QCoreApplication::translate("MainWindow", "Malformed MAC address in info indication");
        return decoded;
    }
    for (std::size_t i = 0; i < decoded.ip.size(); ++i)
        decoded.ip[i] = JsonFields::byteOf(ip.at(int(i)).toInt(0));
    for (std::size_t i = 0; i < decoded.mac.size(); ++i)
        decoded.mac[i] = JsonFields::byteOf(mac.at(int(i)).toInt(0));
    decoded.remote = indication.value(QLatin1String("rm")).toBool(false);
    return decoded;
}

QString unknownChannel(int channel)
{
    return QCoreApplication::translate("MainWindow", "Channel %1 not found").arg(channel);
}

InitDone initDone(std::size_t addressedUnits, const QString& driverIdentity, const QString& unitList)
{
    if (addressedUnits == 0)
        return {QString(), QCoreApplication::translate("MainWindow", "No NCB's found")};
    return {QCoreApplication::translate("MainWindow", "Connected to ") + driverIdentity + QLatin1Char(' ') + unitList,
            QString()};
}

QString indicationRefusal(const QJsonValue& data)
{
    const QString what = data[QLatin1String("what")].toString();
    if (what == QLatin1String(DriverProtocol::Info::scenarioSwitch))
        return QString();
    return QCoreApplication::translate("MainWindow", "Received indication with unknown what \"%1\"").arg(what);
}

ScenarioSwitch scenarioSwitch(const QString& time, const QJsonValue& payload)
{
    const QJsonObject fields = payload.toObject();
    const QJsonArray addr = fields.value(QLatin1String("addr")).toArray();
    const qint64 brightness = JsonFields::integerOf(fields, "br");
    ScenarioSwitch decoded;
    decoded.clock = SwitchTime::clockText(time);
    // A short "addr" reads its missing elements as 0.
    decoded.unitAddress = addr.at(1).toInt(0);
    decoded.group = addr.at(2).toInt(0);
    // Adding 127 rounds to the nearest percent: br 128 gives (12800 + 127) / 255 = 50, and br 255
    // gives 100.
    decoded.percent = int((brightness * 100 + 127) / 255);
    decoded.sends = JsonFields::integerOf(fields, "ntx");
    return decoded;
}

} // namespace DriverEvents
