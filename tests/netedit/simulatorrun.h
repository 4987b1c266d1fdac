// The simulating driver and the main program as children over the calling test's data folders:
// what they make of the network file that the editor wrote.
#pragma once

#include "testpaths.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

inline constexpr int childWaitMs = 30000;

inline QProcessEnvironment childEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

// The controllers the simulator announces, as "port address", until its set-up is done; a
// set-up that does not end adds what the simulator said on its error channel.
inline QStringList simulatedControllers()
{
    QProcess simulator;
    simulator.setProgram(TestPaths::simulator());
    simulator.setWorkingDirectory(TestPaths::runDir());
    simulator.setProcessEnvironment(childEnvironment());
    simulator.start();
    QByteArray output;
    QElapsedTimer waited;
    waited.start();
    while (!(output += simulator.readAllStandardOutput()).contains("init_done") && waited.elapsed() < childWaitMs)
        simulator.waitForReadyRead(1000);
    const bool setUp = output.contains("init_done");
    simulator.closeWriteChannel();
    simulator.waitForFinished(childWaitMs);

    QStringList ports;
    QStringList controllers;
    for (const QByteArray& frame : output.split('\0')) {
        const QJsonObject info = QJsonDocument::fromJson(frame).object().value("info").toObject();
        const QString event = info.value("event").toString();
        if (event == QLatin1String("channels")) {
            for (const QJsonValue& channel : info.value("data").toArray())
                ports << channel.toObject().value("port").toObject().value("name").toString();
        } else if (event == QLatin1String("connect_indication")) {
            const QJsonObject data = info.value("data").toObject();
            const QJsonArray ip = data.value("ip").toArray();
            controllers << QStringLiteral("%1 %2.%3")
                               .arg(ports.value(data.value("ch").toInt()))
                               .arg(ip.at(0).toInt())
                               .arg(ip.at(1).toInt());
        }
    }
    if (!setUp)
        controllers << QStringLiteral("no init_done: ") + QString::fromLocal8Bit(simulator.readAllStandardError());
    return controllers;
}

// The main program's tool bar against the simulator, or why it did not connect.
inline QString mainProgramToolBar()
{
    QProcess probe;
    probe.setProgram(TestPaths::toolBarProbe());
    probe.setWorkingDirectory(TestPaths::runDir());
    probe.setProcessEnvironment(childEnvironment());
    probe.start();
    if (!probe.waitForFinished(2 * childWaitMs) || probe.exitCode() != 0)
        return QString::fromLocal8Bit(probe.readAllStandardError());
    return QString::fromLocal8Bit(probe.readAllStandardOutput()).trimmed();
}
