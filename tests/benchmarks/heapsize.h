// The heap in use, as malloc counts it: unlike the resident size it drops when memory is freed,
// so its growth over a case's work is what that work holds.
#pragma once

#include <malloc.h>

inline double heapMegabytes()
{
    const struct mallinfo2 heap = mallinfo2();
    return double(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
}
