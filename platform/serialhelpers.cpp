/*
 * Shared, OS-free rules for the serial backends: extracting vendor, product and serial numbers
 * from device instance identifiers, turning registry values into port names, checking and sorting
 * port lists, and retrying reads with a larger buffer. The backend supplies the system calls as
 * callbacks, the read to readGrowingText and the parent lookup to searchSerialNumber. The loops
 * here decide when to retry or climb, and the callbacks only report what one call returned.
 */
#include "serialhelpers.h"

#include "serial.h"

#include <algorithm>
#include <cstring>

namespace RS232 {
namespace helpers {

namespace {

// The buffer is always one byte larger than the usable size given to the read, so the text stays
// ended by a zero.
const std::uint32_t initialBufferSize = 260;
// Four calls in all; if the needed size keeps growing after that, the read gives an empty text.
const int maximumReadAttempts = 4;

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool beginsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Expects an identifier beginning with "USB\", so the last backslash exists.
// "USB\VID_1234&PID_5678\AB12" gives "AB12", and "...\AB12_00" also gives "AB12". An ampersand in
// the last part gives an empty text, so the search goes on to the parent.
std::string usbSerialNumber(const std::string& id)
{
    const std::size_t lastBackslash = id.rfind('\\');
    const std::size_t underscore = id.find('_', lastBackslash);
    // A trailing "_xx" is an interface suffix, not part of the number.
    const std::size_t end = underscore != std::string::npos && underscore + 3 == id.size() ? underscore : id.size();
    const std::size_t ampersand = id.find('&', lastBackslash);
    if (ampersand != std::string::npos && ampersand < end)
        return std::string();
    return id.substr(lastBackslash + 1, end - lastBackslash - 1);
}

// Takes the text between the last plus sign and the next backslash: "FTDIBUS\A+B+XY12\0000" gives
// "XY12"; without either sign the result is empty.
std::string ftdiSerialNumber(const std::string& id)
{
    const std::size_t lastPlus = id.rfind('+');
    if (lastPlus == std::string::npos)
        return std::string();
    const std::size_t backslash = id.find('\\', lastPlus);
    if (backslash == std::string::npos)
        return std::string();
    return id.substr(lastPlus + 1, backslash - lastPlus - 1);
}

} // namespace

std::uint16_t parseDeviceIdentifier(const std::string& instanceIdentifier, const std::string& token,
                                    int digits, bool& found)
{
    found = false;
    const std::size_t position = instanceIdentifier.find(token);
    if (position == std::string::npos)
        return 0;
    std::uint32_t value = 0;
    int digitsRead = 0;
    // Reading stops at the first character that is not a hex digit: "VID_12G" gives 0x12 with
    // found true, while "VID_&" gives found false. Four digits always fit the 16-bit result.
    for (std::size_t i = position + token.size(); i < instanceIdentifier.size() && digitsRead < digits; ++i) {
        const int digit = hexDigitValue(instanceIdentifier[i]);
        if (digit < 0)
            break;
        value = value * 16 + std::uint32_t(digit);
        ++digitsRead;
    }
    found = digitsRead > 0;
    return std::uint16_t(value);
}

std::string serialNumberOfIdentifier(const std::string& instanceIdentifier)
{
    if (instanceIdentifier.size() > 3 && beginsWith(instanceIdentifier, "USB\\"))
        return usbSerialNumber(instanceIdentifier);
    if (instanceIdentifier.size() > 7 && beginsWith(instanceIdentifier, "FTDIBUS\\"))
        return ftdiSerialNumber(instanceIdentifier);
    return std::string();
}

std::string searchSerialNumber(std::string instanceIdentifier,
                               const std::function<std::string()>& parentIdentifier)
{
    // An empty identifier, either the starting one or one returned from the parent callback, ends
    // the climb.
    while (!instanceIdentifier.empty()) {
        std::string serialNumber = serialNumberOfIdentifier(instanceIdentifier);
        if (!serialNumber.empty())
            return serialNumber;
        instanceIdentifier = parentIdentifier();
    }
    return std::string();
}

std::string portNameToSystemLocation(const std::string& name)
{
    if (name.size() >= 3 && beginsWith(name, "COM"))
        return "\\\\.\\" + name;
    return name;
}

std::string portNameFromValue(std::uint32_t type, const std::vector<char>& data)
{
    // These are the registry's REG_SZ and REG_DWORD type numbers.
    const std::uint32_t textType = 1;
    const std::uint32_t numberType = 4;
    if (type == textType)
        return textUpToZero(data.data(), data.size());
    if (type == numberType && data.size() >= 4) {
        std::uint32_t number = 0;
        // The bytes are assembled little-endian: 03 00 00 00 gives 3 and so "COM3". Bytes past the
        // fourth are ignored.
        for (int i = 3; i >= 0; --i)
            number = number << 8 | static_cast<unsigned char>(data[std::size_t(i)]);
        return "COM" + std::to_string(number);
    }
    return std::string();
}

bool anyOfPorts(const std::vector<Serial>& ports, const std::string& name)
{
    return std::any_of(ports.begin(), ports.end(), [&](const Serial& port) { return port.portName == name; });
}

void sortByPortName(std::vector<Serial>& ports)
{
    // std::string compares its bytes as unsigned char.
    std::sort(ports.begin(), ports.end(), [](const Serial& a, const Serial& b) { return a.portName < b.portName; });
}

std::uint32_t writeTimeoutMilliseconds(std::int32_t baudRate)
{
    if (baudRate <= 0)
        return 1;
    // 9600 baud gives 2 ms, while 115200 gives 0, which is raised to 1.
    return std::max<std::uint32_t>(1, std::uint32_t(20000 / baudRate));
}

std::string readGrowingText(
    const std::function<ReadOutcome(char* buffer, std::uint32_t size, std::uint32_t& needed)>& read)
{
    std::vector<char> buffer(initialBufferSize + 1, '\0');
    for (int attempt = 0; attempt < maximumReadAttempts; ++attempt) {
        const std::uint32_t usable = std::uint32_t(buffer.size() - 1);
        std::uint32_t needed = 0;
        const ReadOutcome outcome = read(buffer.data(), usable, needed);
        if (outcome == ReadOutcome::Done)
            return textUpToZero(buffer.data(), buffer.size());
        // A callback that says the buffer is too small but needs no more than the usable size
        // would loop forever, so that counts as failure.
        if (outcome == ReadOutcome::Failed || needed <= usable)
            return std::string();
        // A 300-byte value first fails at 260, then gets a fresh zero-filled buffer of 301, so
        // even data with no zero of its own ends in one.
        buffer.assign(std::size_t(needed) + 1, '\0');
    }
    return std::string();
}

std::string textUpToZero(const char* bytes, std::size_t length)
{
    const void* zero = std::memchr(bytes, '\0', length);
    // With no zero byte, all length bytes are kept.
    return std::string(bytes, zero ? static_cast<const char*>(zero) - bytes : length);
}

} // namespace helpers
} // namespace RS232
