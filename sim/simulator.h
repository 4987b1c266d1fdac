#pragma once

#include "framing.h"
#include "simclock.h"
#include "statestore.h"
#include "stdiochannel.h"

#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <QVector>

class NetworkConfig;
class SimNcb;

// The simulating driver: reports its network as the real driver does (greeter, channels,
// connect_indication per answering NCB, init_done), then answers every request once,
// hands NCB commands to the NCB of their channel, and ends on "quit" or end of input.
// The changes within 5 ms of a first one (requests read together, the switches of one minute)
// are stored in one write, and what was sent meanwhile waits for that write.
class Simulator : public QObject
{
    Q_OBJECT
public:
    explicit Simulator(QObject* parent = nullptr);

    void start();

private:
    double loadStateFile();
    double moveStateFileAside(const QString& problem);
    bool buildNetwork();
    bool loadNetwork(NetworkConfig& network);
    void announceNetwork();

    void receive(const QByteArray& bytes);
    void handleRequest(const QByteArray& text);
    void cancel(const QJsonObject& request);
    void refuse(int erc, const QString& text, const QJsonValue& id, const QJsonValue& ch);
    void sendInfo(const QString& event, const QJsonValue& data);
    void sendMonitor(const QString& text);
    void reportProblem(const QString& text);
    void send(QJsonObject frame);
    void noteChange(int channel);
    void saveChanges();
    void releaseHeldOutput();
    void saveCounters();
    void saveAtEnd();
    QJsonObject entriesOf(const QSet<int>& channels) const;
    QJsonObject allEntries() const;
    void reportSave(const WholeFileWriter::Result& saved);
    void finish();

    StdioChannel stdio;
    Framing framing;
    StateStore stateStore;
    QString stateFileProblem;
    // Told once the network is announced: the main program drops the notices before it.
    QStringList startProblems;
    // Set when the state file was refused, or was unusable and could not be moved aside: it must
    // not be saved over.
    bool stateSaveRefused = false;
    // Set while the state file cannot be written: the user is told once, not at every change.
    bool stateSaveFailing = false;
    // Names the exceptions that concern no request.
    const QString problemId;
    SimClock clock; // after the state file: its speed is one of the file's test switches
    QVector<SimNcb*> ncbs;
    // The channels whose change waits for the batch's write, and the frames sent meanwhile.
    QSet<int> changedChannels;
    QByteArray heldOutput;
    QTimer batchTimer;
    QTimer counterTimer;
    // Where the next save of the counters goes on.
    int nextCounterChannel = 0;
    bool finishing = false;
};
