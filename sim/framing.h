#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>

// The byte framing of the driver pipes. Requests arrive as compact JSON followed by 0x02 0x0A;
// since compact JSON never holds a raw line feed, every line feed ends a request and a 0x02
// before it is dropped. Messages leave as JSON text followed by one NUL.
// A request longer than maxRequestBytes is dropped up to its line feed, so a parent that never
// ends a request cannot exhaust memory.
class Framing
{
public:
    static constexpr int maxRequestBytes = 16 * 1024 * 1024;

    struct Fed
    {
        QList<QByteArray> requests;
        int oversized = 0; // requests dropped for their length
    };

    // Takes the bytes of one read and returns the requests they complete, in order.
    Fed feed(const QByteArray& bytes);

    static QByteArray encode(const QJsonObject& message);

private:
    QByteArray pending;
    // The first bytes of pending that are known to hold no line feed: each byte is scanned once.
    int scanned = 0;
    bool skippingOversized = false;
};
