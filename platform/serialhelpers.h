#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace RS232 {

class Serial;

// Rules of the serial layer that need no operating system, shared by its backends.
namespace helpers {

// The value of up to `digits` hexadecimal digits right after the first `token` in the
// identifier; found is false when the token is missing or no digit follows it.
std::uint16_t parseDeviceIdentifier(const std::string& instanceIdentifier, const std::string& token,
                                    int digits, bool& found);

// The serial number that a device instance identifier ("USB\..." or "FTDIBUS\...") carries
// itself, or an empty text.
std::string serialNumberOfIdentifier(const std::string& instanceIdentifier);

// The first serial number found in the identifier or, climbing the device tree, in its
// ancestors' identifiers; parentIdentifier gives the next ancestor's, an empty text at the root.
std::string searchSerialNumber(std::string instanceIdentifier,
                               const std::function<std::string()>& parentIdentifier);

// "\\.\" before a name beginning with "COM", any other name unchanged.
std::string portNameToSystemLocation(const std::string& name);

// The port name held in a registry value: text (type 1) up to its first zero byte, a 32-bit
// number (type 4) as "COM<number>", anything else empty.
std::string portNameFromValue(std::uint32_t type, const std::vector<char>& data);

bool anyOfPorts(const std::vector<Serial>& ports, const std::string& name);

// Orders by port name as unsigned bytes, a prefix first (COM10 before COM2).
void sortByPortName(std::vector<Serial>& ports);

// Write time-out of a non-blocking port: 20000 / baud in whole milliseconds, but never 0,
// which the system would take as no time-out at all.
std::uint32_t writeTimeoutMilliseconds(std::int32_t baudRate);

enum class ReadOutcome { Done, BufferTooSmall, Failed };

// Reads a text by growing a zero-filled buffer: `read` gets the buffer and its usable size
// (one byte less than the buffer) and reports the size it needs when the buffer is too small.
// The text ends at its first zero byte; a failed read, or a size that keeps the buffer too
// small after a few tries, gives an empty text.
std::string readGrowingText(
    const std::function<ReadOutcome(char* buffer, std::uint32_t size, std::uint32_t& needed)>& read);

std::string textUpToZero(const char* bytes, std::size_t length);

} // namespace helpers
} // namespace RS232
