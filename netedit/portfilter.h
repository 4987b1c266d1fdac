#pragma once

#include <string>

// Which serial ports the default network lists: those behind a CP210x USB serial adapter.
namespace PortFilter {

// Whether the port's description names the adapter family, in any mix of case.
bool passes(const std::string& description);

} // namespace PortFilter
