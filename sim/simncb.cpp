/*
 * Simulates one NCB. handle checks a request with its command's check method, keeps it as the
 * single running job and starts jobTimer. finishJob then runs the command's run method and answers
 * through message. Long and reboot jobs also send progress frames while they wait. Separately,
 * minuteTimer wakes at each minute boundary of the NCB's own clock (simulated clock plus
 * state.clockOffsetMs) and applies due scenario switches. burnUntilNow brings the energy counters
 * up to date before brightness changes or reads. stateChanged is emitted before the frame that
 * reports a change, so the owner can store the change first.
 */
#include "simncb.h"

#include "driverprotocol.h"
#include "groupsperunit.h"
#include "jsonread.h"
#include "simclock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>

#include <algorithm>

namespace {

// Job lengths are real milliseconds passed straight to QTimer, so the clock's speed does not
// shorten them.
constexpr int shortJobDirectMs = 20;
constexpr int shortJobRemoteMs = 80;
constexpr int longJobDirectMs = 400;
constexpr int longJobRemoteMs = 800;
constexpr int rebootMs = 1500;
// A silent NCB still takes this long before its notConnected exception.
constexpr int noAnswerMs = 600;
// The job is split into this many intervals: the progress frames report 20, 40, 60 and 80 %, and
// then the reply follows.
constexpr int progressParts = 5;
constexpr qint64 msPerMinute = 60000;
// After a long stall, at most one week of missed minutes is replayed.
constexpr qint64 maxCatchUpMinutes = 7 * 24 * 60;

namespace Erc = DriverProtocol::Erc;
namespace Cmd = DriverProtocol::Cmd;

QString compact(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QString notWholeNumberText(const char* what, int min, int max)
{
    return QStringLiteral("%1 must be a whole number %2..%3").arg(QLatin1String(what)).arg(min).arg(max);
}

// Empty when `value` is a whole number min..max.
QString wholeNumberProblem(const QJsonValue& value, const char* what, int min, int max)
{
    int number = 0;
    return JsonRead::integer(value, min, max, &number) ? QString() : notWholeNumberText(what, min, max);
}

} // namespace

// lastMinute is initialised from clockMs(), which reads clock and state. Both are declared
// earlier, so they are already set.
SimNcb::SimNcb(int channel, const ChannelSpec& channelSpec, const NcbState& state, const SimClock& clock,
               QObject* parent)
    : QObject(parent)
    , channel(channel)
    , channelSpec(channelSpec)
    , state(state)
    , clock(clock)
    , jobTimer(new QTimer(this))
    , progressTimer(new QTimer(this))
    , burntUntilMs(clock.nowMs())
    , lastMinute(clockMs() / msPerMinute)
    , minuteTimer(new QTimer(this))
{
    jobTimer->setObjectName(QStringLiteral("jobTimer"));
    jobTimer->setSingleShot(true);
    minuteTimer->setSingleShot(true);
    // Precise timing keeps the wake-up close to the minute boundary instead of letting the default
    // coarse timer drift by seconds.
    minuteTimer->setTimerType(Qt::PreciseTimer);
    connect(jobTimer, &QTimer::timeout, this, &SimNcb::finishJob);
    connect(progressTimer, &QTimer::timeout, this, &SimNcb::sendProgress);
    connect(minuteTimer, &QTimer::timeout, this, &SimNcb::followScenarios);
    scheduleNextMinute();
    // This is the baseline for downloadPower: the counters as loaded count as stored.
    storedPower = powerRecords();
}

const SimNcb::Command* SimNcb::findCommand(const QString& cmd)
{
    // A null check means the data is not validated. Effect::Changes makes finishJob emit
    // stateChanged after run.
    static const Command commands[] = {
        {Cmd::getMaxBr, JobLength::Short, Effect::None, nullptr, &SimNcb::getMaxBr},
        {Cmd::setMaxBr, JobLength::Short, Effect::Changes, &SimNcb::checkMaxBr, &SimNcb::setMaxBr},
        {Cmd::getCS, JobLength::Short, Effect::None, nullptr, &SimNcb::getControlSource},
        {Cmd::setCS, JobLength::Short, Effect::Changes, &SimNcb::checkControlSource, &SimNcb::setControlSource},
        {Cmd::getRelease, JobLength::Short, Effect::None, nullptr, &SimNcb::getRelease},
        {Cmd::getNTX, JobLength::Short, Effect::None, nullptr, &SimNcb::getNtx},
        {Cmd::setNTX, JobLength::Short, Effect::Changes, &SimNcb::checkNtx, &SimNcb::setNtx},
        {Cmd::getRTC, JobLength::Short, Effect::None, nullptr, &SimNcb::getClock},
        {Cmd::setRTC, JobLength::Short, Effect::Changes, &SimNcb::checkClock, &SimNcb::setClock},
        {Cmd::setBR, JobLength::Short, Effect::Changes, &SimNcb::checkBrightness, &SimNcb::setBrightness},
        {Cmd::setPC, JobLength::Short, Effect::Changes, &SimNcb::checkPower, &SimNcb::setPower},
        {Cmd::pcDownload, JobLength::Long, Effect::None, nullptr, &SimNcb::downloadPower},
        {Cmd::pcClear, JobLength::Short, Effect::Changes, nullptr, &SimNcb::clearPower},
        {Cmd::sceneryDownload, JobLength::Long, Effect::None, nullptr, &SimNcb::downloadScenery},
        {Cmd::sceneryUpload, JobLength::Long, Effect::Changes, &SimNcb::checkScenery, &SimNcb::uploadScenery},
        {Cmd::reboot, JobLength::Reboot, Effect::None, nullptr, &SimNcb::reboot},
        {Cmd::debugOn, JobLength::Short, Effect::None, nullptr, &SimNcb::debugOn},
        {Cmd::debugOff, JobLength::Short, Effect::None, nullptr, &SimNcb::debugOff},
    };
    for (const Command& command : commands) {
        if (cmd == QLatin1String(command.name))
            return &command;
    }
    return nullptr;
}

bool SimNcb::knowsCommand(const QString& cmd)
{
    return findCommand(cmd) != nullptr;
}

QString SimNcb::address() const
{
    return channelSpec.address();
}

QJsonObject SimNcb::channelEntry() const
{
    return {{"channel", channel}, {"port", QJsonObject{{"name", channelSpec.portName}}}};
}

bool SimNcb::answers() const
{
    return state.answers;
}

QJsonObject SimNcb::connectIndication() const
{
    // The MAC is made from the address so that it is unique as well.
    return {{"ch", channel},
            {"ip", QJsonArray{channelSpec.ip0, channelSpec.ip1}},
            {"mac", QJsonArray{0x56, 0x4d, channelSpec.ip0, channelSpec.ip1}},
            {"rm", channelSpec.remote}};
}

void SimNcb::handle(const QString& cmd, const QString& id, const QJsonObject& request)
{
    debugLog(QStringLiteral("<- ") + compact(request));
    // While a job runs, a second request is refused at once with its own id, and the running job
    // continues.
    if (jobCommand) {
        refuse(Erc::jobRunning, QStringLiteral("NCB %1 is busy with \"%2\"").arg(address(), jobCommand->name), id);
        return;
    }
    // cmd must be one that knowsCommand accepts; the result is used without a null check.
    const Command* command = findCommand(cmd);
    const QJsonValue data = request.value("data");
    // Parameters are checked when the request arrives, so a bad one is refused without waiting out
    // the job.
    if (command->check) {
        const QString problem = (this->*command->check)(data);
        if (!problem.isEmpty()) {
            refuse(Erc::missingParameter, cmd + QStringLiteral(": ") + problem, id);
            return;
        }
    }
    jobCommand = command;
    jobId = id;
    jobData = data;
    const int duration = state.answers ? jobDuration(command->length) : noAnswerMs;
    jobTimer->start(duration);
    // A silent NCB sends no progress; it only waits noAnswerMs.
    if (state.answers && command->length != JobLength::Short) {
        progressSteps = 0;
        // The interval is the job duration divided by five: 800 ms for a long remote job gives a
        // tick every 160 ms.
        progressTimer->start(duration / progressParts);
    }
}

bool SimNcb::cancel(const QString& id)
{
    if (!jobCommand || jobId != id)
        return false;
    // Stopping both timers and clearing jobCommand means finishJob never runs for this id, so
    // nothing is sent.
    jobTimer->stop();
    progressTimer->stop();
    jobCommand = nullptr;
    debugLog(QStringLiteral("job %1 cancelled").arg(id));
    return true;
}

bool SimNcb::burning() const
{
    return std::any_of(state.groups.begin(), state.groups.end(), [](const GroupState& group) { return group.br > 0; });
}

NcbState SimNcb::snapshot()
{
    // The counters are brought to now and their records become the baseline for the next
    // downloadPower.
    burnUntilNow();
    storedPower = powerRecords();
    return state;
}

QJsonArray SimNcb::powerRecords() const
{
    QJsonArray records;
    for (const GroupState& group : state.groups)
        records.append(group.recordText());
    return records;
}

int SimNcb::jobDuration(JobLength length) const
{
    switch (length) {
    case JobLength::Short:
        return channelSpec.remote ? shortJobRemoteMs : shortJobDirectMs;
    case JobLength::Long:
        return channelSpec.remote ? longJobRemoteMs : longJobDirectMs;
    case JobLength::Reboot:
        break;
    }
    // A reboot takes the same time on direct and remote channels.
    return rebootMs;
}

void SimNcb::sendProgress()
{
    ++progressSteps;
    // Trace: ticks 1, 2 and 3 send 20, 40 and 60 %; tick 4 sends 80 % and stops the timer, and
    // jobTimer then ends the job.
    if (progressSteps + 1 >= progressParts)
        progressTimer->stop();
    send({{"progress", progressSteps * 100 / progressParts}, {"id", jobId}, {"ch", channel}});
}

void SimNcb::finishJob()
{
    progressTimer->stop();
    const Command* command = jobCommand;
    // jobCommand is cleared first, so the NCB is free again before any answer is sent.
    jobCommand = nullptr;
    const QString name = QLatin1String(command->name);
    // A silent NCB is reported before any injected failure. In both cases run is not called and
    // the state stays unchanged.
    if (!state.answers) {
        refuse(Erc::notConnected, QStringLiteral("NCB %1 does not answer").arg(address()), jobId);
        return;
    }
    if (state.failures.contains(name)) {
        // state.failures maps a command name to the erc to answer with.
        refuse(state.failures.value(name), QStringLiteral("Injected failure of \"%1\"").arg(name), jobId);
        return;
    }
    const QJsonValue result = (this->*command->run)(jobData);
    // Before the reply: the change is stored before the reply goes out.
    if (command->effect == Effect::Changes)
        emit stateChanged();
    reply(jobId, result);
}

void SimNcb::reply(const QString& id, const QJsonValue& result)
{
    send({{"id", id}, {"ch", channel}, {"result", result}});
}

void SimNcb::refuse(int erc, const QString& text, const QString& id)
{
    send({{"exception", text}, {"erc", erc}, {"ch", channel}, {"id", id}});
}

void SimNcb::send(const QJsonObject& frame)
{
    // Progress frames are kept out of the debug log.
    if (!frame.contains("progress"))
        debugLog(QStringLiteral("-> ") + compact(frame));
    emit message(frame);
}

void SimNcb::debugLog(const QString& text)
{
    // The monitor frame is emitted directly rather than through send, so logging never logs
    // itself.
    if (debug)
        emit message({{"monitor", QStringLiteral("NCB %1 %2").arg(address(), text)}});
}

qint64 SimNcb::clockMs() const
{
    // Each NCB keeps its own clock: the shared simulated clock shifted by the offset that setRTC
    // set.
    return clock.nowMs() + state.clockOffsetMs;
}

void SimNcb::burnUntilNow()
{
    // Each group is passed the simulated milliseconds since the last call, at the brightness that
    // applied during them. For this reason every brightness change calls this first.
    const qint64 now = clock.nowMs();
    for (GroupState& group : state.groups)
        group.burn(now - burntUntilMs);
    burntUntilMs = now;
}

void SimNcb::scheduleNextMinute()
{
    const qint64 now = clockMs();
    // Example: now = 125000 ms gives minute 2, next boundary 180000 and 55000 simulated ms. At
    // speed 60 that is a real delay of 917 ms.
    const qint64 nextMinuteMs = (now / msPerMinute + 1) * msPerMinute;
    minuteTimer->start(clock.realDelayFor(nextMinuteMs - now));
}

void SimNcb::followScenarios()
{
    const qint64 nowMinute = clockMs() / msPerMinute;
    // Outside control source S, or while silent, no switches are made. lastMinute still advances,
    // so those minutes are not replayed later.
    if (state.answers && state.controlSource == QLatin1Char('S')) {
        // Starting after lastMinute means an early wake runs no minute and a late one runs every
        // minute it skipped: lastMinute 100 woken at 103 runs 101, 102 and 103.
        for (qint64 m = qMax(lastMinute + 1, nowMinute - maxCatchUpMinutes); m <= nowMinute; ++m) {
            // fromMSecsSinceEpoch gives local time, so record hours are compared with the NCB
            // clock's local time.
            const QDateTime minute = QDateTime::fromMSecsSinceEpoch(m * msPerMinute);
            for (const SceneryRecord& record : state.schedule.switchesAt(minute))
                switchGroup(record, minute);
        }
    }
    // qMax keeps lastMinute from moving back, so minutes already handled are not switched again.
    lastMinute = qMax(lastMinute, nowMinute);
    scheduleNextMinute();
}

void SimNcb::switchGroup(const SceneryRecord& record, const QDateTime& minute)
{
    burnUntilNow();
    // grNo counts from 1 and the groups from 0.
    state.groups[record.grNo - 1].br = record.br;
    // Before the indication: the switch is stored before it is told.
    emit stateChanged();
    debugLog(QStringLiteral("scenario sets group %1 to %2").arg(record.grNo).arg(record.br));
    const QJsonObject payload{{"addr", QJsonArray{channelSpec.ip0, channelSpec.ip1, record.grNo}},
                              {"br", record.br},
                              {"ntx", state.ntx}};
    // During catch-up this time is the scenario minute, which can lie in the past.
    emit info(QString::fromLatin1(DriverProtocol::Info::indication),
              QJsonObject{{"time", minute.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
                          {"what", DriverProtocol::Info::scenarioSwitch},
                          {"payload", payload}});
}

QString SimNcb::checkMaxBr(const QJsonValue& data) const
{
    return wholeNumberProblem(data, "\"data\"", 20, 100);
}

QString SimNcb::checkControlSource(const QJsonValue& data) const
{
    if (NcbState::isControlSource(data.toString()))
        return {};
    return QStringLiteral("\"data\" must be \"B\", \"S\", \"K\" or \"M\"");
}

QString SimNcb::checkNtx(const QJsonValue& data) const
{
    return wholeNumberProblem(data, "\"data\"", 1, 16);
}

// Every field is range-checked first; the date check then rejects combinations the ranges allow,
// such as 31 April or 29 February 2023 (year 23). Two-digit years mean 2000..2099.
QString SimNcb::checkClock(const QJsonValue& data) const
{
    struct Member
    {
        const char* key;
        int min;
        int max;
    };
    static const Member members[] = {{"day", 1, 31}, {"month", 1, 12}, {"year", 0, 99}, {"dow", 1, 7},
                                     {"hour", 0, 23}, {"min", 0, 59},  {"sec", 0, 59}};
    const QJsonObject object = data.toObject();
    int values[7] = {};
    for (int i = 0; i < 7; ++i) {
        if (!JsonRead::integer(object.value(members[i].key), members[i].min, members[i].max, &values[i]))
            return notWholeNumberText(members[i].key, members[i].min, members[i].max);
    }
    if (!QDate(2000 + values[2], values[1], values[0]).isValid())
        return QStringLiteral("no such date");
    return {};
}

QString SimNcb::checkBrightness(const QJsonValue& data) const
{
    const QJsonArray ip = data.toObject().value("ip").toArray();
    int bytes[4] = {};
    for (int i = 0; i < 4; ++i) {
        // The size test inside the loop fails on the first pass when ip does not hold four
        // elements.
        if (ip.size() != 4 || !JsonRead::integer(ip.at(i), 0, 255, &bytes[i]))
            return QStringLiteral("\"ip\" must hold four whole numbers 0..255");
    }
    // The first two bytes must be this NCB's address and the third must be a group; the fourth is
    // only range-checked.
    if (bytes[0] != channelSpec.ip0 || bytes[1] != channelSpec.ip1)
        return QStringLiteral("%1.%2 is not the address of NCB %3").arg(bytes[0]).arg(bytes[1]).arg(address());
    if (bytes[2] < 1 || bytes[2] > groupsPerUnit)
        return QStringLiteral("the third address byte must be a group number 1..%1").arg(groupsPerUnit);
    return wholeNumberProblem(data.toObject().value("br"), "\"br\"", 0, 255);
}

QString SimNcb::checkPower(const QJsonValue& data) const
{
    const QString groupProblem = wholeNumberProblem(data.toObject().value("grNo"), "\"grNo\"", 1, groupsPerUnit);
    if (!groupProblem.isEmpty())
        return groupProblem;
    return wholeNumberProblem(data.toObject().value("watt"), "\"watt\"", 0, 65535);
}

QString SimNcb::checkScenery(const QJsonValue& data) const
{
    // A throwaway schedule validates the upload without touching state.schedule.
    ScenarioSchedule probe;
    return probe.read(data);
}

QJsonValue SimNcb::getMaxBr(const QJsonValue&)
{
    return state.maxBr;
}

QJsonValue SimNcb::setMaxBr(const QJsonValue& data)
{
    state.maxBr = data.toInt();
    return true;
}

QJsonValue SimNcb::getControlSource(const QJsonValue&)
{
    // The control-source letter is sent between "A" and "C".
    return QStringLiteral("A%1C").arg(state.controlSource);
}

QJsonValue SimNcb::setControlSource(const QJsonValue& data)
{
    // The check has already accepted the string, so its first character is the control source.
    state.controlSource = data.toString().at(0);
    return true;
}

QJsonValue SimNcb::getRelease(const QJsonValue&)
{
    return state.release;
}

QJsonValue SimNcb::getNtx(const QJsonValue&)
{
    return state.ntx;
}

QJsonValue SimNcb::setNtx(const QJsonValue& data)
{
    state.ntx = data.toInt();
    return true;
}

QJsonValue SimNcb::getClock(const QJsonValue&)
{
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(clockMs());
    // year % 100 matches the two-digit year that setRTC takes.
    return QJsonObject{{"dow", now.date().dayOfWeek()}, {"day", now.date().day()},
                       {"month", now.date().month()},   {"year", now.date().year() % 100},
                       {"hour", now.time().hour()},     {"min", now.time().minute()},
                       {"sec", now.time().second()}};
}

QJsonValue SimNcb::setClock(const QJsonValue& data)
{
    // The weekday follows from the date; "dow" is only checked.
    const QJsonObject object = data.toObject();
    const QDateTime target(QDate(2000 + object.value("year").toInt(), object.value("month").toInt(),
                                 object.value("day").toInt()),
                           QTime(object.value("hour").toInt(), object.value("min").toInt(),
                                 object.value("sec").toInt()));
    // The offset makes clockMs() equal the target now and advance from there at the simulated
    // rate.
    state.clockOffsetMs = target.toMSecsSinceEpoch() - clock.nowMs();
    // Switch points skipped or repeated by the jump are not followed.
    lastMinute = clockMs() / msPerMinute;
    scheduleNextMinute();
    return true;
}

QJsonValue SimNcb::setBrightness(const QJsonValue& data)
{
    burnUntilNow();
    const QJsonObject object = data.toObject();
    // The third address byte is the group number, counted from 1.
    state.groups[object.value("ip").toArray().at(2).toInt() - 1].br = object.value("br").toInt();
    return true;
}

QJsonValue SimNcb::setPower(const QJsonValue& data)
{
    const QJsonObject object = data.toObject();
    state.groups[object.value("grNo").toInt() - 1].watt = object.value("watt").toInt();
    return true;
}

QJsonValue SimNcb::downloadPower(const QJsonValue&)
{
    burnUntilNow();
    const QJsonArray records = powerRecords();
    // Counters once told must not go back after a kill: those ahead of the stored ones are
    // stored before the reply.
    if (records != storedPower)
        emit stateChanged();
    return records;
}

QJsonValue SimNcb::clearPower(const QJsonValue&)
{
    // Counters are first brought to now, so the cleared period includes the energy used up to this
    // moment.
    burnUntilNow();
    for (GroupState& group : state.groups)
        group.clearPeriod();
    return true;
}

QJsonValue SimNcb::downloadScenery(const QJsonValue&)
{
    return state.schedule.toJson();
}

QJsonValue SimNcb::uploadScenery(const QJsonValue& data)
{
    // The result is ignored because checkScenery already accepted the same data.
    state.schedule.read(data);
    return true;
}

QJsonValue SimNcb::reboot(const QJsonValue&)
{
    return true;
}

QJsonValue SimNcb::debugOn(const QJsonValue&)
{
    // Trace: the debugOn request was not logged because debug was still off, but its reply is,
    // since send logs after run. debugOff is the reverse.
    debug = true;
    return true;
}

QJsonValue SimNcb::debugOff(const QJsonValue&)
{
    debug = false;
    return true;
}
