/*
 * Plays a fixed script against a program that talks to it through standard input and output. run
 * hands each line to runLine, which writes text, sleeps, sets ignoreQuit or waits for a request,
 * and ends the process with a code when a line says so. awaitRequest, flood and serveUntilQuit all
 * read through readRequest, which splits input into requests and keeps the last one's raw text,
 * "cmd", "id" and "ch" in fields that expand later puts into output. Once the script runs out,
 * requests are read until "quit" or end of input.
 */
#include "fakedriver.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

FakeDriver::FakeDriver(const QStringList& script) : script(script) {}

int FakeDriver::run()
{
    int exitCode = 0;
    for (const QString& line : script) {
        if (!runLine(line.trimmed(), exitCode))
            return exitCode;
    }
    serveUntilQuit();
    return 0;
}

// False when the program is to end now with exitCode.
bool FakeDriver::runLine(const QString& line, int& exitCode)
{
    if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
        return true;
    // The command is the text before the first space and the argument all the rest: "out a b"
    // gives "out" and "a b".
    const QString command = line.section(QLatin1Char(' '), 0, 0);
    const QString argument = line.section(QLatin1Char(' '), 1);
    if (command == QLatin1String("out"))
        write(stdout, expand(argument));
    else if (command == QLatin1String("err"))
        write(stderr, expand(argument));
    else if (command == QLatin1String("await"))
        return awaitRequest(argument, exitCode);
    else if (command == QLatin1String("sleep"))
        QThread::msleep(argument.toULong());
    else if (command == QLatin1String("ignore-quit"))
        ignoreQuit = true;
    else if (command == QLatin1String("flood")) {
        flood(expand(argument));
        exitCode = 0;
        return false;
    } else if (command == QLatin1String("stop-reading")) {
        stopReading();
        exitCode = 0;
        return false;
    } else if (command == QLatin1String("exit")) {
        // A non-numeric code converts to 0.
        exitCode = argument.toInt();
        return false;
    } else {
        std::fprintf(stderr, "fakedriver: unknown script line: %s\n", qPrintable(line));
        // 99 marks an unknown script line.
        exitCode = 99;
        return false;
    }
    return true;
}

bool FakeDriver::awaitRequest(const QString& command, int& exitCode)
{
    QByteArray request;
    while (readRequest(request)) {
        // A "quit" ends the wait even when CMD is "quit", unless ignore-quit came earlier.
        if (lastCommand == QLatin1String("quit") && !ignoreQuit) {
            exitCode = 0;
            return false;
        }
        if (command == QLatin1String("*") || lastCommand == command)
            return true;
    }
    // End of input also ends the program, with code 0.
    exitCode = 0;
    return false;
}

// One request: everything up to the bytes 0x02 0x0A. False at the end of standard input.
bool FakeDriver::readRequest(QByteArray& request)
{
    request.clear();
    // Reads one byte at a time, so nothing past the frame end is consumed.
    for (int byte = std::getchar(); byte != EOF; byte = std::getchar()) {
        request.append(char(byte));
        if (request.endsWith("\x02\x0A")) {
            request.chop(2);
            lastRequest = request;
            // Text that is not a JSON object gives an empty object, so cmd and id become empty and
            // ch becomes "0".
            const QJsonObject object = QJsonDocument::fromJson(request).object();
            lastCommand = object.value(QLatin1String("cmd")).toString();
            lastId = object.value(QLatin1String("id")).toString();
            lastChannel = QString::number(object.value(QLatin1String("ch")).toInt());
            return true;
        }
    }
    return false;
}

// Ends on "quit" (unless it is ignored), when the reader goes away, or when killed.
void FakeDriver::flood(const QByteArray& bytes)
{
    // Blocks of about 64 KiB: a 10-byte text is repeated 6553 times, giving 65530 bytes.
    const QByteArray block = bytes.repeated(qMax(1, 65536 / qMax(1, bytes.size())));
    // The loop ends when fwrite writes fewer bytes than the block.
    while (std::fwrite(block.constData(), 1, std::size_t(block.size()), stdout) == std::size_t(block.size())) {
        std::fflush(stdout);
        // A zero timeout only checks for pending input, so writing goes on when there is none.
        pollfd input{0, POLLIN, 0};
        if (::poll(&input, 1, 0) <= 0)
            continue;
        QByteArray request;
        if (!readRequest(request))
            return;
        if (lastCommand == QLatin1String("quit") && !ignoreQuit)
            return;
    }
}

// Fills the pipe of standard input through a second way into it, so that the next request finds
// no room; then waits without reading until the reader of standard output has gone, so that a
// test that crashed leaves no driver behind.
void FakeDriver::stopReading()
{
    // This opens the pipe behind standard input again, for writing; with O_NONBLOCK the writes
    // stop once it is full.
    const int input = ::open("/proc/self/fd/0", O_WRONLY | O_NONBLOCK);
    const QByteArray filler(4096, ' ');
    while (input >= 0 && ::write(input, filler.constData(), std::size_t(filler.size())) > 0) {
    }
    if (input >= 0)
        ::close(input);
    // No events are asked for, yet poll still reports POLLERR, POLLHUP and POLLNVAL, and with
    // timeout -1 it waits for one of them.
    pollfd output{1, 0, 0};
    while (::poll(&output, 1, -1) >= 0 && (output.revents & (POLLERR | POLLHUP | POLLNVAL)) == 0) {
    }
}

void FakeDriver::serveUntilQuit()
{
    QByteArray request;
    while (readRequest(request)) {
        if (lastCommand == QLatin1String("quit") && !ignoreQuit)
            return;
    }
}

QByteArray FakeDriver::expand(const QString& text) const
{
    QByteArray bytes = unescape(text.toUtf8());
    // Escapes become bytes first and the names are replaced next, in this order; with lastId "7",
    // "ok $id\n" becomes "ok 7" and a newline.
    return bytes.replace("$request", lastRequest)
        .replace("$id", lastId.toUtf8())
        .replace("$ch", lastChannel.toUtf8());
}

QByteArray FakeDriver::unescape(const QByteArray& text)
{
    QByteArray bytes;
    for (int i = 0; i < text.size(); ++i) {
        // A backslash at the very end is kept as it is.
        if (text[i] != '\\' || i + 1 == text.size()) {
            bytes.append(text[i]);
            continue;
        }
        const char escaped = text[++i];
        if (escaped == '0')
            bytes.append('\0');
        else if (escaped == 'n')
            bytes.append('\n');
        else if (escaped == 't')
            bytes.append('\t');
        else if (escaped == 'x' && i + 2 < text.size()) {
            bytes.append(char(text.mid(i + 1, 2).toInt(nullptr, 16)));
            i += 2;
        } else
            bytes.append(escaped);
    }
    return bytes;
}

void FakeDriver::write(FILE* stream, const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
    // Flushing makes each write reach the reader at once instead of waiting in the buffer.
    std::fflush(stream);
}
