// The simulator's reading of the network editor's file: which channels each port gives, at
// which addresses, and which files it refuses.
#include "filecontent.h"
#include "networkconfig.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// "COM3 1.1 direct" per channel.
QStringList describe(const QVector<ChannelSpec>& channels)
{
    QStringList lines;
    for (const ChannelSpec& channel : channels)
        lines << QStringLiteral("%1 %2 %3").arg(channel.portName, channel.address(),
                                                channel.remote ? QStringLiteral("remote") : QStringLiteral("direct"));
    return lines;
}

} // namespace

class TestNetworkConfig : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void channelsOfPorts_data();
    void channelsOfPorts();
    void refusedFiles_data();
    void refusedFiles();
    void missingFileIsRefused();
    void builtInSiteReadsBackAsWritten();

private:
    QString write(const QByteArray& bytes);

    // Held by pointer so that init() can give each test function a new directory, deleting the
    // previous one when it is replaced.
    std::unique_ptr<QTemporaryDir> dir;
};

void TestNetworkConfig::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
}

QString TestNetworkConfig::write(const QByteArray& bytes)
{
    // The name is always the same, so each write replaces the last file.
    const QString path = dir->filePath(QStringLiteral("config.net"));
    writeFile(path, bytes);
    return path;
}

void TestNetworkConfig::channelsOfPorts_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("channels");

    // lrr devices keep the order of the file and are not sorted by submaster_id.
    QTest::newRow("lrr devices in file order")
        << QByteArray(R"({"net": [{"name": "COM3", "type": "lrr", "master_id": 7,
                                   "ncbs": [{"submaster_id": 4}, {"submaster_id": 1}]}]})")
        << QStringList{"COM3 7.4 remote", "COM3 7.1 remote"};
    QTest::newRow("direct ports numbered from 1")
        << QByteArray(R"({"net": [{"name": "COM1", "type": "direct"}, {"name": "COM2", "type": "direct"}]})")
        << QStringList{"COM1 1.1 direct", "COM2 2.1 direct"};
    // master ids 1 and 3 are taken by the lrr ports, including COM4, which has no devices, and
    // ports listed after COM1. COM1 gets the lowest free id, 2, and COM5 skips 3 to get 4. COM4
    // gives no channels.
    QTest::newRow("direct skips master ids, also of later ports")
        << QByteArray(R"({"net": [{"name": "COM1", "type": "direct"},
                                  {"name": "COM2", "type": "lrr", "master_id": 1, "ncbs": [{"submaster_id": 1}]},
                                  {"name": "COM4", "type": "lrr", "master_id": 3, "ncbs": []},
                                  {"name": "COM5", "type": "direct"}]})")
        << QStringList{"COM1 2.1 direct", "COM2 1.1 remote", "COM5 4.1 direct"};
    // The ignored port's master_id of 0 is not refused, and the port gives no channel.
    QTest::newRow("ignored ports give none")
        << QByteArray(R"({"net": [{"name": "COM5", "type": "ignored", "master_id": 0},
                                  {"name": "COM6", "type": "direct"}]})")
        << QStringList{"COM6 1.1 direct"};
    QTest::newRow("empty network") << QByteArray(R"({"net": []})") << QStringList{};
    // The explicit length keeps the NUL and the four junk bytes, 45 + 1 + 4 = 50; reading stops at
    // the NUL.
    QTest::newRow("ends at a NUL") << QByteArray("{\"net\": [{\"name\": \"COM1\", \"type\": \"direct\"}]}\0junk", 50)
                                   << QStringList{"COM1 1.1 direct"};
}

void TestNetworkConfig::channelsOfPorts()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, channels);

    NetworkConfig config;
    QString error;
    QVERIFY2(config.load(write(file), &error) == ReadOutcome::Read, qPrintable(error));
    QCOMPARE(describe(config.channels()), channels);
}

void TestNetworkConfig::refusedFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("reason");

    // An empty reason leaves the text open, since it comes from the JSON parser.
    QTest::newRow("not JSON") << QByteArray("{\"net\": [") << QString();
    QTest::newRow("net not a list") << QByteArray(R"({"net": {"name": "COM3", "type": "direct"}})")
                                    << "\"net\" is not a list of ports";
    QTest::newRow("no net") << QByteArray(R"({"ports": []})") << "\"net\" is not a list of ports";
    QTest::newRow("port not an object") << QByteArray(R"({"net": ["COM3"]})") << "Port structure is not an object";
    QTest::newRow("unknown type") << QByteArray(R"({"net": [{"name": "COM3", "type": "usb"}]})")
                                  << "Invalid port type \"usb\"";
    QTest::newRow("master_id 0")
        << QByteArray(R"({"net": [{"name": "COM3", "type": "lrr", "master_id": 0, "ncbs": [{"submaster_id": 1}]}]})")
        << "Invalid master_id of port \"COM3\"";
    // master_id above 255 is refused even though the port lists no devices.
    QTest::newRow("master_id 256") << QByteArray(R"({"net": [{"name": "COM3", "type": "lrr", "master_id": 256}]})")
                                   << "Invalid master_id of port \"COM3\"";
    QTest::newRow("master_id as text") << QByteArray(R"({"net": [{"name": "COM3", "type": "lrr", "master_id": "2"}]})")
                                       << "Invalid master_id of port \"COM3\"";
    QTest::newRow("submaster_id 0")
        << QByteArray(R"({"net": [{"name": "COM3", "type": "lrr", "master_id": 2, "ncbs": [{"submaster_id": 0}]}]})")
        << "Invalid submaster_id on port \"COM3\"";
}

void TestNetworkConfig::refusedFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, reason);

    NetworkConfig config;
    QString error;
    QVERIFY(config.load(write(file), &error) == ReadOutcome::Unusable);
    QVERIFY(!error.isEmpty());
    if (!reason.isEmpty())
        QCOMPARE(error, reason);
    // A refused file leaves no channels behind, not even those of ports read before the fault.
    QVERIFY(config.channels().isEmpty());
}

void TestNetworkConfig::missingFileIsRefused()
{
    NetworkConfig config;
    QString error;
    // A missing file gives Refused, which is distinct from Unusable for a file that was read but
    // could not be used.
    QVERIFY(config.load(dir->filePath(QStringLiteral("none.net")), &error) == ReadOutcome::Refused);
    QVERIFY(!error.isEmpty());
}

void TestNetworkConfig::builtInSiteReadsBackAsWritten()
{
    NetworkConfig builtIn;
    builtIn.useBuiltInSite();
    // The ports come in the locale's order, which tst_simulatorfiles checks.
    QStringList channels = describe(builtIn.channels());
    // Sorted, because the built-in order depends on the locale.
    channels.sort();
    QCOMPARE(channels, (QStringList{"COM2 2.2 remote", "COM2 2.3 remote", "COM2 2.4 remote", "auto 1.1 direct"}));

    const QString path = dir->filePath(QStringLiteral("config.net"));
    QString error;
    QVERIFY2(NetworkConfig::writeBuiltInSite(path, &error), qPrintable(error));
    NetworkConfig reread;
    QVERIFY2(reread.load(path, &error) == ReadOutcome::Read, qPrintable(error));
    // The written file must give the same channels in the same order as the built-in site.
    QCOMPARE(describe(reread.channels()), describe(builtIn.channels()));
}

QTEST_GUILESS_MAIN(TestNetworkConfig)
#include "tst_networkconfig.moc"
