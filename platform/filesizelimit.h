#pragma once

// A write that would take a file past the process's size limit (RLIMIT_FSIZE, as "ulimit -f" in
// a shell sets it) ends the process with SIGXFSZ, unless the signal is ignored: then the write
// fails with EFBIG, and the save reports that as it reports a full disk.
namespace FileSizeLimit {

// Called by each program before anything is written.
void failWritesPastIt();

} // namespace FileSizeLimit
