/*
 * Exercises opening, configuring, reading, writing, locking and moving of RS232::Serial against a
 * real kernel pseudo-terminal. Each test slot gets a fresh PseudoTerminal from init. The Serial
 * under test opens the terminal side by name, while the test reads and writes the controller side,
 * so every byte crossing the port can be checked. messageOf turns a thrown std::runtime_error into
 * its text so the exact error messages can be compared. isOpenDescriptor checks whether a raw
 * descriptor survived a close or a move.
 */
#include "serial.h"

#include <QtTest>

#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

using RS232::Serial;

namespace {

// A pseudo-terminal: the port under test is its terminal side, the test speaks on the other.
class PseudoTerminal
{
public:
    // portName and terminalSide are set only when openpty succeeds; isValid checks controller, and
    // init fails the test when it is negative.
    PseudoTerminal()
    {
        int terminal = -1;
        char name[64] = {};
        if (openpty(&controller, &terminal, name, nullptr, nullptr) == 0) {
            // The port opens its own descriptor; the terminal side stays open so no hang-up occurs.
            terminalSide = terminal;
            // The port takes a name relative to /dev, so for example "/dev/pts/3" becomes "pts/3";
            // the tests rebuild the full path as "/dev/" plus this name when they open the device
            // themselves.
            portName = std::string(name).substr(std::string("/dev/").size());
        }
    }
    // Closes both ends when the terminal is replaced by the next init or goes out of scope.
    ~PseudoTerminal()
    {
        ::close(controller);
        ::close(terminalSide);
    }

    bool isValid() const { return controller >= 0; }

    // Writes all bytes in one call and fails the current test if the kernel accepted fewer.
    void send(const std::string& bytes) const { QCOMPARE(::write(controller, bytes.data(), bytes.size()), ssize_t(bytes.size())); }

    // Collects up to count bytes, reading at most what is still missing each time so bytes meant
    // for a later receive stay queued. It returns early with what it has when nothing arrives
    // within the poll time-out or a read fails, so the caller's comparison shows the shortfall.
    std::string receive(std::size_t count) const
    {
        std::string bytes;
        while (bytes.size() < count && waitReadable(controller)) {
            char buffer[4096];
            const ssize_t got = ::read(controller, buffer, std::min(sizeof buffer, count - bytes.size()));
            if (got <= 0)
                break;
            bytes.append(buffer, std::size_t(got));
        }
        return bytes;
    }

    static bool waitReadable(int fd) // generous: nothing here waits on purpose
    {
        pollfd readable = {fd, POLLIN, 0};
        // Ten seconds, so a test that loses data fails after that pause instead of hanging.
        return poll(&readable, 1, 10000) == 1;
    }

    int controller = -1;
    int terminalSide = -1;
    std::string portName;
};

// Runs action and returns the text of a std::runtime_error it throws, or an empty QString when it
// returns normally; other exception types propagate.
QString messageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::runtime_error& error) {
        return QString::fromStdString(error.what());
    }
    return QString();
}

bool isOpenDescriptor(int fd)
{
    // F_GETFD fails on a descriptor number that is not open, so this tells whether a close or a
    // move released a handle.
    return fcntl(fd, F_GETFD) != -1;
}

} // namespace

class TestSerialAccess : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void writesAndReadsRawBytes();
    void nonBlockingReadWithNothingReceived();
    void blockingReadWaitsForEveryByte();
    void blockingWriteSendsEverything();
    void nonBlockingWriteGivesUpOnAFullLine();
    void appliesTheLineSettings_data();
    void appliesTheLineSettings();
    void refusesLineSettings_data();
    void refusesLineSettings();
    void blockingSwitch();
    void exclusiveAgainstEveryOtherOpener();
    void openErrors();
    void transfersOnAClosedPort_data();
    void transfersOnAClosedPort();
    void closeTwice();
    void moveCarriesTheHandleAndTheMode();
    void moveAssignmentClosesTheTarget();

private:
    // Recreated by init before every test slot, so each test starts on an unused terminal.
    std::unique_ptr<PseudoTerminal> pty;
};

void TestSerialAccess::init()
{
    pty = std::make_unique<PseudoTerminal>();
    QVERIFY(pty->isValid());
}

void TestSerialAccess::writesAndReadsRawBytes()
{
    Serial port(pty->portName, "");
    port.open();
    QVERIFY(port.isOpen());
    // Raw mode: no line editing, no signals, no translation of line ends.
    const std::string outgoing("hello\r\n\x03\x7f\0", 10);
    // write returns the count of bytes accepted; flush only has to report success with a nonzero
    // value.
    QCOMPARE(port.write(outgoing.data(), unsigned(outgoing.size())), int(outgoing.size()));
    QVERIFY(port.flush() != 0);
    QCOMPARE(pty->receive(outgoing.size()), outgoing);

    const std::string incoming("world\r\x04\n", 8);
    pty->send(incoming);
    std::string received;
    char buffer[64];
    // In non-blocking mode read returns whatever is queued, possibly only part of the eight bytes,
    // so the loop polls the port's own descriptor and appends until everything has arrived.
    while (received.size() < incoming.size() && PseudoTerminal::waitReadable(port.handle)) {
        const int count = port.read(buffer, sizeof buffer);
        QVERIFY(count >= 0);
        received.append(buffer, std::size_t(count));
    }
    QCOMPARE(received, incoming);
}

void TestSerialAccess::nonBlockingReadWithNothingReceived()
{
    Serial port(pty->portName, "");
    port.open();
    char buffer[16];
    // With nothing received, a non-blocking read returns 0 rather than throwing or reporting an
    // error.
    QCOMPARE(port.read(buffer, sizeof buffer), 0);
}

void TestSerialAccess::blockingReadWaitsForEveryByte()
{
    Serial port(pty->portName, "");
    port.blocking(true);
    port.open();
    pty->send("ab");
    char buffer[4] = {};
    int count = -1;
    // Two bytes are already queued, and a blocking read for four must not stop after them; the
    // expected count of 4 shows it waited for the "cd" sent afterwards.
    std::thread reader([&] { count = port.read(buffer, sizeof buffer); });
    pty->send("cd");
    reader.join();
    QCOMPARE(count, 4);
    QCOMPARE(std::string(buffer, 4), std::string("abcd"));
}

void TestSerialAccess::blockingWriteSendsEverything()
{
    Serial port(pty->portName, "");
    port.blocking(true);
    port.open();
    const std::string data(200000, 'z');
    std::string received;
    // 200000 bytes exceed what the pseudo-terminal buffers, so the drain thread must be reading
    // before the blocking write starts, or the write would never finish.
    std::thread drain([&] { received = pty->receive(data.size()); });
    const int count = port.write(data.data(), unsigned(data.size()));
    drain.join();
    QCOMPARE(count, int(data.size()));
    QCOMPARE(received.size(), data.size());
}

void TestSerialAccess::nonBlockingWriteGivesUpOnAFullLine()
{
    Serial port(pty->portName, "");
    port.baudRate = 115200;
    port.open();
    // One mebibyte with nobody reading fills the line. The write returns a partial count instead
    // of blocking or throwing, and the port stays open. The count is printed when the check fails.
    const std::string data(1 << 20, 'z');
    const int count = port.write(data.data(), unsigned(data.size()));
    QVERIFY2(count >= 0 && count < int(data.size()), qPrintable(QString::number(count)));
    QVERIFY(port.isOpen());
}

void TestSerialAccess::appliesTheLineSettings_data()
{
    QTest::addColumn<int>("baudRate");
    QTest::addColumn<int>("dataBits");
    QTest::addColumn<int>("parity");
    QTest::addColumn<int>("stopBits");
    QTest::addColumn<uint>("speed");
    // A pseudo-terminal keeps eight data bits without parity whatever it is asked for, so only
    // the parity kind and the stop bits show.
    QTest::addColumn<uint>("controlFlags");

    // Parity codes are 0 none, 1 odd, 2 even, 3 mark and 4 space, as the row names show. A
    // stopBits of 2 sets CSTOPB, while 0 leaves it clear. Even parity shows as neither PARODD nor
    // CMSPAR.
    QTest::newRow("defaults") << 9600 << 8 << 0 << 0 << uint(B9600) << 0u;
    QTest::newRow("odd") << 19200 << 7 << 1 << 0 << uint(B19200) << uint(PARODD);
    QTest::newRow("even, two stop bits") << 115200 << 7 << 2 << 2 << uint(B115200) << uint(CSTOPB);
    QTest::newRow("mark") << 1200 << 6 << 3 << 0 << uint(B1200) << uint(PARODD | CMSPAR);
    QTest::newRow("space") << 300 << 5 << 4 << 0 << uint(B300) << uint(CMSPAR);
    // Only the low byte of parity and stopBits counts: 0x101 reads as 1 (odd, PARODD) and 0x202 as
    // 2 (two stop bits, CSTOPB).
    QTest::newRow("only the low byte of the codes") << 9600 << 8 << 0x101 << 0x202 << uint(B9600) << uint(PARODD | CSTOPB);
}

void TestSerialAccess::appliesTheLineSettings()
{
    QFETCH(int, baudRate);
    QFETCH(int, dataBits);
    QFETCH(int, parity);
    QFETCH(int, stopBits);
    QFETCH(uint, speed);
    QFETCH(uint, controlFlags);
    Serial port(pty->portName, "");
    port.baudRate = baudRate;
    port.dataBits = std::uint8_t(dataBits);
    port.parity = parity;
    port.stopBits = stopBits;
    port.open();
    termios settings = {};
    // Reads the settings back from the open descriptor. Input and output speed must both match,
    // and canonical mode, echo and signal generation must be off.
    QCOMPARE(tcgetattr(port.handle, &settings), 0);
    QCOMPARE(uint(cfgetospeed(&settings)), speed);
    QCOMPARE(uint(cfgetispeed(&settings)), speed);
    QCOMPARE(uint(settings.c_cflag & (PARODD | CMSPAR | CSTOPB)), controlFlags);
    QCOMPARE(settings.c_lflag & (ICANON | ECHO | ISIG), tcflag_t(0));
}

void TestSerialAccess::refusesLineSettings_data()
{
    QTest::addColumn<int>("baudRate");
    QTest::addColumn<int>("dataBits");
    QTest::addColumn<int>("parity");
    QTest::addColumn<int>("stopBits");

    // Every row fails in open with the same message; a stopBits of 1 is refused, while 0 and 2 are
    // accepted above.
    QTest::newRow("baud 0") << 0 << 8 << 0 << 0;
    QTest::newRow("negative baud") << -9600 << 8 << 0 << 0;
    QTest::newRow("unknown baud") << 12345 << 8 << 0 << 0;
    QTest::newRow("nine data bits") << 9600 << 9 << 0 << 0;
    QTest::newRow("four data bits") << 9600 << 4 << 0 << 0;
    QTest::newRow("unknown parity") << 9600 << 8 << 5 << 0;
    QTest::newRow("one and a half stop bits") << 9600 << 8 << 0 << 1;
}

void TestSerialAccess::refusesLineSettings()
{
    QFETCH(int, baudRate);
    QFETCH(int, dataBits);
    QFETCH(int, parity);
    QFETCH(int, stopBits);
    Serial port(pty->portName, "");
    port.baudRate = baudRate;
    port.dataBits = std::uint8_t(dataBits);
    port.parity = parity;
    port.stopBits = stopBits;
    // The failure is thrown as a std::runtime_error naming the port, and isOpen must be false
    // afterwards.
    QCOMPARE(messageOf([&] { port.open(); }), QString::fromStdString("Unable to set COMM state: " + pty->portName));
    QVERIFY(!port.isOpen());
    // The failed attempt left the port shared, as TIOCEXCL would keep every user but root out.
    const int observer = ::open(("/dev/" + pty->portName).c_str(), O_RDWR | O_NOCTTY);
    QVERIFY(observer >= 0);
    int exclusive = -1;
    QCOMPARE(ioctl(observer, TIOCGEXCL, &exclusive), 0);
    ::close(observer);
    QCOMPARE(exclusive, 0);
    // Nor any lock.
    Serial other(pty->portName, "");
    other.open();
    QVERIFY(other.isOpen());
}

void TestSerialAccess::blockingSwitch()
{
    Serial port(pty->portName, "");
    // Before open, blocking only records the mode in isBlocking; the port stays closed.
    port.blocking(true);
    QVERIFY(port.isBlocking);
    QVERIFY(!port.isOpen());
    port.blocking(false);
    port.open();
    // Non-blocking mode is visible as O_NONBLOCK on the open descriptor.
    QVERIFY(fcntl(port.handle, F_GETFL) & O_NONBLOCK);

    // The same mode again does not reopen, which would discard what has arrived.
    pty->send("x");
    // Waits until the byte is queued, so the later read proves that the repeated blocking(false)
    // kept it.
    QVERIFY(PseudoTerminal::waitReadable(port.handle));
    port.blocking(false);
    char byte = 0;
    QCOMPARE(port.read(&byte, 1), 1);
    QCOMPARE(byte, 'x');

    // Switching mode on an open port keeps it open and clears O_NONBLOCK; the following one-byte
    // read then waits for "y" instead of returning 0.
    port.blocking(true);
    QVERIFY(port.isOpen());
    QVERIFY(!(fcntl(port.handle, F_GETFL) & O_NONBLOCK));
    pty->send("y");
    QCOMPARE(port.read(&byte, 1), 1);
    QCOMPARE(byte, 'y');
}

void TestSerialAccess::exclusiveAgainstEveryOtherOpener()
{
    // The second Serial and the foreign lock both produce this same open-file message.
    const QString refused = QString::fromStdString("Unable to open file: " + pty->portName);
    Serial first(pty->portName, "");
    first.open();
    Serial second(pty->portName, "");
    // The first port's hold refuses the second opener; once first closes, the same object opens
    // normally.
    QCOMPARE(messageOf([&] { second.open(); }), refused);
    QVERIFY(!second.isOpen());
    first.close();
    second.open();
    QVERIFY(second.isOpen());
    second.close();

    // Another process holding the lock keeps the port even from root, whom TIOCEXCL lets pass.
    const int other = ::open(("/dev/" + pty->portName).c_str(), O_RDWR | O_NOCTTY);
    QVERIFY(other >= 0);
    // LOCK_NB makes flock fail at once rather than wait; it must succeed here because second was
    // closed.
    QCOMPARE(flock(other, LOCK_EX | LOCK_NB), 0);
    QCOMPARE(messageOf([&] { second.open(); }), refused);
    ::close(other);
    // Closing the other opener's only descriptor releases its flock lock, so the open now
    // succeeds.
    second.open();
    QVERIFY(second.isOpen());
}

void TestSerialAccess::openErrors()
{
    Serial port(pty->portName, "");
    port.open();
    const int handle = port.handle;
    // A second open on an open port throws and leaves the existing descriptor in place and open.
    QCOMPARE(messageOf([&] { port.open(); }), QString::fromStdString("Already open: " + pty->portName));
    QCOMPARE(port.handle, handle);
    QVERIFY(isOpenDescriptor(handle));

    // A device that does not exist fails at the open-file step.
    Serial missing("ttyNOSUCHPORT", "");
    QCOMPARE(messageOf([&] { missing.open(); }), QString("Unable to open file: ttyNOSUCHPORT"));
    QVERIFY(!missing.isOpen());

    // "null" names /dev/null, which opens but has no terminal settings, so the failure comes one
    // step later, when the settings are read.
    Serial notATerminal("null", "");
    QCOMPARE(messageOf([&] { notATerminal.open(); }), QString("Unable to get COMM state: null"));
    QVERIFY(!notATerminal.isOpen());
}

void TestSerialAccess::transfersOnAClosedPort_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("read") << "read";
    QTest::newRow("write") << "write";
    QTest::newRow("flush") << "flush";
}

void TestSerialAccess::transfersOnAClosedPort()
{
    QFETCH(QString, operation);
    // The port is never opened, so the name need not exist; read, write and flush each throw the
    // same message naming the port.
    Serial port("ttyUSB0", "");
    char buffer[4] = {};
    const QString message = messageOf([&] {
        if (operation == "read")
            port.read(buffer, sizeof buffer);
        else if (operation == "write")
            port.write(buffer, sizeof buffer);
        else
            port.flush();
    });
    QCOMPARE(message, QString("Serial port is not open: ttyUSB0"));
}

void TestSerialAccess::closeTwice()
{
    Serial port(pty->portName, "");
    port.open();
    port.close();
    QVERIFY(!port.isOpen());
    // Closing an already closed port is a no-op that throws nothing.
    port.close();
    QVERIFY(!port.isOpen());
}

void TestSerialAccess::moveCarriesTheHandleAndTheMode()
{
    Serial source(pty->portName, "adapter");
    source.baudRate = 19200;
    source.blocking(true);
    source.open();
    const int handle = source.handle;
    // The move hands over the descriptor, mode, baud rate and description. The source reverts to
    // closed, non-blocking and 9600 baud. The read through target shows the descriptor still
    // works.
    Serial target(std::move(source));
    QCOMPARE(target.handle, handle);
    QVERIFY(target.isBlocking);
    QCOMPARE(target.baudRate, 19200);
    QCOMPARE(target.description, std::string("adapter"));
    QVERIFY(!source.isOpen());
    QVERIFY(!source.isBlocking);
    QCOMPARE(source.baudRate, 9600);
    pty->send("m");
    char byte = 0;
    QCOMPARE(target.read(&byte, 1), 1);
}

void TestSerialAccess::moveAssignmentClosesTheTarget()
{
    PseudoTerminal otherPty;
    QVERIFY(otherPty.isValid());
    Serial target(otherPty.portName, "");
    target.open();
    const int targetHandle = target.handle;
    Serial source(pty->portName, "");
    source.blocking(true);
    source.open();
    const int sourceHandle = source.handle;
    // Move assignment closes the descriptor target held on otherPty before taking source's
    // descriptor, mode and port name.
    target = std::move(source);
    QVERIFY(!isOpenDescriptor(targetHandle));
    QCOMPARE(target.handle, sourceHandle);
    QVERIFY(target.isBlocking);
    QCOMPARE(target.portName, pty->portName);
    QVERIFY(!source.isOpen());

    Serial& sameRecord = target;
    // Self move-assignment through a reference must leave the handle unchanged and the descriptor
    // open, rather than closing what it is about to keep.
    target = std::move(sameRecord);
    QCOMPARE(target.handle, sourceHandle);
    QVERIFY(isOpenDescriptor(sourceHandle));
}

// QTEST_APPLESS_MAIN runs the slots without creating a Qt application object, which none of these
// tests need.
QTEST_APPLESS_MAIN(TestSerialAccess)
#include "tst_serialaccess.moc"
