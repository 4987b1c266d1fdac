#pragma once

#include "singleinstanceguard.h"

// Keeps a second copy of the main program from running under the same login.
// Lives on the stack of main for the whole process.
class Sentinel
{
public:
    static const QString name;

    Sentinel();

    SingleInstanceGuard handle;
    bool isFirst;
};
