#pragma once

class QDeadlineTimer;
class QProcess;

// Waits for a child process to end while this program keeps running: its windows repaint, its
// timers and other children go on, and what the user clicks or types meanwhile is dropped.
// Once this program is asked from outside to end (SIGTERM), also before the wait began, the
// child gets a grace at most: by default enough for a sound one to end, short enough for this
// program to end within a second.
class ProcessEndWait
{
public:
    static constexpr int endRequestGraceMs = 200;

    ProcessEndWait() = delete;

    // True once the process does not run; false when the deadline or the grace passed first.
    // An end of the event loop that runs the wait does not end it, so it may run while the
    // program quits.
    static bool until(QProcess& process, const QDeadlineTimer& deadline, int graceMs = endRequestGraceMs);
};
