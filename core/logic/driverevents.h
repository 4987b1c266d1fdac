#pragma once

#include <QJsonValue>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// The checks of the events that the driver reports unasked: each takes an event's "data" apart
// into values, or gives the text of the notice that refuses it. They know nothing of the units
// that exist; the main window applies what they return. The texts are the main window's, in
// its translation context.
namespace DriverEvents {

// "greeter": a missing member reads as empty text.
struct Greeter
{
    QString name;
    QString version;
};

Greeter greeter(const QJsonValue& data);

// One "channels" element: the channel of a unit and the name of its port.
struct ChannelPort
{
    int channel = 0;
    QString name;
};

// A "channels" list makes the units on channels 0 to its length - 1; each element names one
// of them by its "channel".
struct Channels
{
    // Units to make; 0 when the list as a whole is refused.
    int count = 0;
    // The elements in list order, up to the first one refused.
    std::vector<ChannelPort> ports;
    // Why the list, or the element after the ports, is refused; empty when all of it reads.
    QString refusal;
};

Channels channels(const QJsonValue& data);

// "connect_indication": where a unit answered, as the low bytes of the numbers.
struct UnitAddress
{
    int channel = 0;
    std::array<std::uint8_t, 2> ip{};
    std::array<std::uint8_t, 4> mac{};
    bool remote = false;
    // Empty when the indication reads; the values are not to be used otherwise.
    QString refusal;
};

UnitAddress connectIndication(const QJsonValue& data);

// The refusal of an element or indication whose channel has no unit.
QString unknownChannel(int channel);

// "init_done": the connection is complete once a unit has given its address.
struct InitDone
{
    // "Connected to" the driver and the units' addresses.
    QString statusText;
    // Empty when the connection is complete.
    QString refusal;
};

InitDone initDone(std::size_t addressedUnits, const QString& driverIdentity, const QString& unitList);

// "indication": empty for a scenario switch, the one "what" known here; otherwise the warning.
QString indicationRefusal(const QJsonValue& data);

// The "payload" of a scenario switch; a missing number reads as 0.
struct ScenarioSwitch
{
    // Of the driver's time; "???" when it is no such time.
    QString clock;
    // "addr" elements 1 and 2: the unit's second address byte and the group number.
    int unitAddress = 0;
    int group = 0;
    // Of the brightness 0..255, rounded.
    int percent = 0;
    // How often the unit sent the switch.
    int sends = 0;
};

ScenarioSwitch scenarioSwitch(const QString& time, const QJsonValue& payload);

} // namespace DriverEvents
