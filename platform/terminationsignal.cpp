/*
 * Turns SIGTERM into a Qt signal through a socket pair: the handler sets a flag and writes one
 * byte to one end, a QSocketNotifier on the other end wakes the event loop, and drain empties the
 * socket and emits received. The pair and the flag are shared by the whole file.
 */
#include "terminationsignal.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Written by the signal handler, read by the notifier: the only safe way out of a handler.
int wakeFds[2] = {-1, -1};
volatile std::sig_atomic_t requestArrived = 0;

void onSignal(int)
{
    requestArrived = 1;
    const char byte = 1;
    // A full or closed socket only loses the wake-up byte; the flag is already set.
    [[maybe_unused]] const auto written = ::write(wakeFds[0], &byte, 1);
}

void setHandler(void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
}

} // namespace

TerminationSignal::TerminationSignal(QObject* parent)
    : QObject(parent)
    , notifier(nullptr)
{
    // Cleared so that a request seen by an earlier object does not count for this one.
    requestArrived = 0;
    // Close-on-exec: the driver child must not inherit the pair.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, wakeFds) != 0)
        return;
    notifier = new QSocketNotifier(wakeFds[1], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &TerminationSignal::drain);
    setHandler(onSignal);
}

TerminationSignal::~TerminationSignal()
{
    if (notifier == nullptr)
        return;
    // The default handler is restored before the sockets close, so a late signal cannot write to a
    // closed descriptor.
    setHandler(SIG_DFL);
    requestArrived = 0;
    delete notifier;
    ::close(wakeFds[0]);
    ::close(wakeFds[1]);
    wakeFds[0] = wakeFds[1] = -1;
}

bool TerminationSignal::arrived()
{
    return requestArrived != 0;
}

void TerminationSignal::drain()
{
    char bytes[16];
    // The socket is non-blocking, so the loop ends when it is empty; several signals produce one
    // emission.
    while (::read(wakeFds[1], bytes, sizeof bytes) > 0) {
    }
    emit received();
}
