/*
 * Decodes one driver frame. Its text runs up to the first NUL or the end of the buffer and is
 * parsed as JSON. The object is then classified by the first non-null key among "progress",
 * "monitor", "exception" and "info", in that order, and anything else is a reply. Numbers are cut
 * to whole values and capped, and the "tm" time prefix is formatted into a fixed buffer. Log lines
 * are built only when asked for.
 */
#include "framedecoder.h"

#include "driverid.h"
#include "driverprotocol.h"
#include "error.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <QStringBuilder>
#include <QUuid>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// A key whose value is JSON null counts as absent. Most frames lack the key asked for: the
// look-up alone answers them, without making a value.
bool present(const QJsonObject& object, QLatin1String key)
{
    return object.contains(key) && !object.value(key).isNull();
}

// A number cut to a whole number; anything else reads as 0. The range is capped so that
// odd driver values can neither overflow nor reach INT_MIN, whose absolute value is undefined.
qint64 readInteger(const QJsonValue& value, qint64 limit)
{
    if (!value.isDouble())
        return 0;
    // Truncation runs toward zero: 2.9 reads as 2 and -2.9 reads as -2.
    const double number = std::trunc(value.toDouble());
    // The cap is symmetric, so readInt never returns less than -INT_MAX.
    if (number >= double(limit))
        return limit;
    if (number <= -double(limit))
        return -limit;
    return qint64(number);
}

int readInt(const QJsonValue& value)
{
    return int(readInteger(value, INT_MAX));
}

} // namespace

FrameDecoder::Frame FrameDecoder::decode(const char* data, std::size_t size, bool withLogLine)
{
    Frame frame;
    const void* nul = std::memchr(data, DriverProtocol::messageEnd, size);
    const int length = int(nul ? static_cast<const char*>(nul) - data : qint64(size));
    // A frame that starts with NUL is Empty, with every field at its default.
    if (length == 0)
        return frame;

    // fromRawData wraps data without copying, so text and what trimmed returns from it are used
    // only before decode returns.
    const QByteArray text = QByteArray::fromRawData(data, length);
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    // Unparsable text yields NotJson with the parser's message and no log line.
    if (parseError.error != QJsonParseError::NoError) {
        frame.kind = Kind::NotJson;
        frame.message = parseError.errorString();
        return frame;
    }

    // A document that holds an array gives an empty object, which falls through to Reply.
    const QJsonObject object = document.object();
    // The order decides mixed frames: one with both "progress" and "exception" is a progress
    // frame.
    if (present(object, QLatin1String("progress"))) {
        frame.kind = Kind::Progress;
        frame.percent = readInt(object.value(QLatin1String("progress")));
    } else if (present(object, QLatin1String("monitor"))) {
        frame.kind = Kind::Monitor;
        if (withLogLine)
            frame.logLine = QLatin1String(timePrefix(object).text)
                % object.value(QLatin1String("monitor")).toString().trimmed();
    } else if (present(object, QLatin1String("exception"))) {
        frame.kind = Kind::Exception;
        decodeException(object, frame);
        // The time is prepended here, so the log line copied from the message below carries it as
        // well.
        frame.message.prepend(QLatin1String(timePrefix(object).text));
        if (withLogLine)
            frame.logLine = frame.message;
    } else if (present(object, QLatin1String("info"))) {
        frame.kind = Kind::Info;
        decodeInfo(object, frame);
        if (withLogLine)
            frame.logLine = QLatin1String(timePrefix(object).text) % QLatin1String("<<INFO>>: ") % trimmed(text);
    } else {
        frame.kind = Kind::Reply;
        frame.object = object;
        if (withLogLine)
            frame.logLine = QLatin1String(timePrefix(object).text) % QLatin1String("<<RX>>: ") % trimmed(text);
    }
    return frame;
}

// The text parsed as JSON, so any white space around it is JSON white space, all of it ASCII.
QByteArray FrameDecoder::trimmed(const QByteArray& text)
{
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    const char* begin = text.constData();
    const char* end = begin + text.size();
    while (begin < end && isSpace(*begin))
        ++begin;
    while (end > begin && isSpace(end[-1]))
        --end;
    return QByteArray::fromRawData(begin, int(end - begin));
}

FrameDecoder::TimePrefix FrameDecoder::timePrefix(const QJsonObject& object)
{
    TimePrefix prefix;
    if (present(object, QLatin1String("tm"))) {
        const qint64 tm = readInteger(object.value(QLatin1String("tm")), LLONG_MAX);
        // A "tm" of 12345 prints "12.345: ", and the 48 bytes hold any capped value.
        std::snprintf(prefix.text, sizeof prefix.text, "%02lld.%03lld: ", static_cast<long long>(tm / 1000),
                      static_cast<long long>(tm % 1000));
    }
    return prefix;
}

void FrameDecoder::decodeException(const QJsonObject& object, Frame& frame)
{
    const QString exception = object.value(QLatin1String("exception")).toString();
    if (present(object, QLatin1String("erc")))
        frame.message = Error::text(readInt(object.value(QLatin1String("erc"))), exception);
    else
        frame.message = QLatin1String("<<EXCEPTION>>: ") + exception;
    // A missing or non-numeric "ch" reads as 0 and is not fatal.
    frame.fatal = readInt(object.value(QLatin1String("ch"))) < 0;
    frame.id = object.value(QLatin1String("id")).toString();
}

void FrameDecoder::decodeInfo(const QJsonObject& object, Frame& frame)
{
    const QUuid id(object.value(QLatin1String("id")).toString());
    // A missing or unreadable "id" gives a null QUuid, which never counts as the link's.
    frame.forLink = !id.isNull() && id == Driver_ID;
    // An "info" that is not an object reads as an empty one.
    frame.object = object.value(QLatin1String("info")).toObject();
}
