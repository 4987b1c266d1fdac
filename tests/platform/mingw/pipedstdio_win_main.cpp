// Links the Windows backend of the piped standard streams into a program, so every call it makes
// resolves.
#include "pipedstdio.h"

#include <cstdio>

int main()
{
    const PipedStdio stdio;
    return std::fputs("written without waiting\n", stdout) >= 0 ? 0 : 1;
}
