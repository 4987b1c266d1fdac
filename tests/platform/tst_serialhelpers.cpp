/*
 * Table-driven unit tests for the helpers in RS232::helpers; each test feeds plain strings, bytes
 * or ports to one helper and compares the result with its table. searchSerialNumber takes a
 * callback that yields parent identifiers one at a time. readGrowingText takes a reader that
 * reports the size it needs. These tests drive those callbacks and count the calls.
 */
#include "serial.h"
#include "serialhelpers.h"

#include <QtTest>

using namespace RS232;

class TestSerialHelpers : public QObject
{
    Q_OBJECT
private slots:
    void parseDeviceIdentifier_data();
    void parseDeviceIdentifier();
    void serialNumber_data();
    void serialNumber();
    void systemLocation_data();
    void systemLocation();
    void portNameFromValue_data();
    void portNameFromValue();
    void sortByPortName_data();
    void sortByPortName();
    void anyOfPortsComparesBytes();
    void writeTimeout_data();
    void writeTimeout();
    void readGrowingText_data();
    void readGrowingText();
};

void TestSerialHelpers::parseDeviceIdentifier_data()
{
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QString>("token");
    QTest::addColumn<bool>("found");
    QTest::addColumn<uint>("value");

    QTest::newRow("vendor") << "USB\\VID_10C4&PID_EA60\\0001" << "VID_" << true << 0x10C4u;
    QTest::newRow("product") << "USB\\VID_10C4&PID_EA60\\0001" << "PID_" << true << 0xEA60u;
    QTest::newRow("lower-case digits") << "USB\\VID_10c4" << "VID_" << true << 0x10C4u;
    QTest::newRow("at most four digits") << "PCI\\VEN_123456" << "VEN_" << true << 0x1234u;
    // Parsing reads hexadecimal digits after the first occurrence of the token, up to the four
    // allowed. "12G4" stops at G and gives 0x12; "123456" yields 0x1234. found is false when no
    // digit follows.
    QTest::newRow("stops at a non-digit") << "USB\\VID_12G4" << "VID_" << true << 0x12u;
    QTest::newRow("token at the end") << "USB\\VID_" << "VID_" << false << 0u;
    QTest::newRow("no digit after token") << "USB\\VID_&PID_1" << "VID_" << false << 0u;
    QTest::newRow("no token") << "ACPI\\PNP0501\\1" << "VID_" << false << 0u;
    QTest::newRow("first occurrence") << "VID_0001\\VID_0002" << "VID_" << true << 0x1u;
}

void TestSerialHelpers::parseDeviceIdentifier()
{
    QFETCH(QString, identifier);
    QFETCH(QString, token);
    QFETCH(bool, found);
    QFETCH(uint, value);
    // Starts at the opposite of the expectation, so the helper must set wasFound either way.
    bool wasFound = !found;
    // 4 is the most hexadecimal digits read.
    const std::uint16_t parsed = helpers::parseDeviceIdentifier(identifier.toStdString(), token.toStdString(), 4, wasFound);
    QCOMPARE(wasFound, found);
    QCOMPARE(uint(parsed), value);
}

void TestSerialHelpers::serialNumber_data()
{
    QTest::addColumn<QStringList>("identifiers"); // the device's own, then its ancestors'
    QTest::addColumn<QString>("serialNumber");

    QTest::newRow("usb") << QStringList{"USB\\VID_10C4&PID_EA60\\0001"} << "0001";
    // A trailing "_00" is dropped from the USB instance, while an underscore elsewhere stays.
    QTest::newRow("usb interface suffix") << QStringList{"USB\\VID_0403&PID_6001\\A5XK3RJT_00"} << "A5XK3RJT";
    QTest::newRow("usb underscore not at suffix") << QStringList{"USB\\VID_0403&PID_6001\\AB_CDEF"} << "AB_CDEF";
    // For FTDIBUS the serial number is the third plus-separated field, and it counts only when a
    // backslash follows it.
    QTest::newRow("ftdi") << QStringList{"FTDIBUS\\VID_0403+PID_6001+A600ABCDA\\0000"} << "A600ABCDA";
    QTest::newRow("ftdi without backslash") << QStringList{"FTDIBUS\\VID_0403+PID_6001+A600ABCDA"} << "";
    QTest::newRow("ftdi without plus") << QStringList{"FTDIBUS\\VID_0403\\0000"} << "";
    // An instance containing '&' is not taken as a serial number, so the search asks for the
    // parent identifier; an unrecognised bus prefix also climbs.
    QTest::newRow("instance with ampersand climbs")
        << QStringList{"USB\\VID_067B&PID_2303\\5&2B7AC2A9&0&2", "USB\\VID_067B&PID_2303\\ABC123"} << "ABC123";
    QTest::newRow("other bus climbs") << QStringList{"ACPI\\PNP0501\\1", "FTDIBUS\\A+B+XYZ\\0000"} << "XYZ";
    // When the chain ends without a serial number, the result is empty.
    QTest::newRow("nothing up to the root")
        << QStringList{"USB\\VID_067B&PID_2303\\5&2B&0&2", "ROOT\\HUB"} << "";
    QTest::newRow("no identifier") << QStringList{""} << "";
}

void TestSerialHelpers::serialNumber()
{
    QFETCH(QStringList, identifiers);
    QFETCH(QString, serialNumber);
    int next = 1;
    // Hands out the ancestors in order, then an empty string once the list is exhausted, which
    // ends the search.
    const auto parent = [&]() {
        return next < identifiers.size() ? identifiers.at(next++).toStdString() : std::string();
    };
    QCOMPARE(QString::fromStdString(helpers::searchSerialNumber(identifiers.first().toStdString(), parent)),
             serialNumber);
}

void TestSerialHelpers::systemLocation_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("location");

    // Only names beginning with upper-case "COM" get the "\\.\" prefix; everything else, lower
    // case included, passes through unchanged.
    QTest::newRow("com port") << "COM7" << "\\\\.\\COM7";
    QTest::newRow("just COM") << "COM" << "\\\\.\\COM";
    QTest::newRow("other name") << "CNCA0" << "CNCA0";
    QTest::newRow("lower case") << "com3" << "com3";
    QTest::newRow("too short") << "CO" << "CO";
    QTest::newRow("empty") << "" << "";
}

void TestSerialHelpers::systemLocation()
{
    QFETCH(QString, name);
    QFETCH(QString, location);
    QCOMPARE(QString::fromStdString(helpers::portNameToSystemLocation(name.toStdString())), location);
}

void TestSerialHelpers::portNameFromValue_data()
{
    QTest::addColumn<uint>("type");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("name");

    // Type 1 is text cut at the first zero byte or at the end of the data. Type 4 is a four-byte
    // little-endian number prefixed with "COM", so bytes 00 01 00 00 give 256. Fewer than four
    // bytes, or any other type, give an empty name.
    QTest::newRow("text") << 1u << QByteArray("COM3\0junk", 9) << "COM3";
    QTest::newRow("text without zero") << 1u << QByteArray("COM12") << "COM12";
    QTest::newRow("number") << 4u << QByteArray("\x05\0\0\0", 4) << "COM5";
    QTest::newRow("large number") << 4u << QByteArray("\x00\x01\0\0", 4) << "COM256";
    QTest::newRow("short number") << 4u << QByteArray("\x05", 1) << "";
    QTest::newRow("other type") << 3u << QByteArray("COM3") << "";
}

void TestSerialHelpers::portNameFromValue()
{
    QFETCH(uint, type);
    QFETCH(QByteArray, data);
    QFETCH(QString, name);
    const std::vector<char> bytes(data.begin(), data.end());
    QCOMPARE(QString::fromStdString(helpers::portNameFromValue(type, bytes)), name);
}

void TestSerialHelpers::sortByPortName_data()
{
    QTest::addColumn<QByteArrayList>("names");
    QTest::addColumn<QByteArrayList>("sorted");

    // Sorting compares unsigned bytes: "COM10" comes before "COM2", upper case before lower, and
    // bytes above 0x7F after ASCII.
    QTest::newRow("byte order") << QByteArrayList{"COM2", "COM10", "COM1"} << QByteArrayList{"COM1", "COM10", "COM2"};
    QTest::newRow("upper before lower") << QByteArrayList{"com1", "COM1"} << QByteArrayList{"COM1", "com1"};
    QTest::newRow("high bytes last") << QByteArrayList{"\xC3\xA9", "z", "COM1"} << QByteArrayList{"COM1", "z", "\xC3\xA9"};
    QTest::newRow("empty list") << QByteArrayList{} << QByteArrayList{};
}

void TestSerialHelpers::sortByPortName()
{
    QFETCH(QByteArrayList, names);
    QFETCH(QByteArrayList, sorted);
    std::vector<Serial> ports;
    for (const QByteArray& name : names)
        ports.emplace_back(name.toStdString(), "description of " + name.toStdString());
    helpers::sortByPortName(ports);
    QByteArrayList result;
    for (const Serial& port : ports) {
        // Each description must still belong to its port, so the sort moves whole records.
        QCOMPARE(port.description, "description of " + port.portName);
        result << QByteArray::fromStdString(port.portName);
    }
    QCOMPARE(result, sorted);
}

void TestSerialHelpers::anyOfPortsComparesBytes()
{
    std::vector<Serial> ports;
    ports.emplace_back("COM3", "");
    QVERIFY(helpers::anyOfPorts(ports, "COM3"));
    QVERIFY(!helpers::anyOfPorts(ports, "com3"));
    QVERIFY(!helpers::anyOfPorts(ports, "COM"));
    // Matching is exact over the whole string: a different case, a prefix and an embedded trailing
    // NUL each make a different name.
    QVERIFY(!helpers::anyOfPorts(ports, std::string("COM3\0", 5)));
}

void TestSerialHelpers::writeTimeout_data()
{
    QTest::addColumn<int>("baudRate");
    QTest::addColumn<uint>("milliseconds");

    // The expected time-out falls as the rate rises and stays at one millisecond from 20000 baud
    // upward instead of reaching zero.
    QTest::newRow("300") << 300 << 66u;
    QTest::newRow("9600") << 9600 << 2u;
    QTest::newRow("20000") << 20000 << 1u;
    QTest::newRow("fast line keeps a time-out") << 20001 << 1u;
    QTest::newRow("115200") << 115200 << 1u;
}

void TestSerialHelpers::writeTimeout()
{
    QFETCH(int, baudRate);
    QFETCH(uint, milliseconds);
    QCOMPARE(uint(helpers::writeTimeoutMilliseconds(baudRate)), milliseconds);
}

void TestSerialHelpers::readGrowingText_data()
{
    QTest::addColumn<int>("length"); // of the stored text
    QTest::addColumn<QString>("reports"); // the size the reader says it needs
    QTest::addColumn<int>("expectedLength");
    QTest::addColumn<int>("maximumCalls");

    // 260 characters fit in the first call. Longer text takes one retry when the reader reports
    // the exact size. A failure, or a reported size no larger than the current buffer, gives an
    // empty string.
    QTest::newRow("short") << 10 << "exact" << 10 << 1;
    QTest::newRow("fills the first buffer") << 260 << "exact" << 260 << 1;
    QTest::newRow("longer than the first buffer") << 1000 << "exact" << 1000 << 2;
    QTest::newRow("failure") << 10 << "failure" << 0 << 1;
    QTest::newRow("needs no more than it has") << 1000 << "too little" << 0 << 1;
    // A reader that keeps asking for one byte more than it got is abandoned within ten calls, with
    // an empty result.
    QTest::newRow("always one more") << 100000 << "one more" << 0 << 10;
}

void TestSerialHelpers::readGrowingText()
{
    QFETCH(int, length);
    QFETCH(QString, reports);
    QFETCH(int, expectedLength);
    QFETCH(int, maximumCalls);
    const std::string stored(std::size_t(length), 'x');
    int calls = 0;
    // The fake reader returns BufferTooSmall with a needed size while the buffer is shorter than
    // the stored text, then copies the text and returns Done; calls counts every invocation.
    const std::string text = helpers::readGrowingText([&](char* buffer, std::uint32_t size, std::uint32_t& needed) {
        ++calls;
        if (reports == "failure")
            return helpers::ReadOutcome::Failed;
        if (size < stored.size()) {
            // "exact" reports the full length, "one more" one byte beyond the current size, and
            // "too little" the current size itself.
            needed = reports == "exact" ? std::uint32_t(length) : reports == "one more" ? size + 1 : size;
            return helpers::ReadOutcome::BufferTooSmall;
        }
        std::copy(stored.begin(), stored.end(), buffer);
        return helpers::ReadOutcome::Done;
    });
    QCOMPARE(int(text.size()), expectedLength);
    QVERIFY(calls <= maximumCalls);
}

QTEST_APPLESS_MAIN(TestSerialHelpers)
#include "tst_serialhelpers.moc"
