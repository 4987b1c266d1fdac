// Writing the network tree as the driver's file and merging a file into the tree.
#include "editorfixture.h"
#include "modalanswerer.h"
#include "networkdeviceitem.h"
#include "treefixture.h"

#include <QtTest>

namespace {

// Expected output for an empty tree: the writer puts the brackets of the empty net array on
// separate lines, indents by four spaces and ends the file with a newline.
const QByteArray emptyNetwork = "{\n"
                                "    \"net\": [\n"
                                "    ]\n"
                                "}\n";

// Bytes the writer produces for sampleTree. Keys come in alphabetical order, and the direct port
// without devices carries only name and type. Device 1, whose retries and delay are left to
// inherit, carries only its submaster_id, while device 2 also lists its own values.
const QByteArray sampleNetwork = R"({
    "net": [
        {
            "delay": 5000,
            "master_id": 7,
            "name": "COM3",
            "ncbs": [
                {
                    "submaster_id": 1
                },
                {
                    "delay": 200,
                    "retries": 3,
                    "submaster_id": 2
                }
            ],
            "retries": 5,
            "type": "lrr"
        },
        {
            "name": "COM4",
            "type": "direct"
        }
    ]
}
)";

// An unused port is still written with delay, master_id, retries and an empty ncbs array, as type
// ignored. A device's own retries of 0 is written, so 0 counts as a set value, unlike an
// inheriting one.
const QByteArray ignoredPortAndOwnZeroRetries = R"({
    "net": [
        {
            "delay": 5000,
            "master_id": 0,
            "name": "COM1",
            "ncbs": [
            ],
            "retries": 5,
            "type": "ignored"
        },
        {
            "delay": 5000,
            "master_id": 9,
            "name": "COM2",
            "ncbs": [
                {
                    "retries": 0,
                    "submaster_id": 4
                }
            ],
            "retries": 5,
            "type": "lrr"
        }
    ]
}
)";

// The same rule holds for delay: a device's own delay of 0 survives a load and save instead of
// being dropped as inherited.
const QByteArray deviceWithOwnZeroDelay = R"({
    "net": [
        {
            "delay": 5000,
            "master_id": 3,
            "name": "COM7",
            "ncbs": [
                {
                    "delay": 0,
                    "submaster_id": 2
                }
            ],
            "retries": 5,
            "type": "lrr"
        }
    ]
}
)";

// A direct port can still hold devices, and they are written under ncbs even though the port lists
// no master_id, retries or delay.
const QByteArray directPortWithDevices = R"({
    "net": [
        {
            "name": "COM6",
            "ncbs": [
                {
                    "submaster_id": 3
                }
            ],
            "type": "direct"
        }
    ]
}
)";

using TreeBuilder = std::function<void(MainWindow&)>;

// Deletes top-level item 0 over and over until the tree is empty, so every builder starts from no
// ports, whatever ports the fixture opened with.
void emptyTree(MainWindow& window)
{
    while (treeOf(window)->topLevelItemCount() > 0)
        window.deleteItem(treeOf(window)->topLevelItem(0));
}

// Builds, through the window, the tree whose expected bytes are sampleNetwork: device 1 keeps
// inherited retries and delay, while device 2 gets its own 3 and 200.
void sampleTree(MainWindow& window)
{
    emptyTree(window);
    NetworkPortItem* com3 = window.addNetworkPort("COM3", NetworkPortItem::LRR_NETWORK, 7);
    window.addNetworkDevice(com3, 1);
    NetworkDeviceItem* second = window.addNetworkDevice(com3, 2);
    second->set_retries(3);
    second->set_delay(200);
    window.addNetworkPort("COM4", NetworkPortItem::DIRECT, 0);
}

// Tree matching ignoredPortAndOwnZeroRetries; set_retries(0) on device 4 is what makes retries
// appear in its ncbs entry.
void ignoredAndZeroRetriesTree(MainWindow& window)
{
    emptyTree(window);
    window.addNetworkPort("COM1", NetworkPortItem::NOT_USED, 0);
    NetworkPortItem* com2 = window.addNetworkPort("COM2", NetworkPortItem::LRR_NETWORK, 9);
    window.addNetworkDevice(com2, 4)->set_retries(0);
}

} // namespace

// Registers the builder's std::function type with Qt's meta-type system, so it can be a QTest data
// column and be read back with QFETCH.
Q_DECLARE_METATYPE(TreeBuilder)

class TestNetworkFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void writesExactBytes_data();
    void writesExactBytes();
    void roundTripKeepsEveryByte_data();
    void roundTripKeepsEveryByte();
    void failedWriteIsReported_data();
    void failedWriteIsReported();
    void readErrors_data();
    void readErrors();
    void readValues_data();
    void readValues();
    void mergesIntoPresentPort();
    void secondReadOfDevicesFails();

private:
    MainWindow& emptyWindow(const PortList& ports = noPorts);

    std::unique_ptr<EditorFixture> fixture;
};

void TestNetworkFile::init()
{
    fixture = std::make_unique<EditorFixture>();
}

void TestNetworkFile::cleanup()
{
    fixture.reset();
}

// Opens the window with the given present ports, then clears the tree, so tests that read a file
// see only what the file adds.
MainWindow& TestNetworkFile::emptyWindow(const PortList& ports)
{
    MainWindow& window = fixture->open(ports);
    emptyTree(window);
    return window;
}

void TestNetworkFile::writesExactBytes_data()
{
    QTest::addColumn<TreeBuilder>("build");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("empty network") << TreeBuilder(emptyTree) << emptyNetwork;
    QTest::newRow("radio network and direct port") << TreeBuilder(sampleTree) << sampleNetwork;
    QTest::newRow("unused port, device with retries 0") << TreeBuilder(ignoredAndZeroRetriesTree)
                                                         << ignoredPortAndOwnZeroRetries;
}

// Builds the tree, saves it and compares every byte with the expected text. The modified flag is
// captured before the save and must match afterwards, so saving to a path neither sets nor clears
// it.
void TestNetworkFile::writesExactBytes()
{
    QFETCH(TreeBuilder, build);
    QFETCH(QByteArray, expected);

    MainWindow& window = fixture->open();
    build(window);
    const bool modified = window.isModified();
    const QString path = fixture->path(QStringLiteral("out.net"));
    QVERIFY(window.save(path.toStdString()));
    QCOMPARE(fileBytes(path), expected);
    QCOMPARE(window.isModified(), modified);
    // Written beside the file and moved over it: nothing else is left in the folder.
    QCOMPARE(QDir(fixture->path(QString())).entryList(QDir::Files), QStringList{"out.net"});
}

void TestNetworkFile::roundTripKeepsEveryByte_data()
{
    QTest::addColumn<QByteArray>("file");

    QTest::newRow("empty network") << emptyNetwork;
    QTest::newRow("radio network and direct port") << sampleNetwork;
    QTest::newRow("unused port, device with retries 0") << ignoredPortAndOwnZeroRetries;
    QTest::newRow("device with delay 0") << deviceWithOwnZeroDelay;
    QTest::newRow("devices under a direct port") << directPortWithDevices;
}

// Loading a file and saving it again must reproduce its bytes exactly, and a fresh load must leave
// the window unmodified.
void TestNetworkFile::roundTripKeepsEveryByte()
{
    QFETCH(QByteArray, file);

    MainWindow& window = emptyWindow();
    const QString in = fixture->path(QStringLiteral("in.net"));
    const QString out = fixture->path(QStringLiteral("out.net"));
    writeFile(in, file);
    QVERIFY(window.load(in.toStdString()));
    QVERIFY(!window.isModified());
    QVERIFY(window.save(out.toStdString()));
    QCOMPARE(fileBytes(out), file);
}

void TestNetworkFile::failedWriteIsReported_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("reason");

    // The first target sits in a subfolder that was never created; the second, ".", resolves to
    // the fixture folder itself.
    QTest::newRow("missing folder") << "missing/out.net" << "its folder does not exist";
    QTest::newRow("a folder") << "." << "it is a folder";
}

// The ModalAnswerer records the title and text of each modal box that save opens. The window must
// still be modified afterwards, because sampleTree changed it and nothing was written.
void TestNetworkFile::failedWriteIsReported()
{
    QFETCH(QString, target);
    QFETCH(QString, reason);

    MainWindow& window = fixture->open();
    sampleTree(window);
    const QString path = fixture->path(target);
    ModalAnswerer answerer;
    QVERIFY(!window.save(path.toStdString()));
    QCOMPARE(answerer.titles(), QStringList{"Save network configuration file"});
    QCOMPARE(answerer.texts(), QStringList{QStringLiteral("Unable to write file \"%1\": %2").arg(path, reason)});
    QVERIFY(window.isModified());
}

void TestNetworkFile::readErrors_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("tree");

    // Parse errors quote the file path through %1. readErrors fills in the path only for messages
    // that contain that marker, while errors found in the structure carry no path.
    const QString parse = QStringLiteral("Unable to parse file \"%1\": ");
    QTest::newRow("empty file") << QByteArray() << parse + "illegal value" << QStringList();
    QTest::newRow("not JSON") << QByteArray("net = COM3") << parse + "illegal value" << QStringList();
    // Thirteen bytes that start with a NUL: the reader stops at the first NUL, so this fails just
    // as the empty file does. Compare "bytes after NUL" in readValues_data.
    QTest::newRow("only NUL") << QByteArray("\0{\"net\": []}", 13) << parse + "illegal value" << QStringList();
    QTest::newRow("port is a number") << QByteArray(R"({"net": [3]})") << "Port structure is not an object"
                                      << QStringList();
    // The tree column lists what remains after the failed load: port COM2, read before its bad
    // device, is kept, so a failed load does not roll back earlier entries. Rows give name,
    // present, type (0 not used, 1 direct, 2 lrr), master, retries and delay, then both column
    // texts.
    QTest::newRow("device is a boolean")
        << QByteArray(R"({"net": [{"name": "COM2", "type": "lrr", "master_id": 2, "ncbs": [true]}]})")
        << "NCB structure is not an object"
        << QStringList{"COM2 present=0 type=2 master=2 retries=5 delay=5000 | COM2 | LRR ID: 2, retries: 5, delay: 5000"};
    // Type names are matched case-sensitively; COM2 is still added, with type 0, before the error
    // stops the load.
    QTest::newRow("type in capitals")
        << QByteArray(R"({"net": [{"name": "COM1", "type": "direct"}, {"name": "COM2", "type": "LRR"}]})")
        << "Invalid device type \"LRR\""
        << QStringList{"COM1 present=0 type=1 master=0 retries=5 delay=5000 | COM1 | Direct NCB",
                       "COM2 present=0 type=0 master=0 retries=5 delay=5000 | COM2 | Not used"};
    QTest::newRow("no type") << QByteArray(R"({"net": [{"name": "COM2"}]})") << "Invalid device type \"\""
                             << QStringList{"COM2 present=0 type=0 master=0 retries=5 delay=5000 | COM2 | Not used"};
    // A device entry without submaster_id is read as 0, which lies outside 1..255 and is refused.
    QTest::newRow("device without identifier")
        << QByteArray(R"({"net": [{"name": "COM2", "type": "lrr", "ncbs": [{}]}]})")
        << "Submaster ID 0 is invalid [1..255]"
        << QStringList{"COM2 present=0 type=2 master=0 retries=5 delay=5000 | COM2 | LRR ID: 0, retries: 5, delay: 5000"};
    // The first device with submaster 4 is kept; the second is refused because the port already
    // holds that id.
    QTest::newRow("identifier twice")
        << QByteArray(R"({"net": [{"name": "COM2", "type": "lrr", "ncbs": [{"submaster_id": 4}, {"submaster_id": 4}]}]})")
        << "Submaster ID 4 is already in use"
        << QStringList{"COM2 present=0 type=2 master=0 retries=5 delay=5000 | COM2 | LRR ID: 0, retries: 5, delay: 5000",
                       "  NCB .4 port=COM2 submaster=4 retries=-1 delay=-1 | 0.4 | retries: 5 (inherit), delay: 5000 (inherit)"};
}

// Each bad file must make load return false, show exactly one box titled for loading, and leave
// the tree described by the data row.
void TestNetworkFile::readErrors()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    QFETCH(QStringList, tree);

    MainWindow& window = emptyWindow();
    const QString path = fixture->path(QStringLiteral("in.net"));
    writeFile(path, file);
    ModalAnswerer answerer;
    QVERIFY(!window.load(path.toStdString()));
    QCOMPARE(answerer.titles(), QStringList{"Load network configuration file"});
    QCOMPARE(answerer.texts(), QStringList{message.contains("%1") ? message.arg(path) : message});
    QCOMPARE(describe(*treeOf(window)), tree);
}

void TestNetworkFile::readValues_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("tree");

    // Files that are valid JSON but lack a net array load without error and add nothing.
    QTest::newRow("top level is an array") << QByteArray("[1, 2]") << QStringList();
    QTest::newRow("no net") << QByteArray(R"({"ports": []})") << QStringList();
    QTest::newRow("direct port keeps given values")
        << QByteArray(R"({"net": [{"name": "COM1", "type": "direct", "master_id": 4, "retries": 1, "delay": 2}]})")
        << QStringList{"COM1 present=0 type=1 master=4 retries=1 delay=2 | COM1 | Direct NCB"};
    // master_id is taken only from a whole JSON number: 300 is kept even though it is beyond 255,
    // while the text "7" and the fraction 7.5 leave the master at 0.
    QTest::newRow("master identifier out of range, as text, as fraction")
        << QByteArray(R"({"net": [{"name": "A", "type": "lrr", "master_id": 300},
                                  {"name": "B", "type": "lrr", "master_id": "7"},
                                  {"name": "C", "type": "lrr", "master_id": 7.5}]})")
        << QStringList{"A present=0 type=2 master=300 retries=5 delay=5000 | A | LRR ID: 300, retries: 5, delay: 5000",
                       "B present=0 type=2 master=0 retries=5 delay=5000 | B | LRR ID: 0, retries: 5, delay: 5000",
                       "C present=0 type=2 master=0 retries=5 delay=5000 | C | LRR ID: 0, retries: 5, delay: 5000"};
    // An unused port still reads its devices with their own values; the negative delay -3 is
    // stored but shown as inheriting the port's 5000.
    QTest::newRow("devices of an unused port, own values")
        << QByteArray(R"({"net": [{"name": "COM8", "type": "ignored", "ncbs": [{"submaster_id": 6, "retries": 2, "delay": -3}]}]})")
        << QStringList{"COM8 present=0 type=0 master=0 retries=5 delay=5000 | COM8 | Not used",
                       "  NCB .6 port=COM8 submaster=6 retries=2 delay=-3 | 0.6 | retries: 2, delay: 5000 (inherit)"};
    // Port names are matched without regard to case. The second entry merges into COM2, keeps the
    // first spelling, overwrites the master with 3 and adds device 2 after device 1.
    QTest::newRow("names differing in case are one port")
        << QByteArray(R"({"net": [{"name": "COM2", "type": "lrr", "ncbs": [{"submaster_id": 1}]},
                                  {"name": "com2", "type": "lrr", "master_id": 3, "ncbs": [{"submaster_id": 2}]}]})")
        << QStringList{"COM2 present=0 type=2 master=3 retries=5 delay=5000 | COM2 | LRR ID: 3, retries: 5, delay: 5000",
                       "  NCB .1 port=COM2 submaster=1 retries=-1 delay=-1 | 3.1 | retries: 5 (inherit), delay: 5000 (inherit)",
                       "  NCB .2 port=COM2 submaster=2 retries=-1 delay=-1 | 3.2 | retries: 5 (inherit), delay: 5000 (inherit)"};
    // The length of 53 keeps the NUL and the trailing bytes in the array; the reader ignores
    // everything from the NUL on.
    QTest::newRow("bytes after NUL")
        << QByteArray("{\"net\": [{\"name\": \"COM1\", \"type\": \"direct\"}]}\0garbage", 53)
        << QStringList{"COM1 present=0 type=1 master=0 retries=5 delay=5000 | COM1 | Direct NCB"};
}

void TestNetworkFile::readValues()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, tree);

    // Adding and then deleting a port marks the window modified, so the check after load proves
    // that a successful load clears the flag.
    MainWindow& window = emptyWindow();
    window.addNetworkPort("X", NetworkPortItem::NOT_USED, 0);
    window.deleteItem(treeOf(window)->topLevelItem(0));
    QVERIFY(window.isModified());
    const QString path = fixture->path(QStringLiteral("in.net"));
    writeFile(path, file);
    QVERIFY(window.load(path.toStdString()));
    QVERIFY(!window.isModified());
    QCOMPARE(describe(*treeOf(window)), tree);
}

void TestNetworkFile::mergesIntoPresentPort()
{
    // Two present ports, given as name and description pairs. The file's lowercase com3 merges
    // into the present COM3, which keeps its spelling and present flag, while COM5 is left as an
    // unused port.
    MainWindow& window = fixture->open({{"COM3", "CP210x UART Bridge"}, {"COM5", "cp210x"}});
    const QString path = fixture->path(QStringLiteral("in.net"));
    writeFile(path, R"({"net": [{"name": "com3", "type": "lrr", "master_id": 2, "ncbs": [{"submaster_id": 9}]}]})");
    QVERIFY(window.load(path.toStdString()));
    QCOMPARE(describe(*treeOf(window)),
             (QStringList{"COM3 present=1 type=2 master=2 retries=5 delay=5000 | COM3 | LRR ID: 2, retries: 5, delay: 5000",
                          "  NCB .9 port=COM3 submaster=9 retries=-1 delay=-1 | 2.9 | retries: 5 (inherit), delay: 5000 (inherit)",
                          "COM5 present=1 type=0 master=0 retries=5 delay=5000 | COM5 | Not used"}));
}

// Load merges into the current tree rather than replacing it, so reading the same file again meets
// device 1 already under COM3 and fails.
void TestNetworkFile::secondReadOfDevicesFails()
{
    MainWindow& window = emptyWindow();
    const QString path = fixture->path(QStringLiteral("in.net"));
    writeFile(path, sampleNetwork);
    QVERIFY(window.load(path.toStdString()));
    ModalAnswerer answerer;
    QVERIFY(!window.load(path.toStdString()));
    QCOMPARE(answerer.texts(), QStringList{"Submaster ID 1 is already in use"});
}

QTEST_MAIN(TestNetworkFile)
#include "tst_networkfile.moc"
