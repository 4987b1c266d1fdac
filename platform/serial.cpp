/*
 * Holds the parts of the serial port record shared by every platform: construction, moves that
 * hand the open handle from one record to another, lookup by name among the enumerated ports, and
 * switching the blocking mode. A record that has been moved from keeps no handle, so its
 * destructor's close does nothing, and its line settings return to their defaults.
 */
#include "serial.h"

#include <stdexcept>
#include <utility>

namespace RS232 {

// Every member takes its initializer, such as 9600 baud with 8 data bits, and no handle.
Serial::Serial() = default;

Serial::Serial(const std::string& portName, const std::string& description)
    : portName(portName)
    , description(description)
{
}

Serial::Serial(Serial&& other) noexcept
{
    takeFrom(other);
}

Serial& Serial::operator=(Serial&& other) noexcept
{
    // Without this check, a self-move would close the handle it is about to keep.
    if (this != &other) {
        // The handle this record held would be lost otherwise.
        close();
        takeFrom(other);
    }
    return *this;
}

Serial::~Serial()
{
    close();
}

Serial Serial::find(const std::string& portName)
{
    std::vector<Serial> ports;
    enumerate(ports);
    // Enumerated records are closed, and the match is moved out of the local list.
    return takeNamed(ports, portName);
}

Serial Serial::takeNamed(std::vector<Serial>& ports, const std::string& portName)
{
    for (Serial& port : ports) {
        if (port.portName == portName)
            return std::move(port);
    }
    throw std::runtime_error("Not found: " + portName);
}

void Serial::blocking(bool on)
{
    if (on == isBlocking)
        return;
    // The mode is stored before reopening because open reads isBlocking; if open throws, the port
    // is left closed.
    isBlocking = on;
    if (isOpen()) {
        close();
        open();
    }
}

void Serial::requireOpen() const
{
    if (!isOpen())
        throw std::runtime_error("Serial port is not open: " + portName);
}

void Serial::takeFrom(Serial& other)
{
    portName = std::move(other.portName);
    systemLocation = std::move(other.systemLocation);
    description = std::move(other.description);
    manufacturer = std::move(other.manufacturer);
    serialNumber = std::move(other.serialNumber);
    hasVendorIdentifier = other.hasVendorIdentifier;
    vendorIdentifier = other.vendorIdentifier;
    hasProductIdentifier = other.hasProductIdentifier;
    productIdentifier = other.productIdentifier;
    baudRate = other.baudRate;
    dataBits = other.dataBits;
    stopBits = other.stopBits;
    parity = other.parity;
    // Exactly one record owns the handle afterwards, so closing other later releases nothing.
    handle = std::exchange(other.handle, invalidHandle);
    isBlocking = std::exchange(other.isBlocking, false);
    other.resetLineSettings();
}

void Serial::resetLineSettings()
{
    // A default record supplies the member initializers' values, and destroying it closes nothing.
    const Serial defaults;
    baudRate = defaults.baudRate;
    dataBits = defaults.dataBits;
    stopBits = defaults.stopBits;
    parity = defaults.parity;
}

} // namespace RS232
