// The driver's network file "config.net", as the network editor writes it and the driver reads it.
#pragma once

#include <QtGlobal>

namespace NetworkFile {

// The largest network the editor writes, 255 ports (one per first address byte) of 255 devices
// with every number at its widest and every port name as long as the port wizard takes, escaped:
// 61 MB.
constexpr qint64 largestBytes = 64 * 1024 * 1024;

} // namespace NetworkFile
