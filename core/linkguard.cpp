#include "linkguard.h"

#include "globals.h"

LinkGuard::LinkGuard()
    : generation(ncbs.linkGeneration)
{
}

bool LinkGuard::sameLink() const
{
    return generation == ncbs.linkGeneration;
}
