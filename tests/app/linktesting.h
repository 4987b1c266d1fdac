// Helpers for tests that watch what the main window's driver link sends and that drive the
// modal dialogs the window opens.
#pragma once

#include "driver.h"
#include "fakedriverscript.h"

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
