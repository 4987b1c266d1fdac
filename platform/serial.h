#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace RS232 {

// One serial port of the computer: what the system tells about it, the line settings to open
// it with and, while it is open, its handle. Records are moved, never copied.
// Every failure but that of read, write and flush throws std::runtime_error with a fixed
// English text followed by the port name.
class Serial
{
public:
#ifdef _WIN32
    using Handle = void*;
#else
    using Handle = int;
#endif
    static const Handle invalidHandle;

    Serial();
    Serial(const std::string& portName, const std::string& description);
    Serial(Serial&& other) noexcept;
    Serial& operator=(Serial&& other) noexcept;
    Serial(const Serial&) = delete;
    Serial& operator=(const Serial&) = delete;
    virtual ~Serial();

    // Replaces the list with the ports found, sorted by name in byte order.
    static void enumerate(std::vector<Serial>& ports);
    // The record of the port with exactly this name (case matters), closed.
    static Serial find(const std::string& portName);
#ifndef _WIN32
    // As above, reading the device tree under rootFolder + "/sys/class/tty" instead of "/".
    static void enumerate(std::vector<Serial>& ports, const std::string& rootFolder);
    static Serial find(const std::string& portName, const std::string& rootFolder);
#endif

    void open();
    void close();
    bool isOpen() const { return handle != invalidHandle; }
    // Bytes transferred, or -22 when the system call fails.
    int read(char* buffer, unsigned int length);
    int write(const char* buffer, unsigned int length);
    // Non-zero once everything written has left, 0 on failure.
    int flush();
    // Blocking: reads wait for every byte asked for, writes for every byte to go. Otherwise a read
    // returns what has arrived and a write gives up after a time-out. Reopens an open port.
    void blocking(bool on);

    std::string portName;
    std::string systemLocation;
    // On Linux the name of the driver that took the device, such as cp210x.
    std::string description;
    std::string manufacturer;
    std::string serialNumber;
    bool hasVendorIdentifier = false;
    std::uint16_t vendorIdentifier = 0;
    bool hasProductIdentifier = false;
    std::uint16_t productIdentifier = 0;
    std::int32_t baudRate = 9600;
    std::uint8_t dataBits = 8;
    // Codes of the Windows line settings: 0 one, 1 one and a half, 2 two stop bits.
    std::int32_t stopBits = 0;
    // 0 none, 1 odd, 2 even, 3 mark, 4 space.
    std::int32_t parity = 0;
    Handle handle = invalidHandle;
    bool isBlocking = false;

private:
    static Serial takeNamed(std::vector<Serial>& ports, const std::string& portName);
    void requireOpen() const;
    void takeFrom(Serial& other);
    void resetLineSettings();
};

} // namespace RS232
