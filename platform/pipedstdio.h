#pragma once

// The standard streams of a process that serves its parent through pipes. While the object
// lives, a write to standard output never blocks: on a full pipe it comes back short or fails at
// once, so a parent that does not read for a while cannot keep the process from reading its
// requests. A parent that has gone away makes a write fail instead of ending the process (SIGPIPE
// stays ignored). Standard output is put back as it was when the object goes.
class PipedStdio
{
public:
    PipedStdio();
    ~PipedStdio();
    PipedStdio(const PipedStdio&) = delete;
    PipedStdio& operator=(const PipedStdio&) = delete;

private:
    // Standard output's mode before, or -1 when it could not be read and so was left alone.
    long originalOutputMode;
};
