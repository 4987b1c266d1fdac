// The serial layer on Windows: ports from the device-installation functions and the registry,
// access through the communication functions.
#include "serial.h"
#include "serialhelpers.h"

#include <cctype>
#include <stdexcept>

#include <windows.h>

#include <cfgmgr32.h>
#include <setupapi.h>

namespace RS232 {

// close puts the handle back to this value, the same one CreateFileA returns on failure, so a port
// that was never opened and a closed port hold the same handle.
const Serial::Handle Serial::invalidHandle = INVALID_HANDLE_VALUE;

namespace {

using helpers::ReadOutcome;

// read and write return this negative number when the system call fails, which keeps it apart from
// any byte count they return, since a count starts at zero.
const int failedTransfer = -22;
// The longest value name the registry allows, and its terminating zero.
const DWORD valueNameSize = 16384;

// One class to list: its GUID and the flags for SetupDiGetClassDevsA, where DIGCF_DEVICEINTERFACE
// makes the GUID an interface class rather than a setup class.
struct DeviceClass
{
    GUID guid;
    DWORD flags;
};

const DeviceClass deviceClasses[] = {
    // Setup classes Ports and Modem, device interface classes COM port and modem.
    {{0x4D36E978, 0xE325, 0x11CE, {0xBF, 0xC1, 0x08, 0x00, 0x2B, 0xE1, 0x03, 0x18}}, DIGCF_PRESENT},
    {{0x4D36E96D, 0xE325, 0x11CE, {0xBF, 0xC1, 0x08, 0x00, 0x2B, 0xE1, 0x03, 0x18}}, DIGCF_PRESENT},
    {{0x86E0D1E0, 0x8089, 0x11D0, {0x9C, 0xE4, 0x08, 0x00, 0x3E, 0x30, 0x1F, 0x73}},
     DIGCF_PRESENT | DIGCF_DEVICEINTERFACE},
    {{0x2C7089AA, 0x2E0E, 0x11D1, {0xB1, 0x14, 0x00, 0xC0, 0x4F, 0xC2, 0xAA, 0xE4}},
     DIGCF_PRESENT | DIGCF_DEVICEINTERFACE},
};

// The raw bytes are copied into data rather than taken from readGrowingText's text, because that
// text stops at the first zero byte and a 4-byte number value may contain zeros; type is set by
// the last query, so it matches the bytes kept. On failure data stays empty, so the name is empty.
std::string portNameValue(HKEY key, const char* valueName)
{
    DWORD type = 0;
    std::vector<char> data;
    helpers::readGrowingText([&](char* buffer, std::uint32_t size, std::uint32_t& needed) {
        DWORD length = size;
        const LONG result = RegQueryValueExA(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &length);
        if (result == ERROR_MORE_DATA) {
            needed = length;
            return ReadOutcome::BufferTooSmall;
        }
        if (result != ERROR_SUCCESS)
            return ReadOutcome::Failed;
        data.assign(buffer, buffer + length);
        return ReadOutcome::Done;
    });
    return helpers::portNameFromValue(type, data);
}

// A PortName value wins, and PortNumber is read only when PortName is missing or unusable; a key
// that cannot be opened gives an empty name, which addDevicesOfClass skips.
std::string devicePortName(HDEVINFO deviceSet, SP_DEVINFO_DATA& deviceInfo)
{
    const HKEY key = SetupDiOpenDevRegKey(deviceSet, &deviceInfo, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
    if (key == reinterpret_cast<HKEY>(INVALID_HANDLE_VALUE))
        return std::string();
    std::string name = portNameValue(key, "PortName");
    if (name.empty())
        name = portNameValue(key, "PortNumber");
    RegCloseKey(key);
    return name;
}

// Only a text property gets a larger buffer; any other type, or any other error, gives an empty
// text rather than bytes read as characters.
std::string deviceRegistryProperty(HDEVINFO deviceSet, SP_DEVINFO_DATA& deviceInfo, DWORD property)
{
    return helpers::readGrowingText([&](char* buffer, std::uint32_t size, std::uint32_t& needed) {
        DWORD type = 0;
        DWORD required = 0;
        if (SetupDiGetDeviceRegistryPropertyA(deviceSet, &deviceInfo, property, &type,
                                              reinterpret_cast<BYTE*>(buffer), size, &required))
            return ReadOutcome::Done;
        if (GetLastError() == ERROR_INSUFFICIENT_BUFFER && (type == REG_SZ || type == REG_EXPAND_SZ)) {
            needed = required;
            return ReadOutcome::BufferTooSmall;
        }
        return ReadOutcome::Failed;
    });
}

// The buffer is one byte larger than the size passed, so a zero always ends it. The identifier is
// upper-cased so the "USB\", "VID_" and "PID_" searches match whatever case the system reports.
// Failure gives an empty text, which also ends a serial-number climb.
std::string deviceInstanceIdentifier(DEVINST deviceInstance)
{
    char buffer[201] = {};
    if (CM_Get_Device_IDA(deviceInstance, buffer, 200, 0) != CR_SUCCESS)
        return std::string();
    std::string identifier = helpers::textUpToZero(buffer, sizeof buffer);
    for (char& c : identifier)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return identifier;
}

std::string deviceSerialNumber(DEVINST deviceInstance)
{
    DEVINST current = deviceInstance;
    // Each call moves current one step up, so repeated calls give the parent, then the
    // grandparent, and so on; a node whose status or parent cannot be read, or the root, gives an
    // empty text, and that stops searchSerialNumber.
    const auto parentIdentifier = [&current]() {
        ULONG status = 0;
        ULONG problem = 0;
        DEVINST parent = 0;
        if (CM_Get_DevNode_Status(&status, &problem, current, 0) != CR_SUCCESS
            || CM_Get_Parent(&parent, current, 0) != CR_SUCCESS || parent == 0)
            return std::string();
        current = parent;
        return deviceInstanceIdentifier(parent);
    };
    return helpers::searchSerialNumber(deviceInstanceIdentifier(deviceInstance), parentIdentifier);
}

Serial portOfDevice(HDEVINFO deviceSet, SP_DEVINFO_DATA& deviceInfo, const std::string& name)
{
    Serial port(name, deviceRegistryProperty(deviceSet, deviceInfo, SPDRP_DEVICEDESC));
    port.systemLocation = helpers::portNameToSystemLocation(name);
    port.manufacturer = deviceRegistryProperty(deviceSet, deviceInfo, SPDRP_MFG);
    port.serialNumber = deviceSerialNumber(deviceInfo.DevInst);
    const std::string identifier = deviceInstanceIdentifier(deviceInfo.DevInst);
    // USB-style VID_/PID_ tokens are tried first and VEN_/DEV_ only as a fallback, so
    // "USB\VID_1234&PID_ABCD\X" gives vendor 0x1234 and product 0xABCD.
    port.vendorIdentifier = helpers::parseDeviceIdentifier(identifier, "VID_", 4, port.hasVendorIdentifier);
    if (!port.hasVendorIdentifier)
        port.vendorIdentifier = helpers::parseDeviceIdentifier(identifier, "VEN_", 4, port.hasVendorIdentifier);
    port.productIdentifier = helpers::parseDeviceIdentifier(identifier, "PID_", 4, port.hasProductIdentifier);
    if (!port.hasProductIdentifier)
        port.productIdentifier = helpers::parseDeviceIdentifier(identifier, "DEV_", 4, port.hasProductIdentifier);
    return port;
}

// Names containing LPT and names an earlier class already added are skipped, so the first class in
// deviceClasses that lists a port supplies its details. SetupDiEnumDeviceInfo returns false past
// the last device, and that ends the loop.
void addDevicesOfClass(std::vector<Serial>& ports, const DeviceClass& deviceClass)
{
    const HDEVINFO deviceSet = SetupDiGetClassDevsA(&deviceClass.guid, nullptr, nullptr, deviceClass.flags);
    // A class the system cannot list leaves the others to be listed.
    if (deviceSet == INVALID_HANDLE_VALUE)
        return;
    SP_DEVINFO_DATA deviceInfo = {};
    // cbSize must be set before the first SetupDiEnumDeviceInfo call, or the system refuses the
    // structure.
    deviceInfo.cbSize = sizeof deviceInfo;
    for (DWORD index = 0; SetupDiEnumDeviceInfo(deviceSet, index, &deviceInfo); ++index) {
        const std::string name = devicePortName(deviceSet, deviceInfo);
        if (name.empty() || name.find("LPT") != std::string::npos || helpers::anyOfPorts(ports, name))
            continue;
        ports.push_back(portOfDevice(deviceSet, deviceInfo, name));
    }
    SetupDiDestroyDeviceInfoList(deviceSet);
}

// The port names are the value data under SERIALCOMM; the value names are read into a scratch
// buffer and then dropped.
std::vector<std::string> serialCommunicationNames()
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return {};
    std::vector<std::string> names;
    std::vector<char> valueName(valueNameSize);
    for (DWORD index = 0;; ++index) {
        LONG result = ERROR_SUCCESS;
        std::string name = helpers::readGrowingText([&](char* buffer, std::uint32_t size, std::uint32_t& needed) {
            // Reset on each call because RegEnumValueA overwrites it with the length it wrote; at
            // the registry's maximum, only the data can be too large.
            DWORD nameLength = valueNameSize;
            DWORD dataSize = size;
            result = RegEnumValueA(key, index, valueName.data(), &nameLength, nullptr, nullptr,
                                   reinterpret_cast<BYTE*>(buffer), &dataSize);
            if (result == ERROR_MORE_DATA) {
                needed = dataSize;
                return ReadOutcome::BufferTooSmall;
            }
            return result == ERROR_SUCCESS ? ReadOutcome::Done : ReadOutcome::Failed;
        });
        // A value that stays too large to read is passed over; any other failure ends the list.
        if (result == ERROR_SUCCESS)
            names.push_back(std::move(name));
        else if (result != ERROR_MORE_DATA)
            break;
    }
    RegCloseKey(key);
    return names;
}

// The device is closed before the throw, so a failed open does not keep the port held. The handle
// member is untouched, because it is set only at the end of open.
[[noreturn]] void failOpening(HANDLE handle, const std::string& message)
{
    CloseHandle(handle);
    throw std::runtime_error(message);
}

} // namespace

void Serial::enumerate(std::vector<Serial>& ports)
{
    // The device classes come first because they supply description, manufacturer and identifiers;
    // SERIALCOMM then adds, with only a name and location, any port they missed.
    ports.clear();
    for (const DeviceClass& deviceClass : deviceClasses)
        addDevicesOfClass(ports, deviceClass);
    for (const std::string& name : serialCommunicationNames()) {
        if (helpers::anyOfPorts(ports, name))
            continue;
        Serial port(name, std::string());
        port.systemLocation = helpers::portNameToSystemLocation(name);
        ports.push_back(std::move(port));
    }
    helpers::sortByPortName(ports);
}

void Serial::open()
{
    if (isOpen())
        throw std::runtime_error("Already open: " + portName);
    // Opening through the "\\.\" device namespace lets names such as COM10 be opened as well as
    // COM1 to COM9.
    const std::string path = "\\\\.\\" + portName;
    // Share mode 0 asks for exclusive access, so a port another process holds fails here.
    const HANDLE device = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (device == INVALID_HANDLE_VALUE)
        throw std::runtime_error("Unable to open file: " + portName);
    DCB lineSettings = {};
    lineSettings.DCBlength = sizeof lineSettings;
    if (!GetCommState(device, &lineSettings))
        failOpening(device, "Unable to get COMM state: " + portName);
    // The write time-out is reckoned from the speed.
    if (baudRate <= 0)
        failOpening(device, "Unable to set COMM state: " + portName);
    lineSettings.BaudRate = DWORD(baudRate);
    lineSettings.ByteSize = dataBits;
    // Only the low byte of parity and stopBits fits the DCB's byte fields.
    lineSettings.Parity = BYTE(parity & 0xFF);
    lineSettings.StopBits = BYTE(stopBits & 0xFF);
    if (!SetCommState(device, &lineSettings))
        failOpening(device, "Unable to set COMM state: " + portName);
    SetupComm(device, 256, 256);
    // Purging discards anything queued before this open, so the first read sees only new data.
    PurgeComm(device, PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR);
    // All zeros means no time-outs: a read waits for length bytes and a write waits until done. In
    // non-blocking mode, MAXDWORD as the interval with zero read totals makes ReadFile return at
    // once with whatever has arrived, possibly nothing; at 9600 baud a write may take 20000 / 9600
    // = 2 ms.
    COMMTIMEOUTS timeouts = {};
    if (!isBlocking) {
        timeouts.ReadIntervalTimeout = MAXDWORD;
        timeouts.WriteTotalTimeoutConstant = helpers::writeTimeoutMilliseconds(baudRate);
    }
    if (!SetCommTimeouts(device, &timeouts))
        failOpening(device, "Unable to set COMM state: " + portName);
    // Set only after every setting has succeeded, so a stored handle is always a fully configured
    // port.
    handle = device;
}

void Serial::close()
{
    if (!isOpen())
        return;
    CloseHandle(handle);
    handle = invalidHandle;
}

int Serial::read(char* buffer, unsigned int length)
{
    requireOpen();
    DWORD count = 0;
    // In non-blocking mode a success can report 0 bytes, which means no data had arrived.
    if (!ReadFile(handle, buffer, length, &count, nullptr))
        return failedTransfer;
    return int(count);
}

int Serial::write(const char* buffer, unsigned int length)
{
    requireOpen();
    DWORD count = 0;
    if (!WriteFile(handle, buffer, length, &count, nullptr))
        return failedTransfer;
    return int(count);
}

int Serial::flush()
{
    requireOpen();
    // Returns the system's BOOL: nonzero once the buffered output is written out, 0 on failure.
    return FlushFileBuffers(handle);
}

} // namespace RS232
