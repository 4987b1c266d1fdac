/*
 * Defines the shared empty record that failed lookups return.
 */
#include "ncbinfo.h"

// Value-initialized: the address is zero, since is empty and every area is null.
NCB_Info NCB_Info::Null{};
