/*
 * Connects file descriptors 0 and 1 to the event loop. Each chunk read goes out through
 * received(). write() queues bytes and writes as much as the descriptor takes, and the write
 * notifier is switched on only when a write would block. End of input or a read error switches
 * input off and emits inputClosed(). A write error drops the queue and every later write.
 */
#include "stdiochannel.h"

#include <QSocketNotifier>

#include <cerrno>
#include <unistd.h>

namespace {
constexpr int inputFd = 0;
constexpr int outputFd = 1;
constexpr int readChunk = 65536;
}

StdioChannel::StdioChannel(QObject* parent)
    : QObject(parent)
    , inputNotifier(new QSocketNotifier(inputFd, QSocketNotifier::Read, this))
    , outputNotifier(new QSocketNotifier(outputFd, QSocketNotifier::Write, this))
{
    // The write notifier stays off until a write returns EAGAIN. Otherwise it would fire on every
    // loop turn while stdout is writable.
    outputNotifier->setEnabled(false);
    connect(inputNotifier, &QSocketNotifier::activated, this, &StdioChannel::readInput);
    connect(outputNotifier, &QSocketNotifier::activated, this, &StdioChannel::writeOutput);
}

void StdioChannel::write(const QByteArray& bytes)
{
    if (outputBroken)
        return;
    output.append(bytes);
    writeOutput();
}

bool StdioChannel::outputPending() const
{
    return !output.isEmpty();
}

void StdioChannel::stopReading()
{
    inputNotifier->setEnabled(false);
}

void StdioChannel::readInput()
{
    char buffer[readChunk];
    const ssize_t count = ::read(inputFd, buffer, sizeof buffer);
    if (count > 0) {
        emit received(QByteArray(buffer, int(count)));
        return;
    }
    // An interrupted read, or a non-blocking one with no data, leaves input open. Zero bytes (end
    // of file) or any other error ends it.
    if (count < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    inputNotifier->setEnabled(false);
    emit inputClosed();
}

void StdioChannel::writeOutput()
{
    while (!output.isEmpty()) {
        const ssize_t count = ::write(outputFd, output.constData(), size_t(output.size()));
        if (count > 0) {
            output.remove(0, int(count));
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && errno == EAGAIN) {
            outputNotifier->setEnabled(true);
            return;
        }
        outputBroken = true;
        output.clear();
    }
    outputNotifier->setEnabled(false);
    emit outputDrained();
}
