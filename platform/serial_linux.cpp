// The serial layer on Linux: ports from the kernel's device tree, access through termios.
#include "serial.h"
#include "serialhelpers.h"

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace RS232 {

const Serial::Handle Serial::invalidHandle = -1;

namespace {

const int failedTransfer = -22;
// The serial core's code for a port without a UART behind it.
const char unknownPortType[] = "0";

std::string firstLineOf(const fs::path& file)
{
    std::ifstream stream(file);
    std::string line;
    std::getline(stream, line);
    return line;
}

fs::path resolved(const fs::path& link)
{
    std::error_code error;
    fs::path target = fs::canonical(link, error);
    return error ? fs::path() : target;
}

bool isFile(const fs::path& path)
{
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// The nearest folder at or above the device that describes a USB device.
fs::path usbDeviceFolder(const fs::path& deviceFolder, const fs::path& rootFolder)
{
    for (fs::path folder = deviceFolder; folder != rootFolder && folder.has_relative_path();
         folder = folder.parent_path()) {
        if (isFile(folder / "idVendor"))
            return folder;
    }
    return fs::path();
}

void readIdentifiers(Serial& port, const fs::path& vendorFile, const fs::path& productFile)
{
    // The files hold the bare hexadecimal value, after "0x" for PCI devices.
    const std::string vendor = firstLineOf(vendorFile);
    const std::string product = firstLineOf(productFile);
    const std::string prefix = vendor.compare(0, 2, "0x") == 0 ? "0x" : "";
    port.vendorIdentifier = helpers::parseDeviceIdentifier(vendor, prefix, 4, port.hasVendorIdentifier);
    port.productIdentifier = helpers::parseDeviceIdentifier(product, prefix, 4, port.hasProductIdentifier);
}

// Newer kernels put the serial core's own port and controller devices between a tty and the
// hardware; the driver that names the port is the hardware's.
fs::path hardwareDevice(fs::path folder)
{
    while (resolved(folder / "subsystem").filename() == "serial-base" && folder.has_relative_path())
        folder = folder.parent_path();
    return folder;
}

// The port behind one entry of the tty class, or a record without a name when the entry is
// a terminal without a device (virtual terminals, the console) or a port without a UART.
Serial portOf(const fs::path& entry, const fs::path& rootFolder)
{
    const fs::path linkedDevice = resolved(entry / "device");
    if (linkedDevice.empty() || firstLineOf(entry / "type") == unknownPortType)
        return Serial();
    const fs::path deviceFolder = hardwareDevice(linkedDevice);
    Serial port;
    port.portName = entry.filename().string();
    port.systemLocation = "/dev/" + port.portName;
    // The driver that took the device names its family; a product string is whatever its
    // maker wrote into it.
    port.description = resolved(deviceFolder / "driver").filename().string();
    const fs::path usbFolder = usbDeviceFolder(deviceFolder, rootFolder);
    if (!usbFolder.empty()) {
        port.manufacturer = firstLineOf(usbFolder / "manufacturer");
        port.serialNumber = firstLineOf(usbFolder / "serial");
        readIdentifiers(port, usbFolder / "idVendor", usbFolder / "idProduct");
    } else if (isFile(deviceFolder / "vendor")) {
        readIdentifiers(port, deviceFolder / "vendor", deviceFolder / "device");
    }
    return port;
}

speed_t speedOf(std::int32_t baudRate, bool& known)
{
    static const struct {
        std::int32_t rate;
        speed_t speed;
    } speeds[] = {
        {50, B50}, {75, B75}, {110, B110}, {134, B134}, {150, B150}, {200, B200}, {300, B300},
        {600, B600}, {1200, B1200}, {1800, B1800}, {2400, B2400}, {4800, B4800}, {9600, B9600},
        {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200}, {230400, B230400},
        {460800, B460800}, {500000, B500000}, {576000, B576000}, {921600, B921600},
        {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000}, {2000000, B2000000},
        {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000}, {4000000, B4000000},
    };
    for (const auto& entry : speeds) {
        if (entry.rate == baudRate) {
            known = true;
            return entry.speed;
        }
    }
    known = false;
    return B0;
}

bool applyCharacterSize(termios& settings, std::uint8_t dataBits)
{
    static const tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
    if (dataBits < 5 || dataBits > 8)
        return false;
    settings.c_cflag = (settings.c_cflag & ~tcflag_t(CSIZE)) | sizes[dataBits - 5];
    return true;
}

bool applyParity(termios& settings, std::int32_t parity)
{
    settings.c_cflag &= ~tcflag_t(PARENB | PARODD | CMSPAR);
    switch (parity & 0xFF) {
    case 0:
        return true;
    case 1:
        settings.c_cflag |= PARENB | PARODD;
        return true;
    case 2:
        settings.c_cflag |= PARENB;
        return true;
    case 3:
        settings.c_cflag |= PARENB | CMSPAR | PARODD;
        return true;
    case 4:
        settings.c_cflag |= PARENB | CMSPAR;
        return true;
    }
    return false;
}

bool applyStopBits(termios& settings, std::int32_t stopBits)
{
    // Linux knows no one and a half stop bits.
    switch (stopBits & 0xFF) {
    case 0:
        settings.c_cflag &= ~tcflag_t(CSTOPB);
        return true;
    case 2:
        settings.c_cflag |= CSTOPB;
        return true;
    }
    return false;
}

bool applyLineSettings(termios& settings, const Serial& port)
{
    bool knownSpeed = false;
    const speed_t speed = speedOf(port.baudRate, knownSpeed);
    cfmakeraw(&settings);
    settings.c_cflag |= CLOCAL | CREAD;
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    return knownSpeed && cfsetispeed(&settings, speed) == 0 && cfsetospeed(&settings, speed) == 0
        && applyCharacterSize(settings, port.dataBits) && applyParity(settings, port.parity)
        && applyStopBits(settings, port.stopBits);
}

bool setNonBlocking(int fd, bool on)
{
    const int flags = fcntl(fd, F_GETFL);
    return flags != -1 && fcntl(fd, F_SETFL, on ? flags | O_NONBLOCK : flags & ~O_NONBLOCK) == 0;
}

// Exclusive against other openers: TIOCEXCL refuses further opens except to root, the lock
// refuses every other process that takes it, root included.
bool claimExclusively(int fd)
{
    return flock(fd, LOCK_EX | LOCK_NB) == 0 && ioctl(fd, TIOCEXCL) == 0;
}

[[noreturn]] void failOpening(int fd, const std::string& message)
{
    ::close(fd);
    throw std::runtime_error(message);
}

// TIOCEXCL outlives the descriptor: a failed open after the claim must give it up again.
[[noreturn]] void failOpeningClaimed(int fd, const std::string& message)
{
    ioctl(fd, TIOCNXCL);
    failOpening(fd, message);
}

int readAll(int fd, char* buffer, unsigned int length)
{
    unsigned int done = 0;
    while (done < length) {
        const ssize_t count = ::read(fd, buffer + done, length - done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return failedTransfer;
        if (count == 0)
            break;
        done += unsigned(count);
    }
    return int(done);
}

int readAvailable(int fd, char* buffer, unsigned int length)
{
    for (;;) {
        const ssize_t count = ::read(fd, buffer, length);
        if (count >= 0)
            return int(count);
        if (errno == EAGAIN)
            return 0;
        if (errno != EINTR)
            return failedTransfer;
    }
}

// Writes until every byte has gone or, with a time-out, until it has passed.
int writeWithin(int fd, const char* buffer, unsigned int length, int timeoutMilliseconds)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
    unsigned int done = 0;
    while (done < length) {
        const ssize_t count = ::write(fd, buffer + done, length - done);
        if (count >= 0) {
            done += unsigned(count);
            continue;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN)
            return failedTransfer;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            break;
        pollfd writable = {fd, POLLOUT, 0};
        if (poll(&writable, 1, int(left)) < 0 && errno != EINTR)
            return failedTransfer;
    }
    return int(done);
}

} // namespace

void Serial::enumerate(std::vector<Serial>& ports)
{
    enumerate(ports, "/");
}

void Serial::enumerate(std::vector<Serial>& ports, const std::string& rootFolder)
{
    ports.clear();
    const fs::path root = resolved(rootFolder);
    if (root.empty())
        return;
    std::error_code error;
    fs::directory_iterator entries(root / "sys/class/tty", error);
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        Serial port = portOf(entries->path(), root);
        if (!port.portName.empty() && port.portName.find("LPT") == std::string::npos
            && !helpers::anyOfPorts(ports, port.portName))
            ports.push_back(std::move(port));
    }
    helpers::sortByPortName(ports);
}

Serial Serial::find(const std::string& portName, const std::string& rootFolder)
{
    std::vector<Serial> ports;
    enumerate(ports, rootFolder);
    return takeNamed(ports, portName);
}

void Serial::open()
{
    if (isOpen())
        throw std::runtime_error("Already open: " + portName);
    const std::string path = "/dev/" + portName;
    // Opened without waiting for a carrier; the blocking mode is set once configured.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        throw std::runtime_error("Unable to open file: " + portName);
    termios settings = {};
    if (tcgetattr(fd, &settings) != 0)
        failOpening(fd, "Unable to get COMM state: " + portName);
    if (!claimExclusively(fd))
        failOpening(fd, "Unable to open file: " + portName);
    if (!applyLineSettings(settings, *this) || tcsetattr(fd, TCSANOW, &settings) != 0)
        failOpeningClaimed(fd, "Unable to set COMM state: " + portName);
    tcflush(fd, TCIOFLUSH);
    if (!setNonBlocking(fd, !isBlocking))
        failOpeningClaimed(fd, "Unable to set COMM state: " + portName);
    handle = fd;
}

void Serial::close()
{
    if (!isOpen())
        return;
    ioctl(handle, TIOCNXCL);
    ::close(handle);
    handle = invalidHandle;
}

int Serial::read(char* buffer, unsigned int length)
{
    requireOpen();
    return isBlocking ? readAll(handle, buffer, length) : readAvailable(handle, buffer, length);
}

int Serial::write(const char* buffer, unsigned int length)
{
    requireOpen();
    if (isBlocking)
        return writeWithin(handle, buffer, length, 0);
    return writeWithin(handle, buffer, length, int(helpers::writeTimeoutMilliseconds(baudRate)));
}

int Serial::flush()
{
    requireOpen();
    return tcdrain(handle) == 0 ? 1 : 0;
}

} // namespace RS232
