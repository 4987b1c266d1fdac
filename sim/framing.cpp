/*
 * Splits the bytes read from a driver pipe into requests and frames outgoing messages. feed keeps
 * an unfinished request in pending between calls, so each Framing must get the reads of one pipe,
 * in order.
 */
#include "framing.h"

#include "driverprotocol.h"

#include <QJsonDocument>

using DriverProtocol::messageEnd;
using DriverProtocol::requestEnd;
using DriverProtocol::requestEndMark;

Framing::Fed Framing::feed(const QByteArray& bytes)
{
    Fed fed;
    int from = 0;
    // The bytes up to and including the next line feed still belong to the dropped request; a read
    // without one is discarded whole.
    if (skippingOversized) {
        const int end = bytes.indexOf(requestEnd);
        if (end < 0)
            return fed;
        skippingOversized = false;
        from = end + 1;
    }
    pending.append(bytes.constData() + from, bytes.size() - from);
    int start = 0;
    // Only the first search may start at scanned; later ones start just past the last line feed
    // found.
    for (int end = pending.indexOf(requestEnd, scanned); end >= 0; end = pending.indexOf(requestEnd, start)) {
        QByteArray request = pending.mid(start, end - start);
        // Strips any run of trailing end marks and carriage returns, so a request ending in 0x02
        // then CR yields just its JSON.
        while (request.endsWith(requestEndMark) || request.endsWith('\r'))
            request.chop(1);
        // A blank line yields no request.
        if (!request.trimmed().isEmpty())
            fed.requests.append(request);
        start = end + 1;
    }
    pending.remove(0, start);
    scanned = pending.size();
    // Only the unfinished tail is measured here, after complete requests were taken; it is counted
    // once and skipped until its line feed.
    if (pending.size() > maxRequestBytes) {
        pending.clear();
        scanned = 0;
        skippingOversized = true;
        ++fed.oversized;
    }
    return fed;
}

QByteArray Framing::encode(const QJsonObject& message)
{
    QByteArray bytes = QJsonDocument(message).toJson(QJsonDocument::Compact);
    bytes.append(messageEnd);
    return bytes;
}
