// The checks of the driver's events, without a window: what each event's data reads as, and
// the text that refuses it.
#include "driverevents.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

namespace {

// Builds one channels element with the number and the port name left as JSON values, so rows can
// put wrong types or nulls in either place.
QJsonObject channel(const QJsonValue& number, const QJsonValue& port)
{
    return {{"channel", number}, {"port", QJsonObject{{"name", port}}}};
}

// The ports of a "channels" list as "channel:name".
QStringList portTexts(const std::vector<DriverEvents::ChannelPort>& ports)
{
    QStringList texts;
    for (const DriverEvents::ChannelPort& port : ports)
        texts << QStringLiteral("%1:%2").arg(port.channel).arg(port.name);
    return texts;
}

// Builds connect_indication data under the keys ch, ip, mac and rm; the default four-byte MAC and
// the false remote flag pass the checks, so each row changes only what it tests.
QJsonObject addressData(const QJsonValue& ch, const QJsonValue& ip, const QJsonValue& mac = QJsonArray{1, 2, 3, 4},
                        const QJsonValue& remote = false)
{
    return {{"ch", ch}, {"ip", ip}, {"mac", mac}, {"rm", remote}};
}

} // namespace

class TestDriverEventChecks : public QObject
{
    Q_OBJECT
private slots:
    void greeter_data();
    void greeter();
    void channels_data();
    void channels();
    void channelListLength_data();
    void channelListLength();
    void connectIndication_data();
    void connectIndication();
    void connectIndicationRefused_data();
    void connectIndicationRefused();
    void initDone_data();
    void initDone();
    void indication_data();
    void indication();
    void scenarioSwitch_data();
    void scenarioSwitch();
};

void TestDriverEventChecks::greeter_data()
{
    QTest::addColumn<QJsonValue>("data");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("version");

    // A name or version that is not a string reads as an empty QString, and data that is no object
    // gives both empty.
    QTest::newRow("both") << QJsonValue(QJsonObject{{"name", "drv"}, {"version", "2.1"}}) << "drv" << "2.1";
    QTest::newRow("no version") << QJsonValue(QJsonObject{{"name", "drv"}}) << "drv" << QString();
    QTest::newRow("number as name") << QJsonValue(QJsonObject{{"name", 7}, {"version", "2.1"}}) << QString() << "2.1";
    QTest::newRow("not an object") << QJsonValue(QJsonArray{"drv", "2.1"}) << QString() << QString();
    QTest::newRow("no data") << QJsonValue() << QString() << QString();
}

void TestDriverEventChecks::greeter()
{
    QFETCH(QJsonValue, data);

    const DriverEvents::Greeter greeter = DriverEvents::greeter(data);
    QTEST(greeter.name, "name");
    QTEST(greeter.version, "version");
}

void TestDriverEventChecks::channels_data()
{
    QTest::addColumn<QJsonValue>("data");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("ports");
    // count is the length of the list, ports are the elements taken before the first refusal, and
    // an empty refusal means every element was taken.
    QTest::addColumn<QString>("refusal");

    const QJsonObject noPort{{"channel", 1}};
    const QJsonObject portWithoutName{{"channel", 1}, {"port", QJsonObject()}};
    const QJsonObject noChannel{{"port", QJsonObject{{"name", "COM4"}}}};

    QTest::newRow("in list order") << QJsonValue(QJsonArray{channel(0, "COM3"), channel(1, "COM4"), channel(2, "COM7")})
                                   << 3 << QStringList{"0:COM3", "1:COM4", "2:COM7"} << QString();
    QTest::newRow("empty list") << QJsonValue(QJsonArray()) << 0 << QStringList() << QString();
    // Data that is no array gives a count of 0 and no refusal.
    QTest::newRow("not a list") << QJsonValue(QJsonObject{{"0", channel(0, "COM3")}}) << 0 << QStringList() << QString();
    // The window keeps the later element's button.
    QTest::newRow("channel named twice") << QJsonValue(QJsonArray{channel(0, "COM3"), channel(0, "COM5")}) << 2
                                         << QStringList{"0:COM3", "0:COM5"} << QString();
    // A channel that is not a whole number reads as 0, and a port name that is null or a number
    // reads as empty.
    QTest::newRow("channel not whole reads as 0") << QJsonValue(QJsonArray{channel(0.5, "COM3")}) << 1
                                                  << QStringList{"0:COM3"} << QString();
    QTest::newRow("null name reads as empty") << QJsonValue(QJsonArray{channel(0, QJsonValue())}) << 1
                                              << QStringList{"0:"} << QString();
    QTest::newRow("number as name") << QJsonValue(QJsonArray{channel(0, 5)}) << 1 << QStringList{"0:"} << QString();

    // A channel must lie below the list length: with three elements, 5 is refused, and in a
    // two-element list, 2 is one past the end.
    QTest::newRow("unknown channel") << QJsonValue(QJsonArray{channel(0, "COM3"), channel(5, "COM4"), channel(2, "COM7")})
                                     << 3 << QStringList{"0:COM3"} << "Channel 5 not found";
    QTest::newRow("channel past the list") << QJsonValue(QJsonArray{channel(0, "COM3"), channel(2, "COM4")}) << 2
                                           << QStringList{"0:COM3"} << "Channel 2 not found";
    QTest::newRow("negative channel") << QJsonValue(QJsonArray{channel(-1, "COM3")}) << 1 << QStringList()
                                      << "Channel -1 not found";
    // An element without a channel and an element that is no object both give the missing-channel
    // text.
    QTest::newRow("no channel") << QJsonValue(QJsonArray{channel(0, "COM3"), noChannel}) << 2 << QStringList{"0:COM3"}
                                << "Missing channel in info indication";
    QTest::newRow("element not an object") << QJsonValue(QJsonArray{channel(0, "COM3"), "COM4"}) << 2
                                           << QStringList{"0:COM3"} << "Missing channel in info indication";
    QTest::newRow("no port") << QJsonValue(QJsonArray{QJsonObject{{"channel", 0}}}) << 1 << QStringList()
                             << "Missing port in info indication";
    // A port that is a string rather than an object is refused for its missing name, not for a
    // missing port.
    QTest::newRow("port not an object") << QJsonValue(QJsonArray{channel(0, "COM3"), QJsonObject{{"channel", 1}, {"port", "COM4"}}})
                                        << 2 << QStringList{"0:COM3"} << "Missing name in info indication";
    QTest::newRow("no name") << QJsonValue(QJsonArray{channel(0, "COM3"), portWithoutName}) << 2 << QStringList{"0:COM3"}
                             << "Missing name in info indication";
    // The channel is checked before the port.
    QTest::newRow("unknown channel without port") << QJsonValue(QJsonArray{QJsonObject{{"channel", 3}}}) << 1
                                                  << QStringList() << "Channel 3 not found";
    // The first refused element ends the list.
    QTest::newRow("refused before the unknown") << QJsonValue(QJsonArray{noPort, channel(0, "COM3"), channel(7, "COM4")})
                                                << 3 << QStringList() << "Missing port in info indication";
}

void TestDriverEventChecks::channels()
{
    QFETCH(QJsonValue, data);

    const DriverEvents::Channels channels = DriverEvents::channels(data);
    QTEST(channels.count, "count");
    QTEST(portTexts(channels.ports), "ports");
    QTEST(channels.refusal, "refusal");
}

void TestDriverEventChecks::channelListLength_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("refusal");

    // At 65536 elements all are taken, while one more gives count 0 and no ports, unlike
    // per-element refusals, where count stays the list length.
    QTest::newRow("all two address bytes can name") << 65536 << 65536 << QString();
    QTest::newRow("one more") << 65537 << 0 << "Malformed channel list in info indication";
}

void TestDriverEventChecks::channelListLength()
{
    QFETCH(int, length);
    QFETCH(int, count);

    QJsonArray list;
    // Element i is channel i with the name COM followed by i, so the last accepted port is
    // 65535:COM65535.
    for (int i = 0; i < length; ++i)
        list.append(channel(i, QStringLiteral("COM%1").arg(i)));
    const DriverEvents::Channels channels = DriverEvents::channels(list);
    QCOMPARE(channels.count, count);
    QCOMPARE(int(channels.ports.size()), count);
    QTEST(channels.refusal, "refusal");
    // Comparing the last port shows the list was neither cut short nor renumbered.
    if (count > 0)
        QCOMPARE(portTexts({channels.ports.back()}), QStringList{QStringLiteral("%1:COM%1").arg(count - 1)});
}

void TestDriverEventChecks::connectIndication_data()
{
    QTest::addColumn<QJsonValue>("data");
    QTest::addColumn<int>("channel");
    QTest::addColumn<QByteArray>("ip");
    QTest::addColumn<QByteArray>("mac");
    QTest::addColumn<bool>("remote");

    const QByteArray mac("\x01\x02\x03\x04", 4);
    QTest::newRow("5.3") << QJsonValue(addressData(1, QJsonArray{5, 3}, QJsonArray{1, 2, 3, 4}, true)) << 1
                         << QByteArray("\x05\x03", 2) << mac << true;
    // Only the low byte of each IP number is kept: 300 is 0x12C and gives 0x2C, -1 gives 0xFF, and
    // 3.5, not whole, gives 0.
    QTest::newRow("low byte") << QJsonValue(addressData(1, QJsonArray{5, 300})) << 1 << QByteArray("\x05\x2c", 2) << mac << false;
    QTest::newRow("negative") << QJsonValue(addressData(1, QJsonArray{-1, 3})) << 1 << QByteArray("\xff\x03", 2) << mac << false;
    QTest::newRow("not whole") << QJsonValue(addressData(1, QJsonArray{5, 3.5})) << 1 << QByteArray("\x05\x00", 2) << mac
                               << false;
    // MAC numbers are cut to their low byte the same way: 0x1ab gives 0xab, and the string x gives
    // 0.
    QTest::newRow("MAC bytes") << QJsonValue(addressData(0, QJsonArray{5, 3}, QJsonArray{0x1ab, "x", 255, 0})) << 0
                               << QByteArray("\x05\x03", 2) << QByteArray("\xab\x00\xff\x00", 4) << false;
    // A null channel reads as 0, and a remote flag that is not a boolean reads as false.
    QTest::newRow("null channel reads as 0") << QJsonValue(addressData(QJsonValue(), QJsonArray{5, 3})) << 0
                                             << QByteArray("\x05\x03", 2) << mac << false;
    QTest::newRow("remote not a boolean") << QJsonValue(addressData(2, QJsonArray{5, 3}, QJsonArray{1, 2, 3, 4}, "yes"))
                                          << 2 << QByteArray("\x05\x03", 2) << mac << false;
    // Whether the channel has a unit is the window's to know.
    QTest::newRow("any channel") << QJsonValue(addressData(4000, QJsonArray{5, 3})) << 4000 << QByteArray("\x05\x03", 2)
                                 << mac << false;
}

void TestDriverEventChecks::connectIndication()
{
    QFETCH(QJsonValue, data);

    const DriverEvents::UnitAddress address = DriverEvents::connectIndication(data);
    // Every row here must be accepted, so its refusal stays empty.
    QVERIFY(address.refusal.isEmpty());
    QTEST(address.channel, "channel");
    // The IP and MAC byte containers are copied into QByteArrays so they can be compared with the
    // rows' bytes.
    QTEST(QByteArray(reinterpret_cast<const char*>(address.ip.data()), int(address.ip.size())), "ip");
    QTEST(QByteArray(reinterpret_cast<const char*>(address.mac.data()), int(address.mac.size())), "mac");
    QTEST(address.remote, "remote");
}

void TestDriverEventChecks::connectIndicationRefused_data()
{
    QTest::addColumn<QJsonValue>("data");
    QTest::addColumn<QString>("refusal");

    // Each of these starts from otherwise valid data and removes one key, so only that key can
    // cause the refusal.
    QJsonObject noChannel = addressData(0, QJsonArray{5, 3});
    noChannel.remove("ch");
    QJsonObject noMac = addressData(0, QJsonArray{5, 3});
    noMac.remove("mac");
    QTest::newRow("no channel") << QJsonValue(noChannel) << "Missing channel in info indication";
    QTest::newRow("not an object") << QJsonValue(QJsonArray{0}) << "Missing channel in info indication";
    // An IP of one element, of three elements or of a string is refused; the IP is checked before
    // the MAC, so a bad IP with a one-byte MAC still names the IP.
    QTest::newRow("short IP") << QJsonValue(addressData(0, QJsonArray{5})) << "Malformed IP address in info indication";
    QTest::newRow("IP not a list") << QJsonValue(addressData(0, "5.3")) << "Malformed IP address in info indication";
    QTest::newRow("IP before MAC") << QJsonValue(addressData(0, QJsonArray{5, 3, 1}, QJsonArray{1}))
                                   << "Malformed IP address in info indication";
    // A MAC of five bytes, or no MAC, is refused.
    QTest::newRow("long MAC") << QJsonValue(addressData(0, QJsonArray{5, 3}, QJsonArray{1, 2, 3, 4, 5}))
                              << "Malformed MAC address in info indication";
    QTest::newRow("no MAC") << QJsonValue(noMac) << "Malformed MAC address in info indication";
}

void TestDriverEventChecks::connectIndicationRefused()
{
    QFETCH(QJsonValue, data);
    QTEST(DriverEvents::connectIndication(data).refusal, "refusal");
}

void TestDriverEventChecks::initDone_data()
{
    QTest::addColumn<int>("addressedUnits");
    QTest::addColumn<QString>("identity");
    QTest::addColumn<QString>("statusText");
    QTest::addColumn<QString>("refusal");

    // The status text is "Connected to ", then the identity, a space and the address text; an
    // identity of one blank gives three spaces before the bracket.
    QTest::newRow("two units") << 2 << "drv 2.1" << "Connected to drv 2.1 [1.200,5.3]" << QString();
    QTest::newRow("no greeter") << 2 << " " << "Connected to   [1.200,5.3]" << QString();
    // With no unit addressed there is no status text, only the refusal.
    QTest::newRow("no unit answered") << 0 << "drv 2.1" << QString() << "No NCB's found";
}

void TestDriverEventChecks::initDone()
{
    QFETCH(int, addressedUnits);
    QFETCH(QString, identity);

    // The last argument is the address text, which is put at the end of the status text as it is.
    const DriverEvents::InitDone done = DriverEvents::initDone(std::size_t(addressedUnits), identity, "[1.200,5.3]");
    QTEST(done.statusText, "statusText");
    QTEST(done.refusal, "refusal");
}

void TestDriverEventChecks::indication_data()
{
    QTest::addColumn<QJsonValue>("data");
    QTest::addColumn<QString>("refusal");

    // Only the exact text scen_ind passes; another case is refused, and a missing what or data
    // that is no object quote an empty what.
    QTest::newRow("scenario switch") << QJsonValue(QJsonObject{{"what", "scen_ind"}}) << QString();
    QTest::newRow("unknown what") << QJsonValue(QJsonObject{{"what", "power"}})
                                  << "Received indication with unknown what \"power\"";
    QTest::newRow("other case") << QJsonValue(QJsonObject{{"what", "Scen_Ind"}})
                                << "Received indication with unknown what \"Scen_Ind\"";
    QTest::newRow("no what") << QJsonValue(QJsonObject{{"time", "2024-03-01 18:05:00"}})
                             << "Received indication with unknown what \"\"";
    QTest::newRow("not an object") << QJsonValue("scen_ind") << "Received indication with unknown what \"\"";
}

void TestDriverEventChecks::indication()
{
    QFETCH(QJsonValue, data);
    QTEST(DriverEvents::indicationRefusal(data), "refusal");
}

void TestDriverEventChecks::scenarioSwitch_data()
{
    QTest::addColumn<QString>("time");
    QTest::addColumn<QJsonValue>("payload");
    QTest::addColumn<QString>("clock");
    QTest::addColumn<int>("unitAddress");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("sends");

    // Every row sends the address 5, 3, 2 and ntx 4 and varies only br.
    const auto payload = [](const QJsonValue& br) {
        return QJsonValue(QJsonObject{{"addr", QJsonArray{5, 3, 2}}, {"br", br}, {"ntx", 4}});
    };
    const QString time = QStringLiteral("2024-03-01 18:05:00");
    QTest::newRow("half") << time << payload(128) << "18:05:00" << 3 << 2 << 50 << 4;
    QTest::newRow("no date") << "18:05" << payload(128) << "???" << 3 << 2 << 50 << 4;
    QTest::newRow("fraction") << "2024-03-01 18:05:07.250" << payload(128) << "18:05:07" << 3 << 2 << 50 << 4;
    QTest::newRow("no seconds") << "2024-03-01 18:05" << payload(128) << "???" << 3 << 2 << 50 << 4;
    QTest::newRow("single digits") << "2024-3-1 8:5:0" << payload(128) << "08:05:00" << 3 << 2 << 50 << 4;
    // The expected percents match br × 100 / 255 rounded to the nearest whole number: 1 gives
    // 0.39, so 0; 2 gives 0.78, so 1; 300 gives 117.6, so 118.
    QTest::newRow("br 1") << time << payload(1) << "18:05:00" << 3 << 2 << 0 << 4;
    QTest::newRow("br 2") << time << payload(2) << "18:05:00" << 3 << 2 << 1 << 4;
    QTest::newRow("br 255") << time << payload(255) << "18:05:00" << 3 << 2 << 100 << 4;
    QTest::newRow("br 300") << time << payload(300) << "18:05:00" << 3 << 2 << 118 << 4;
    QTest::newRow("br of 32 bits") << time << payload(2147483647) << "18:05:00" << 3 << 2 << 842150450 << 4;
    // A br that is not whole reads as 0, so the percent is 0.
    QTest::newRow("br not whole") << time << payload(127.5) << "18:05:00" << 3 << 2 << 0 << 4;
    // Unit address and group come from the second and third elements of addr, so a one-element
    // addr gives 0 for both while br and ntx are still read.
    QTest::newRow("short addr") << time << QJsonValue(QJsonObject{{"addr", QJsonArray{5}}, {"br", 255}, {"ntx", 1}})
                                << "18:05:00" << 0 << 0 << 100 << 1;
    // Without a payload every number is 0, while the clock still comes from the time text.
    QTest::newRow("no payload") << time << QJsonValue() << "18:05:00" << 0 << 0 << 0 << 0;
}

void TestDriverEventChecks::scenarioSwitch()
{
    QFETCH(QString, time);
    QFETCH(QJsonValue, payload);

    const DriverEvents::ScenarioSwitch change = DriverEvents::scenarioSwitch(time, payload);
    QTEST(change.clock, "clock");
    QTEST(change.unitAddress, "unitAddress");
    QTEST(change.group, "group");
    QTEST(change.percent, "percent");
    QTEST(change.sends, "sends");
}

QTEST_GUILESS_MAIN(TestDriverEventChecks)
#include "tst_drivereventchecks.moc"
