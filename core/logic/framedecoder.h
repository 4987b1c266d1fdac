#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <cstddef>

// Turns one message frame of the driver (the bytes before its terminating NUL) into what the
// link reports about it. Kept apart from the child process so the decoding can be measured
// and tested on plain byte buffers.
class FrameDecoder
{
public:
    enum class Kind { Empty, NotJson, Progress, Monitor, Exception, Info, Reply };

    struct Frame
    {
        Kind kind = Kind::Empty;
        // The traffic-log line; empty for empty, progress and unparsable frames, and when
        // no log line was asked for.
        QString logLine;
        // Progress: the percentage.
        int percent = 0;
        // Exception: the message (time prefix included). NotJson: the parser's error text.
        QString message;
        // Exception: its "id", empty when absent.
        QString id;
        // Exception: "ch" is negative.
        bool fatal = false;
        // Info: its "id" is the link's own identifier, so the event is dispatched.
        bool forLink = false;
        // Reply: the whole decoded object. Info: the value of "info" as an object.
        QJsonObject object;
    };

    FrameDecoder() = delete;

    // Decodes size bytes at data; a NUL among them ends the frame text early. The log line is
    // made only when withLogLine is set: nobody may be showing the traffic.
    static Frame decode(const char* data, std::size_t size, bool withLogLine = true);

private:
    // "%1.%2: " of the frame's "tm", or empty; kept off the heap.
    struct TimePrefix
    {
        char text[48] = {};
    };

    static TimePrefix timePrefix(const QJsonObject& object);
    static QByteArray trimmed(const QByteArray& text);
    static void decodeException(const QJsonObject& object, Frame& frame);
    static void decodeInfo(const QJsonObject& object, Frame& frame);
};
