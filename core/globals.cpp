/*
 * Defines the process-wide state of globals.h, starting with no unit selected.
 */
#include "globals.h"

NCB_Registry ncbs;
NCB* currentNCB = &NCB::Null;
std::atomic<bool> requestPending{false};
bool developerMode = false;
std::string lang;
std::string since_label_template;
