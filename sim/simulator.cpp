#include "simulator.h"

#include "driverid.h"
#include "driverprotocol.h"
#include "jsonread.h"
#include "networkconfig.h"
#include "projectversion.h"
#include "regularfile.h"
#include "simncb.h"
#include "wholefilewriter.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>

#include <algorithm>

namespace {

namespace Erc = DriverProtocol::Erc;

// Counters grow without requests; keep them on disk now and then, those of a few NCBs at a time,
// so that a city's do not keep the disk busy.
constexpr int counterSaveIntervalMs = 30000;
constexpr int countersPerSave = 100;
// The changes within this time after the first share its write: the minute timers of a city's
// NCBs fire over a few milliseconds.
constexpr int batchWindowMs = 5;

} // namespace

Simulator::Simulator(QObject* parent)
    : QObject(parent)
    , stateStore(NetworkConfig::folder() + QStringLiteral("/veltomoc-state.json"))
    , problemId(QUuid::createUuid().toString())
    , clock(loadStateFile())
{
    connect(&stdio, &StdioChannel::received, this, &Simulator::receive);
    connect(&stdio, &StdioChannel::inputClosed, this, &Simulator::finish);
    connect(&stateStore, &StateStore::foldFailed, this,
            [this](const QString& reason) { reportSave({false, true, reason}); });
    batchTimer.setSingleShot(true);
    batchTimer.setTimerType(Qt::PreciseTimer);
    connect(&batchTimer, &QTimer::timeout, this, &Simulator::saveChanges);
    connect(&counterTimer, &QTimer::timeout, this, &Simulator::saveCounters);
}

double Simulator::loadStateFile()
{
    QString problem;
    switch (stateStore.load(&problem)) {
    case ReadOutcome::Read:
        break;
    case ReadOutcome::Refused:
        // What is there may be anything, or more than a save can keep up with: it is left alone.
        stateSaveRefused = true;
        startProblems << QStringLiteral("Unable to read %1 \"%2\": %3; starting afresh, nothing is saved")
                             .arg(stateStore.problemPath() == stateStore.path() ? QStringLiteral("state file")
                                                                                  : QStringLiteral("state journal"))
                             .arg(stateStore.problemPath(), problem);
        break;
    case ReadOutcome::Unusable:
        return moveStateFileAside(problem);
    }
    for (const QString& notice : stateStore.notices())
        qWarning("VeltoMOC: %s", qPrintable(notice));
    return stateStore.timeScale();
}

// An unusable state file is kept, moved aside, rather than saved over with defaults.
double Simulator::moveStateFileAside(const QString& problem)
{
    QString asidePath;
    if (stateStore.moveAside(&asidePath)) {
        stateFileProblem = QStringLiteral("State file %1 unreadable (%2), kept as %3; starting afresh")
                               .arg(stateStore.path(), problem, asidePath);
    } else {
        stateSaveRefused = true;
        stateFileProblem = QStringLiteral("State file %1 unreadable (%2) and cannot be moved aside; nothing is saved")
                               .arg(stateStore.path(), problem);
    }
    qWarning("VeltoMOC: %s", qPrintable(stateFileProblem));
    return stateStore.timeScale();
}

void Simulator::start()
{
    // The editor and other simulators may be writing here: only what a killed one left goes.
    WholeFileWriter::removeLeftovers(NetworkConfig::folder(),
                                     {QFileInfo(NetworkConfig::filePath()).fileName(),
                                      QFileInfo(stateStore.path()).fileName()},
                                     WholeFileWriter::LeftoverWriters::Ended);
    sendInfo(QString::fromLatin1(DriverProtocol::Info::greeter), QJsonObject{{"name", "VeltoMOC"}, {"version", ProjectVersion::text}});
    if (!stateFileProblem.isEmpty())
        sendMonitor(stateFileProblem);
    for (const QString& notice : stateStore.notices())
        sendMonitor(notice);
    if (!buildNetwork())
        return;
    QStringList addresses;
    for (const SimNcb* ncb : qAsConst(ncbs))
        addresses << ncb->address();
    stateStore.keepOnlyOthersThan(addresses);
    announceNetwork();
    // Nothing is written before a change: the user is told now that no change can be kept.
    const QString folderProblem = stateSaveRefused ? QString() : stateStore.folderProblem();
    if (!folderProblem.isEmpty())
        reportSave({false, false, folderProblem});
    for (const QString& problem : qAsConst(startProblems))
        reportProblem(problem);
    if (!stateSaveRefused)
        stateStore.foldLeftOver();
    counterTimer.start(counterSaveIntervalMs);
}

// False after a fatal exception: the file there is no network.
bool Simulator::loadNetwork(NetworkConfig& network)
{
    const QString path = NetworkConfig::filePath();
    QString problem;
    if (RegularFile::isAbsent(path)) {
        network.useBuiltInSite();
        if (NetworkConfig::writeBuiltInSite(path, &problem))
            sendMonitor(QStringLiteral("No %1, simulating the built-in site, written there").arg(path));
        else
            startProblems << QStringLiteral("Unable to write network file \"%1\": %2; simulating the built-in site")
                                 .arg(path, problem);
        return true;
    }
    switch (network.load(path, &problem)) {
    case ReadOutcome::Read:
        sendMonitor(QStringLiteral("Simulating the network of %1").arg(path));
        return true;
    case ReadOutcome::Refused:
        // Nothing is written over what is there.
        network.useBuiltInSite();
        startProblems << QStringLiteral("Unable to read network file \"%1\": %2; simulating the built-in site")
                             .arg(path, problem);
        return true;
    case ReadOutcome::Unusable:
        break;
    }
    // A negative channel makes the exception fatal: without its network the driver is of no use.
    send({{"exception", QStringLiteral("Unable to read network file \"%1\": %2").arg(path, problem)},
          {"erc", Erc::system},
          {"ch", -1}});
    return false;
}

bool Simulator::buildNetwork()
{
    NetworkConfig network;
    if (!loadNetwork(network))
        return false;
    const QVector<ChannelSpec>& specs = network.channels();
    for (int channel = 0; channel < specs.size(); ++channel) {
        const ChannelSpec& channelSpec = specs.at(channel);
        auto* ncb = new SimNcb(channel, channelSpec, stateStore.ncb(channelSpec.address()), clock, this);
        connect(ncb, &SimNcb::message, this, &Simulator::send);
        connect(ncb, &SimNcb::info, this, &Simulator::sendInfo);
        connect(ncb, &SimNcb::stateChanged, this, [this, channel] { noteChange(channel); });
        ncbs.append(ncb);
    }
    return true;
}

void Simulator::announceNetwork()
{
    QJsonArray channels;
    for (const SimNcb* ncb : qAsConst(ncbs))
        channels.append(ncb->channelEntry());
    sendInfo(QString::fromLatin1(DriverProtocol::Info::channels), channels);
    for (const SimNcb* ncb : qAsConst(ncbs)) {
        if (ncb->answers())
            sendInfo(QString::fromLatin1(DriverProtocol::Info::connectIndication), ncb->connectIndication());
    }
    sendInfo(QString::fromLatin1(DriverProtocol::Info::initDone), QJsonObject());
}

void Simulator::receive(const QByteArray& bytes)
{
    const Framing::Fed fed = framing.feed(bytes);
    for (const QByteArray& request : fed.requests) {
        if (finishing)
            return;
        handleRequest(request);
    }
    if (fed.oversized > 0) {
        const QString text = QStringLiteral("Request longer than %1 bytes dropped").arg(Framing::maxRequestBytes);
        refuse(Erc::missingParameter, text, {}, {});
    }
}

void Simulator::handleRequest(const QByteArray& text)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    if (!document.isObject()) {
        const QString reason = document.isNull() ? parseError.errorString() : QStringLiteral("not an object");
        refuse(Erc::unknownCommand, QStringLiteral("Request is no JSON object: %1").arg(reason), {}, {});
        return;
    }
    const QJsonObject request = document.object();
    const QString cmd = request.value("cmd").toString();
    const QJsonValue id = request.value("id");
    const QJsonValue ch = request.value("ch");
    if (cmd == QLatin1String(DriverProtocol::Cmd::quit)) {
        finish();
        return;
    }
    if (cmd == QLatin1String(DriverProtocol::Cmd::cancel)) {
        cancel(request);
        return;
    }
    if (!SimNcb::knowsCommand(cmd)) {
        const QString text = cmd.isEmpty() ? QStringLiteral("Request without \"cmd\"")
                                           : QStringLiteral("Unknown command \"%1\"").arg(cmd);
        refuse(Erc::unknownCommand, text, id, ch);
        return;
    }
    if (!id.isString()) {
        refuse(Erc::missingParameter, QStringLiteral("%1: request without \"id\"").arg(cmd), id, ch);
        return;
    }
    int channel = -1;
    if (!JsonRead::integer(ch, 0, ncbs.size() - 1, &channel)) {
        const QString text = ch.isUndefined()
                                 ? QStringLiteral("%1: request without \"ch\"").arg(cmd)
                                 : QStringLiteral("%1: \"ch\" is none of the %2 channels").arg(cmd).arg(ncbs.size());
        refuse(Erc::badChannel, text, id, ch);
        return;
    }
    ncbs.at(channel)->handle(cmd, id.toString(), request);
}

void Simulator::cancel(const QJsonObject& request)
{
    // Matched by id alone: the dialog sends the channel of the NCB current when it closes,
    // which need not be the request's. Nothing is answered, whether a job was dropped or not.
    const QString id = request.value("id").toString();
    for (SimNcb* ncb : qAsConst(ncbs)) {
        if (ncb->cancel(id))
            return;
    }
}

void Simulator::refuse(int erc, const QString& text, const QJsonValue& id, const QJsonValue& ch)
{
    QJsonObject frame{{"exception", text}, {"erc", erc}};
    if (id.isString())
        frame.insert("id", id);
    // Only a channel that exists goes back: a negative one would make the exception fatal.
    int channel = -1;
    if (JsonRead::integer(ch, 0, ncbs.size() - 1, &channel))
        frame.insert("ch", channel);
    send(frame);
}

void Simulator::sendInfo(const QString& event, const QJsonValue& data)
{
    send({{"id", Driver_ID.toString()}, {"info", QJsonObject{{"event", event}, {"data", data}}}});
}

void Simulator::sendMonitor(const QString& text)
{
    send({{"monitor", QStringLiteral("VeltoMOC: ") + text}});
}

// The main program shows it and goes on. Without an id, or with the driver's, it would also end
// the request that waits meanwhile.
void Simulator::reportProblem(const QString& text)
{
    send({{"exception", QStringLiteral("VeltoMOC: ") + text}, {"erc", Erc::system}, {"id", problemId}});
}

void Simulator::send(QJsonObject frame)
{
    if (finishing)
        return;
    frame.insert("tm", clock.elapsedMs());
    if (changedChannels.isEmpty())
        stdio.write(Framing::encode(frame));
    else
        heldOutput += Framing::encode(frame);
}

void Simulator::noteChange(int channel)
{
    if (stateSaveRefused)
        return;
    changedChannels.insert(channel);
    if (!batchTimer.isActive())
        batchTimer.start(batchWindowMs);
}

void Simulator::saveChanges()
{
    WholeFileWriter::Result saved = stateStore.save(entriesOf(changedChannels));
    // Where no journal can be made, as in a folder that takes no new file, every save is whole.
    if (!saved.opened)
        saved = stateStore.saveWhole(allEntries());
    // Neither can be written: trying again at every batch would only hold the replies up.
    if (!saved.opened)
        stateSaveRefused = true;
    reportSave(saved);
    changedChannels.clear();
    releaseHeldOutput();
}

void Simulator::releaseHeldOutput()
{
    stdio.write(heldOutput);
    heldOutput.clear();
}

void Simulator::saveCounters()
{
    for (int n = 0; n < countersPerSave && n < ncbs.size(); ++n) {
        nextCounterChannel = (nextCounterChannel + 1) % ncbs.size();
        if (ncbs.at(nextCounterChannel)->burning())
            noteChange(nextCounterChannel);
    }
}

// The changes still waiting, the counters of the lit groups and the journal's changes go into
// the state file, in one write of everything from memory.
void Simulator::saveAtEnd()
{
    batchTimer.stop();
    // Without a network the store kept nothing of the file: a whole save would empty it.
    if (ncbs.isEmpty()) {
        releaseHeldOutput();
        return;
    }
    const bool lit = std::any_of(ncbs.begin(), ncbs.end(), [](const SimNcb* ncb) { return ncb->burning(); });
    if (!stateSaveRefused && (lit || !changedChannels.isEmpty() || stateStore.hasJournal()))
        reportSave(stateStore.saveWhole(allEntries()));
    changedChannels.clear();
    releaseHeldOutput();
}

QJsonObject Simulator::entriesOf(const QSet<int>& channels) const
{
    QJsonObject entries;
    for (const int channel : channels)
        entries.insert(ncbs.at(channel)->address(), ncbs.at(channel)->snapshot().toJson());
    return entries;
}

QJsonObject Simulator::allEntries() const
{
    QJsonObject entries;
    for (SimNcb* ncb : ncbs)
        entries.insert(ncb->address(), ncb->snapshot().toJson());
    return entries;
}

void Simulator::reportSave(const WholeFileWriter::Result& saved)
{
    if (!saved.written)
        qWarning("VeltoMOC: cannot write state file %s: %s", qPrintable(stateStore.path()), qPrintable(saved.reason));
    if (!saved.written && !stateSaveFailing)
        reportProblem(QStringLiteral("Unable to write state file \"%1\": %2").arg(stateStore.path(), saved.reason));
    stateSaveFailing = !saved.written;
}

void Simulator::finish()
{
    if (finishing)
        return;
    finishing = true;
    stdio.stopReading();
    counterTimer.stop();
    saveAtEnd();
    // Running jobs end unanswered and change nothing more.
    qDeleteAll(ncbs);
    ncbs.clear();
    if (!stdio.outputPending()) {
        QCoreApplication::exit(0);
        return;
    }
    connect(&stdio, &StdioChannel::outputDrained, qApp, [] { QCoreApplication::exit(0); });
}
