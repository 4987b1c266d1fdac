// Helpers for tests that watch what the main window's driver link sends and that drive the
// modal dialogs the window opens.
#pragma once

#include "driver.h"
#include "driverid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace LinkTesting {

inline QByteArray compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// One line of a fake driver script that writes the frame.
inline QString frameLine(const QJsonObject& frame)
{
    return QStringLiteral("out ") + QString::fromUtf8(compact(frame)) + QStringLiteral("\\0");
}

// A line that answers the request awaited last with a result given as JSON text.
inline QString replyLine(const QByteArray& resultJson)
{
    return QStringLiteral("out {\"id\":\"$id\",\"ch\":$ch,\"result\":") + QString::fromUtf8(resultJson)
           + QStringLiteral("}\\0");
}

// The lines that await the next request with this command ("*": any) and answer it.
inline QStringList answer(const QString& command, const QByteArray& resultJson)
{
    return {QStringLiteral("await ") + command, replyLine(resultJson)};
}

// Answers the next request with sixteen power records of lamps of watt each.
inline QStringList answerWithPower(const QString& command, int watt)
{
    QJsonArray records;
    for (int i = 0; i < 16; ++i)
        records.append(QStringLiteral("000000000078;000000000050;00000000000a;000000000005;%1;ff")
                           .arg(watt, 4, 16, QLatin1Char('0')));
    return answer(command, QJsonDocument(records).toJson(QJsonDocument::Compact));
}

inline QString eventLine(const QString& event, const QJsonValue& data)
{
    return frameLine({{"id", Driver_ID.toString()}, {"info", QJsonObject{{"event", event}, {"data", data}}}});
}

// A driver "fake 2.1" with one NCB at 5.3 on channel 0, port "COM4".
inline QStringList oneNcbConnection()
{
    return {eventLine("greeter", QJsonObject{{"name", "fake"}, {"version", "2.1"}}),
            eventLine("channels", QJsonArray{QJsonObject{{"channel", 0}, {"port", QJsonObject{{"name", "COM4"}}}}}),
            eventLine("connect_indication",
                      QJsonObject{{"ch", 0}, {"ip", QJsonArray{5, 3}}, {"mac", QJsonArray{1, 2, 3, 4}}, {"rm", false}}),
            eventLine("init_done", QJsonObject())};
}

// The requests that a link writes, read from its traffic log, with the milliseconds since this
// object was made. onRequest runs for each one while the link is still sending it.
class SentRequests : public QObject
{
public:
    explicit SentRequests(Driver* link)
    {
        clock.start();
        connect(link, &Driver::monitor, this, [this](const QString& line) {
            if (!line.startsWith(QLatin1String("<<TX>>")))
                return;
            const QJsonObject request = QJsonDocument::fromJson(line.mid(6).toUtf8()).object();
            requests << request;
            times << clock.elapsed();
            if (onRequest)
                onRequest(request);
        });
    }

    QStringList commands() const
    {
        QStringList names;
        for (const QJsonObject& request : requests)
            names << request.value("cmd").toString();
        return names;
    }

    // The requests with this command.
    QList<QJsonObject> withCommand(const QString& cmd) const
    {
        QList<QJsonObject> found;
        for (const QJsonObject& request : requests) {
            if (request.value("cmd").toString() == cmd)
                found << request;
        }
        return found;
    }

    std::function<void(const QJsonObject&)> onRequest;
    QList<QJsonObject> requests;
    QList<qint64> times;

private:
    QElapsedTimer clock;
};

} // namespace LinkTesting
