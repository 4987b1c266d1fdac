/*
 * Ignores SIGXFSZ where the platform defines it; elsewhere nothing happens.
 */
#include "filesizelimit.h"

#include <csignal>

namespace FileSizeLimit {

void failWritesPastIt()
{
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

} // namespace FileSizeLimit
