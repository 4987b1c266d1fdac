#pragma once

#include "ncbregistry.h"

#include <atomic>
#include <string>

// Process-wide state of the main program; everything but requestPending is used on the GUI thread only.

extern NCB_Registry ncbs;
// The selected unit; never null: &NCB::Null when none is selected.
extern NCB* currentNCB;
// Set while the driver starts and while a request is in flight.
extern std::atomic<bool> requestPending;
// Survives the restart loop and is never written to the settings files.
extern bool developerMode;
// Language code of the running user interface, "en" or "de".
extern std::string lang;
// The power page's period label with the placeholder %1.
extern std::string since_label_template;
