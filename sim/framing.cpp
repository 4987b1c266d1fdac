#include "framing.h"

#include <QJsonDocument>

QList<QByteArray> Framing::feed(const QByteArray& bytes)
{
    pending.append(bytes);
    QList<QByteArray> requests;
    int start = 0;
    for (int end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n', start)) {
        QByteArray request = pending.mid(start, end - start);
        while (request.endsWith('\x02') || request.endsWith('\r'))
            request.chop(1);
        if (!request.trimmed().isEmpty())
            requests.append(request);
        start = end + 1;
    }
    pending.remove(0, start);
    return requests;
}

QByteArray Framing::encode(const QJsonObject& message)
{
    QByteArray bytes = QJsonDocument(message).toJson(QJsonDocument::Compact);
    bytes.append('\0');
    return bytes;
}
