/*
 * Builds a miniature sysfs tree in a temporary folder and checks that Serial::enumerate and
 * Serial::find read serial ports from it. DeviceTree writes attribute files and relative symbolic
 * links beneath its root. buildMachine populates it with USB adapters, a CDC-ACM device,
 * serial-core ports and entries that must be skipped. init rebuilds this tree and enumerates it
 * before every test slot, so each slot inspects the resulting ports vector or rebuilds it after
 * changing the tree.
 */
#include "serial.h"

#include <QtTest>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using RS232::Serial;

namespace {

// A small copy of the kernel's device tree: folders, attribute files and relative links.
class DeviceTree
{
public:
    explicit DeviceTree(const QString& rootFolder)
        : root(rootFolder.toStdString())
    {
    }

    void file(const std::string& path, const std::string& content)
    {
        // Creates any missing parent folders first. The trailing newline is written on purpose, so
        // expectations such as "Silicon Labs" require enumeration to drop it.
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path) << content << '\n';
    }

    void folder(const std::string& path) { fs::create_directories(root / path); }

    void link(const std::string& path, const std::string& target)
    {
        const fs::path at = root / path;
        fs::create_directories(at.parent_path());
        // Targets are given relative to root and stored relative to the link's folder. For
        // link("sys/class/tty/ttyS1", "sys/devices/platform/serial8250/tty/ttyS1") the stored
        // target is "../../devices/platform/serial8250/tty/ttyS1", so the tree resolves wherever
        // the temporary folder lies.
        fs::create_symlink(fs::path(target).lexically_relative(fs::path(path).parent_path()), at);
    }

    // A tty device below `parent`, driven by `driver`, listed in the tty class.
    void tty(const std::string& name, const std::string& parent, const std::string& driver)
    {
        // The tty folder sits below its parent device, with a device link back to the parent, an
        // optional driver link on the parent, and an entry in sys/class/tty. Without that class
        // folder no ports are found.
        const std::string device = parent + "/tty/" + name;
        folder(device);
        link(device + "/device", parent);
        if (!driver.empty())
            link(parent + "/driver", driver);
        link("sys/class/tty/" + name, device);
    }

    fs::path root;
};

// Shared by the three USB devices below.
const std::string usbBus = "sys/devices/pci0000:00/0000:00:14.0/usb1";

void buildMachine(DeviceTree& tree)
{
    tree.folder("sys/bus/usb-serial/drivers/cp210x");
    tree.folder("sys/bus/usb-serial/drivers/ch341-uart");
    tree.folder("sys/bus/usb/drivers/cdc_acm");
    tree.folder("sys/bus/pnp/drivers/serial");
    tree.folder("sys/bus/platform/drivers/serial8250");

    // A CP210x adapter: the tty hangs below a port of the USB serial driver.
    const std::string adapter = usbBus + "/1-1";
    tree.file(adapter + "/idVendor", "10c4");
    tree.file(adapter + "/idProduct", "ea60");
    tree.file(adapter + "/manufacturer", "Silicon Labs");
    tree.file(adapter + "/product", "CP2102 USB to UART Bridge Controller");
    tree.file(adapter + "/serial", "0001");
    // Here the parent is the USB serial driver's port node, also named ttyUSB0, two levels below
    // the USB device that holds the attribute files.
    tree.tty("ttyUSB0", adapter + "/1-1:1.0/ttyUSB0", "sys/bus/usb-serial/drivers/cp210x");

    // Another adapter family whose product string claims to be one of the first.
    const std::string lookalike = usbBus + "/1-3";
    tree.file(lookalike + "/idVendor", "1a86");
    tree.file(lookalike + "/idProduct", "7523");
    tree.file(lookalike + "/product", "USB Serial (CP210x compatible)");
    // Its expected description is the driver name "ch341-uart", not the product string, so
    // namesCp210x is false for it despite the product text.
    tree.tty("ttyUSB1", lookalike + "/1-3:1.0/ttyUSB1", "sys/bus/usb-serial/drivers/ch341-uart");

    // A CDC-ACM device: the tty hangs below the USB interface.
    const std::string modem = usbBus + "/1-2";
    tree.file(modem + "/idVendor", "2341");
    tree.file(modem + "/idProduct", "0043");
    tree.file(modem + "/manufacturer", "Arduino (www.arduino.cc)");
    tree.file(modem + "/product", "Arduino Uno");
    tree.file(modem + "/serial", "75830333");
    // Here the parent is the USB interface itself, one level below the device attributes.
    tree.tty("ttyACM0", modem + "/1-2:1.0", "sys/bus/usb/drivers/cdc_acm");

    // A real serial port behind the serial core's own port and controller devices, and one
    // the serial core knows without a UART behind it.
    const std::string uart = "sys/devices/pnp0/00:01";
    tree.folder("sys/bus/serial-base/drivers/port");
    tree.folder("sys/bus/serial-base/drivers/ctrl");
    // ttyS0's own parent is a serial-base port below a serial-base controller. Its expected
    // description "serial" is the driver of the pnp device two levels above.
    tree.link(uart + "/driver", "sys/bus/pnp/drivers/serial");
    tree.link(uart + "/00:01:0/subsystem", "sys/bus/serial-base");
    tree.link(uart + "/00:01:0/driver", "sys/bus/serial-base/drivers/ctrl");
    tree.link(uart + "/00:01:0/00:01:0.0/subsystem", "sys/bus/serial-base");
    tree.tty("ttyS0", uart + "/00:01:0/00:01:0.0", "sys/bus/serial-base/drivers/port");
    // The expected list includes ttyS0 with type 4 and omits ttyS1 with type 0.
    tree.file(uart + "/00:01:0/00:01:0.0/tty/ttyS0/type", "4");
    tree.tty("ttyS1", "sys/devices/platform/serial8250", "sys/bus/platform/drivers/serial8250");
    tree.file("sys/devices/platform/serial8250/tty/ttyS1/type", "0");

    // A printer port by name: never a serial port, whatever drives it.
    tree.tty("ttyLPT0", "sys/devices/platform/serial8250.1", "sys/bus/platform/drivers/serial8250");

    // A virtual terminal has no device.
    tree.folder("sys/devices/virtual/tty/tty1");
    // A class entry whose device has no device link; it is absent from the results.
    tree.link("sys/class/tty/tty1", "sys/devices/virtual/tty/tty1");

    // Entries that cannot be read: a device link to nowhere and a dangling class entry.
    tree.folder("sys/devices/virtual/tty/ttyUSB9");
    tree.link("sys/devices/virtual/tty/ttyUSB9/device", "sys/devices/gone");
    tree.link("sys/class/tty/ttyUSB9", "sys/devices/virtual/tty/ttyUSB9");
    // ttyUSB8's link points at a folder that is never created.
    tree.link("sys/class/tty/ttyUSB8", "sys/devices/removed");
}

bool namesCp210x(const Serial& port)
{
    // Case-insensitive search for "cp210x" in the description. Going through unsigned char keeps
    // std::tolower defined for bytes above 127.
    std::string lower = port.description;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower.find("cp210x") != std::string::npos;
}

} // namespace

class TestSerialEnumeration : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void listsThePorts_data();
    void listsThePorts();
    void listsOnlyThePortsInNameOrder();
    void replacesTheList();
    void missingTreeGivesNoPorts();
    void pciCardGivesItsIdentifiers();
    void find();

private:
    // Created once for the whole test object, so init empties and refills it for each slot.
    QTemporaryDir temporary;
    std::vector<Serial> ports;
};

void TestSerialEnumeration::init()
{
    QVERIFY(temporary.isValid());
    // Removing and recreating the folder discards anything a previous slot added, such as the PCI
    // card.
    fs::remove_all(temporary.path().toStdString());
    fs::create_directories(temporary.path().toStdString());
    DeviceTree tree(temporary.path());
    buildMachine(tree);
    ports.clear();
    // enumerate replaces the contents of ports with what it finds below the given root.
    Serial::enumerate(ports, temporary.path().toStdString());
}

void TestSerialEnumeration::listsThePorts_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("portName");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("manufacturer");
    QTest::addColumn<QString>("serialNumber");
    QTest::addColumn<bool>("hasIdentifiers");
    QTest::addColumn<uint>("vendor");
    QTest::addColumn<uint>("product");
    QTest::addColumn<bool>("cp210x");

    // Indexes follow the byte order of the names. The description is the driver's folder name.
    // Manufacturer and serial number come from the USB device's attribute files and are empty when
    // absent, as for ttyUSB1 and ttyS0.
    QTest::newRow("cdc-acm") << 0 << "ttyACM0" << "cdc_acm" << "Arduino (www.arduino.cc)" << "75830333" << true
                             << 0x2341u << 0x0043u << false;
    QTest::newRow("serial port") << 1 << "ttyS0" << "serial" << "" << "" << false << 0u << 0u << false;
    QTest::newRow("cp210x") << 2 << "ttyUSB0" << "cp210x" << "Silicon Labs" << "0001" << true << 0x10C4u << 0xEA60u
                            << true;
    QTest::newRow("product string naming cp210x") << 3 << "ttyUSB1" << "ch341-uart" << "" << "" << true << 0x1A86u
                                                  << 0x7523u << false;
}

void TestSerialEnumeration::listsThePorts()
{
    QFETCH(int, index);
    QFETCH(QString, portName);
    QFETCH(QString, description);
    QFETCH(QString, manufacturer);
    QFETCH(QString, serialNumber);
    QFETCH(bool, hasIdentifiers);
    QFETCH(uint, vendor);
    QFETCH(uint, product);
    QFETCH(bool, cp210x);
    // Guards the index before it is used.
    QVERIFY(index < int(ports.size()));
    const Serial& port = ports[std::size_t(index)];
    QCOMPARE(QString::fromStdString(port.portName), portName);
    // systemLocation is "/dev/" plus the name, not a path inside the test tree.
    QCOMPARE(QString::fromStdString(port.systemLocation), "/dev/" + portName);
    QCOMPARE(QString::fromStdString(port.description), description);
    QCOMPARE(QString::fromStdString(port.manufacturer), manufacturer);
    QCOMPARE(QString::fromStdString(port.serialNumber), serialNumber);
    QCOMPARE(port.hasVendorIdentifier, hasIdentifiers);
    QCOMPARE(port.hasProductIdentifier, hasIdentifiers);
    QCOMPARE(uint(port.vendorIdentifier), vendor);
    QCOMPARE(uint(port.productIdentifier), product);
    QCOMPARE(namesCp210x(port), cp210x);
    // Enumerated entries are never opened; they are non-blocking and at the default 9600 baud.
    QVERIFY(!port.isOpen());
    QVERIFY(!port.isBlocking);
    QCOMPARE(port.baudRate, 9600);
}

void TestSerialEnumeration::listsOnlyThePortsInNameOrder()
{
    QStringList names;
    for (const Serial& port : ports)
        names << QString::fromStdString(port.portName);
    // ttyS1, ttyLPT0, tty1 and the two broken entries are left out without ending the scan.
    QCOMPARE(names, QStringList({"ttyACM0", "ttyS0", "ttyUSB0", "ttyUSB1"}));
}

void TestSerialEnumeration::replacesTheList()
{
    ports.clear();
    ports.emplace_back("stale", "left from before");
    Serial::enumerate(ports, temporary.path().toStdString());
    // The stale entry is gone: the count is the tree's four ports, not five.
    QCOMPARE(ports.size(), std::size_t(4));
    QCOMPARE(ports.front().portName, std::string("ttyACM0"));
}

void TestSerialEnumeration::missingTreeGivesNoPorts()
{
    ports.emplace_back("stale", "");
    // Even a root that does not exist clears the earlier contents. Removing only sys/class also
    // yields no ports.
    Serial::enumerate(ports, (temporary.path() + "/nowhere").toStdString());
    QVERIFY(ports.empty());
    fs::remove_all(temporary.path().toStdString() + "/sys/class");
    Serial::enumerate(ports, temporary.path().toStdString());
    QVERIFY(ports.empty());
}

void TestSerialEnumeration::pciCardGivesItsIdentifiers()
{
    DeviceTree tree(temporary.path());
    const std::string card = "sys/devices/pci0000:00/0000:00:1c.0/0000:03:00.0";
    tree.file(card + "/vendor", "0x1415");
    tree.file(card + "/device", "0xc158");
    tree.folder("sys/bus/pci/drivers/serial");
    // The PCI card's identifiers come from its vendor and device files, written with a "0x"
    // prefix.
    tree.tty("ttyS4", card, "sys/bus/pci/drivers/serial");
    tree.file(card + "/tty/ttyS4/type", "4");
    Serial::enumerate(ports, temporary.path().toStdString());
    QCOMPARE(ports.size(), std::size_t(5));
    // In byte order "ttyS4" follows "ttyACM0" and "ttyS0" and precedes "ttyUSB0", so it lands at
    // index 2.
    const Serial& port = ports[2];
    QCOMPARE(port.portName, std::string("ttyS4"));
    QCOMPARE(port.description, std::string("serial"));
    QVERIFY(port.hasVendorIdentifier && port.hasProductIdentifier);
    QCOMPARE(port.vendorIdentifier, std::uint16_t(0x1415));
    QCOMPARE(port.productIdentifier, std::uint16_t(0xC158));
}

void TestSerialEnumeration::find()
{
    const std::string root = temporary.path().toStdString();
    const Serial port = Serial::find("ttyUSB0", root);
    QCOMPARE(port.portName, std::string("ttyUSB0"));
    QCOMPARE(port.serialNumber, std::string("0001"));
    QVERIFY(!port.isOpen());
    try {
        // find compares names exactly, so a name in another case throws std::runtime_error rather
        // than matching.
        Serial::find("TTYUSB0", root);
        QFAIL("a name in other case was found");
    } catch (const std::runtime_error& error) {
        QCOMPARE(QString(error.what()), QString("Not found: TTYUSB0"));
    }
}

QTEST_APPLESS_MAIN(TestSerialEnumeration)
#include "tst_serialenumeration.moc"
