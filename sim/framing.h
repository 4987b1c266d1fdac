#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>

// The byte framing of the driver pipes. Requests arrive as compact JSON followed by 0x02 0x0A;
// since compact JSON never holds a raw line feed, every line feed ends a request and a 0x02
// before it is dropped. Messages leave as JSON text followed by one NUL.
class Framing
{
public:
    // Takes the bytes of one read and returns the requests they complete, in order.
    QList<QByteArray> feed(const QByteArray& bytes);

    static QByteArray encode(const QJsonObject& message);

private:
    QByteArray pending;
};
