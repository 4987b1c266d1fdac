// Links the Windows backend of the serial layer into a program, so every call it makes resolves.
#include "serial.h"

#include <cstdio>
#include <exception>

int main()
{
    std::vector<RS232::Serial> ports;
    RS232::Serial::enumerate(ports);
    for (const RS232::Serial& port : ports)
        std::printf("%s %s\n", port.portName.c_str(), port.description.c_str());
    try {
        RS232::Serial port = RS232::Serial::find("COM1");
        port.open();
        char byte = 0;
        port.write(&byte, 1);
        port.flush();
        port.blocking(true);
        return port.read(&byte, 1) == 1 ? 0 : 1;
    } catch (const std::exception& error) {
        std::printf("%s\n", error.what());
        return 1;
    }
}
