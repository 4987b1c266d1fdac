#pragma once

#include <QUuid>

// The identifier of the driver link itself and of the driver's unsolicited messages.
// The main program and the simulating driver both include this header, so they agree on it.
inline const QUuid Driver_ID{QStringLiteral("{5c0e7a1d-3b84-4f29-a6d2-91c8e4b07f35}")};
