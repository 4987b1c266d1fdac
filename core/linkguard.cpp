/*
 * Compares the link generation seen at construction with the current one.
 */
#include "linkguard.h"

#include "driverlink.h"

LinkGuard::LinkGuard()
    : generation(DriverLink::generation())
{
}

bool LinkGuard::sameLink() const
{
    return generation == DriverLink::generation();
}
