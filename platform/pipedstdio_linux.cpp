#include "pipedstdio.h"

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

PipedStdio::PipedStdio()
    : originalOutputMode(fcntl(STDOUT_FILENO, F_GETFL))
{
    // Without this the first write after the parent has gone would end the process (SIGPIPE).
    std::signal(SIGPIPE, SIG_IGN);
    if (originalOutputMode != -1)
        fcntl(STDOUT_FILENO, F_SETFL, int(originalOutputMode) | O_NONBLOCK);
}

PipedStdio::~PipedStdio()
{
    if (originalOutputMode != -1)
        fcntl(STDOUT_FILENO, F_SETFL, int(originalOutputMode));
}
