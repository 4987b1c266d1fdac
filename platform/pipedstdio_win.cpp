#include "pipedstdio.h"

#include <windows.h>

// Windows has no SIGPIPE: a write to a pipe whose reader has gone fails (ERROR_NO_DATA). Only a
// pipe can be made not to wait; other kinds of standard output are left alone.
namespace {

HANDLE outputPipe()
{
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (output == nullptr || output == INVALID_HANDLE_VALUE || GetFileType(output) != FILE_TYPE_PIPE)
        return nullptr;
    return output;
}

} // namespace

PipedStdio::PipedStdio()
    : originalOutputMode(-1)
{
    const HANDLE output = outputPipe();
    DWORD mode = 0;
    if (output == nullptr || !GetNamedPipeHandleState(output, &mode, nullptr, nullptr, nullptr, nullptr, 0))
        return;
    originalOutputMode = long(mode);
    DWORD nonBlocking = mode | PIPE_NOWAIT;
    SetNamedPipeHandleState(output, &nonBlocking, nullptr, nullptr);
}

PipedStdio::~PipedStdio()
{
    const HANDLE output = outputPipe();
    DWORD mode = DWORD(originalOutputMode);
    if (output != nullptr && originalOutputMode != -1)
        SetNamedPipeHandleState(output, &mode, nullptr, nullptr);
}
