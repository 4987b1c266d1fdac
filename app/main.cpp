/*
 * Runs only as the first instance; the options may end the run with 0 before the start passes.
 */
#include "sentinel.h"
#include "startup.h"

int main(int argc, char* argv[])
{
    Sentinel sentinel;
    if (!sentinel.isFirst)
        return 1;
    if (!Startup::readOptions(argc, argv))
        return 0;
    return Startup::runPasses(argc, argv);
}
