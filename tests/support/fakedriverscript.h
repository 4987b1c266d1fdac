#pragma once

#include "driverid.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

// Lines of the scripts that the fake driver (tests/fakedriver) plays.
namespace FakeDriverScript {

inline QByteArray compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// A line that writes the frame.
inline QString frameLine(const QJsonObject& frame)
{
    return QStringLiteral("out ") + QString::fromUtf8(compact(frame)) + QStringLiteral("\\0");
}

inline QString eventLine(const QString& event, const QJsonValue& data)
{
    return frameLine({{"id", Driver_ID.toString()}, {"info", QJsonObject{{"event", event}, {"data", data}}}});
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

inline QJsonObject connectIndication(int ch, int ip0, int ip1)
{
    return {{"ch", ch}, {"ip", QJsonArray{ip0, ip1}}, {"mac", QJsonArray{1, 2, 3, 4}}, {"rm", false}};
}

// A driver "fake 2.1" with channel 0 on port "COM4".
inline QStringList greeterAndChannel()
{
    return {eventLine("greeter", QJsonObject{{"name", "fake"}, {"version", "2.1"}}),
            eventLine("channels", QJsonArray{QJsonObject{{"channel", 0}, {"port", QJsonObject{{"name", "COM4"}}}}})};
}

// The same driver with one NCB at 5.3 on channel 0.
inline QStringList oneNcbConnection()
{
    return greeterAndChannel()
           + QStringList{eventLine("connect_indication", connectIndication(0, 5, 3)), eventLine("init_done", QJsonObject())};
}

} // namespace FakeDriverScript
