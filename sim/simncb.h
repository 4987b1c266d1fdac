#pragma once

#include "networkconfig.h"
#include "ncbstate.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>

class QTimer;
class SimClock;

// One simulated NCB on its driver channel: it runs one job at a time, answers each request
// once (reply or exception), reports progress during the longer jobs, follows its scenarios
// on its own clock while its control source is Scenario, and counts the energy of its groups.
class SimNcb : public QObject
{
    Q_OBJECT
public:
    SimNcb(int channel, const ChannelSpec& channelSpec, const NcbState& state, const SimClock& clock,
           QObject* parent = nullptr);

    static bool knowsCommand(const QString& cmd);

    QString address() const;
    QJsonObject channelEntry() const;
    bool answers() const;
    QJsonObject connectIndication() const;

    // Starts the job of a request with a known command, or refuses it at once with an exception.
    void handle(const QString& cmd, const QString& id, const QJsonObject& request);
    // Drops the running job when it has this id; nothing is sent for it.
    bool cancel(const QString& id);

    // Whether the counters grow: a group is lit.
    bool burning() const;
    // The state to store, with the counters brought up to now.
    NcbState snapshot();

signals:
    void message(const QJsonObject& frame);
    void info(const QString& event, const QJsonValue& data);
    // Emitted before the reply or indication that tells of the change.
    void stateChanged();

private:
    enum class JobLength { Short, Long, Reboot };
    enum class Effect { None, Changes };
    using Check = QString (SimNcb::*)(const QJsonValue& data) const;
    using Run = QJsonValue (SimNcb::*)(const QJsonValue& data);
    struct Command
    {
        const char* name;
        JobLength length;
        Effect effect;
        Check check;
        Run run;
    };
    static const Command* findCommand(const QString& cmd);

    int jobDuration(JobLength length) const;
    void sendProgress();
    void finishJob();
    void reply(const QString& id, const QJsonValue& result);
    void refuse(int erc, const QString& text, const QString& id);
    void send(const QJsonObject& frame);
    void debugLog(const QString& text);

    qint64 clockMs() const;
    void burnUntilNow();
    void scheduleNextMinute();
    void followScenarios();
    void switchGroup(const SceneryRecord& record, const QDateTime& minute);

    QString checkMaxBr(const QJsonValue& data) const;
    QString checkControlSource(const QJsonValue& data) const;
    QString checkNtx(const QJsonValue& data) const;
    QString checkClock(const QJsonValue& data) const;
    QString checkBrightness(const QJsonValue& data) const;
    QString checkPower(const QJsonValue& data) const;
    QString checkScenery(const QJsonValue& data) const;

    QJsonValue getMaxBr(const QJsonValue& data);
    QJsonValue setMaxBr(const QJsonValue& data);
    QJsonValue getControlSource(const QJsonValue& data);
    QJsonValue setControlSource(const QJsonValue& data);
    QJsonValue getRelease(const QJsonValue& data);
    QJsonValue getNtx(const QJsonValue& data);
    QJsonValue setNtx(const QJsonValue& data);
    QJsonValue getClock(const QJsonValue& data);
    QJsonValue setClock(const QJsonValue& data);
    QJsonValue setBrightness(const QJsonValue& data);
    QJsonValue setPower(const QJsonValue& data);
    QJsonValue downloadPower(const QJsonValue& data);
    QJsonArray powerRecords() const;
    QJsonValue clearPower(const QJsonValue& data);
    QJsonValue downloadScenery(const QJsonValue& data);
    QJsonValue uploadScenery(const QJsonValue& data);
    QJsonValue reboot(const QJsonValue& data);
    QJsonValue debugOn(const QJsonValue& data);
    QJsonValue debugOff(const QJsonValue& data);

    const int channel;
    const ChannelSpec channelSpec;
    NcbState state;
    // The power records as the last snapshot() handed them to a save.
    QJsonArray storedPower;
    const SimClock& clock;
    bool debug = false;

    const Command* jobCommand = nullptr;
    QString jobId;
    QJsonValue jobData;
    QTimer* jobTimer;
    QTimer* progressTimer;
    int progressSteps = 0;

    qint64 burntUntilMs;
    qint64 lastMinute;
    QTimer* minuteTimer;
};
