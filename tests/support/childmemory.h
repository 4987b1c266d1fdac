#pragma once

#include <QtGlobal>

#include <sys/resource.h>

// The peak resident memory, in MB, of the largest child process that this process has waited
// for: what a child that has ended took at most.
inline qint64 largestChildPeakMb()
{
    struct rusage usage = {};
    if (::getrusage(RUSAGE_CHILDREN, &usage) != 0)
        return -1;
    return qint64(usage.ru_maxrss) / 1024;
}
