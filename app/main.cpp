#include "programdirectory.h"
#include "sentinel.h"
#include "startup.h"

int main(int argc, char* argv[])
{
    Sentinel sentinel;
    if (!sentinel.isFirst)
        return 1;
    if (!Startup::readOptions(argc, argv))
        return 0;
    // The driver, templates and translations are found beside the program, and never a
    // program of the same name in the folder it was started from.
    ProgramDirectory::enter();
    return Startup::runPasses(argc, argv);
}
