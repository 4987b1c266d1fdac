// Runs the simulating driver as a black box over its pipes, each test with its own data folder.
#include "constrainedsave.h"
#include "driverid.h"
#include "testpaths.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

constexpr int timeoutMs = 15000;

QJsonObject object(const char* json)
{
    return QJsonDocument::fromJson(json).object();
}

QJsonValue value(const char* json)
{
    return QJsonDocument::fromJson(QByteArray("[") + json + "]").array().at(0);
}

QByteArray requestFrame(const QJsonObject& request)
{
    return QJsonDocument(request).toJson(QJsonDocument::Compact) + "\x02\x0a";
}

bool isAnswer(const QJsonObject& frame)
{
    return !frame.contains("progress") && !frame.contains("monitor") && !frame.contains("info");
}

// The simulator child with a record of every frame it sent. Protocol faults found while reading
// (a frame that is no JSON, a missing or falling "tm", an answer or progress for no pending
// request, a second answer) are collected in `problems`.
class SimProcess
{
public:
    explicit SimProcess(const QString& dataHome)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_DATA_HOME", dataHome);
        process.setProcessEnvironment(environment);
        QObject::connect(&process, &QProcess::readyReadStandardOutput, [this] { readFrames(); });
    }

    ~SimProcess()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(timeoutMs);
        }
    }

    // Starts the child and waits for the end of its start-up: "init_done" or a fatal exception.
    bool start()
    {
        process.start(TestPaths::simulator(), {});
        return process.waitForStarted(timeoutMs) && QTest::qWaitFor([this] { return startedUp(); }, timeoutMs);
    }

    QString send(QJsonObject request)
    {
        if (!request.contains("id"))
            request.insert("id", QUuid::createUuid().toString());
        const QString id = request.value("id").toString();
        pending.insert(id);
        sent.insert(id);
        process.write(requestFrame(request));
        return id;
    }

    void writeRaw(const QByteArray& bytes, const QString& expectedId = {})
    {
        if (!expectedId.isEmpty()) {
            pending.insert(expectedId);
            sent.insert(expectedId);
        }
        process.write(bytes);
    }

    QJsonObject answerTo(const QString& id)
    {
        QJsonObject answer;
        if (!QTest::qWaitFor([&] { return !(answer = findAnswer(id)).isEmpty(); }, timeoutMs))
            problems << "no answer to " + id;
        return answer;
    }

    QJsonObject call(const QString& cmd, int ch, const QJsonValue& data = QJsonValue::Undefined)
    {
        QJsonObject request{{"cmd", cmd}, {"ch", ch}};
        if (!data.isUndefined())
            request.insert("data", data);
        return answerTo(send(request));
    }

    QJsonValue result(const QString& cmd, int ch, const QJsonValue& data = QJsonValue::Undefined)
    {
        return call(cmd, ch, data).value("result");
    }

    QJsonObject findAnswer(const QString& id) const
    {
        for (const QJsonObject& frame : frames) {
            if (isAnswer(frame) && frame.value("id").toString() == id)
                return frame;
        }
        return {};
    }

    int indexOfAnswer(const QString& id) const
    {
        for (int i = 0; i < frames.size(); ++i) {
            if (isAnswer(frames.at(i)) && frames.at(i).value("id").toString() == id)
                return i;
        }
        return -1;
    }

    QVector<QJsonObject> infos(const QString& event = {}) const
    {
        QVector<QJsonObject> found;
        for (const QJsonObject& frame : frames) {
            const QJsonObject info = frame.value("info").toObject();
            if (frame.contains("info") && (event.isEmpty() || info.value("event").toString() == event))
                found.append(info);
        }
        return found;
    }

    // The texts of the exceptions about no request, which name an id of the simulator's own.
    QStringList problemReports() const
    {
        QStringList texts;
        for (const QJsonObject& frame : frames) {
            if (isProblemReport(frame))
                texts << frame.value("exception").toString();
        }
        return texts;
    }

    int countFrames(const char* key) const
    {
        return int(std::count_if(frames.begin(), frames.end(), [key](const QJsonObject& f) { return f.contains(key); }));
    }

    // Sends "quit" and tells whether the child then ended normally with exit code 0.
    bool quit()
    {
        process.write(requestFrame({{"cmd", "quit"}}));
        return endedCleanly();
    }

    bool endedCleanly()
    {
        return QTest::qWaitFor([this] { return process.state() == QProcess::NotRunning; }, timeoutMs)
               && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    QProcess process;
    QVector<QJsonObject> frames;
    QStringList problems;

private:
    bool startedUp() const
    {
        for (const QJsonObject& frame : frames) {
            if (frame.value("info").toObject().value("event").toString() == "init_done")
                return true;
            if (frame.contains("exception") && frame.value("ch").toInt() < 0)
                return true;
        }
        return false;
    }

    void readFrames()
    {
        buffer.append(process.readAllStandardOutput());
        for (int end = buffer.indexOf('\0'); end >= 0; end = buffer.indexOf('\0')) {
            const QByteArray text = buffer.left(end);
            buffer.remove(0, end + 1);
            check(text);
        }
    }

    void check(const QByteArray& text)
    {
        const QJsonDocument document = QJsonDocument::fromJson(text);
        if (!document.isObject()) {
            problems << "not a JSON object: " + QString::fromUtf8(text);
            return;
        }
        const QJsonObject frame = document.object();
        const qint64 tm = qint64(frame.value("tm").toDouble(-1));
        if (!frame.value("tm").isDouble() || tm < lastTm)
            problems << "bad tm: " + QString::fromUtf8(text);
        lastTm = tm;
        const QString id = frame.value("id").toString();
        if (isProblemReport(frame)) {
            if (frame.value("erc").toInt() != 4096 || frame.contains("ch"))
                problems << "problem report that is no plain system error: " + QString::fromUtf8(text);
            frames.append(frame);
            return;
        }
        if ((isAnswer(frame) || frame.contains("progress")) && frame.contains("id") && !pending.contains(id))
            problems << "frame for no pending request: " + QString::fromUtf8(text);
        if (isAnswer(frame) && !frame.contains("exception") && !frame.contains("result"))
            problems << "reply without result: " + QString::fromUtf8(text);
        if (isAnswer(frame))
            pending.remove(id);
        frames.append(frame);
    }

    bool isProblemReport(const QJsonObject& frame) const
    {
        const QString id = frame.value("id").toString();
        return frame.contains("exception") && !QUuid(id).isNull() && QUuid(id) != Driver_ID && !sent.contains(id);
    }

    QByteArray buffer;
    QSet<QString> pending;
    QSet<QString> sent;
    qint64 lastTm = 0;
};

// Each test gets a data folder of its own, with the driver folder already made.
class DataHome
{
public:
    DataHome() { QDir(dir.path()).mkpath("veltoncb"); }

    QString path() const { return dir.path(); }

    void writeNetwork(const QByteArray& content) const { write("config.net", content); }
    void writeState(const QJsonObject& state) const { write("veltomoc-state.json", QJsonDocument(state).toJson()); }

private:
    void write(const QString& name, const QByteArray& content) const
    {
        QFile file(dir.path() + "/veltoncb/" + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QTemporaryDir dir;
};

#ifdef Q_OS_UNIX
// Starts the simulator over home with its output into a FIFO that nobody reads yet. Returns the
// FIFO's read end, opened without blocking, or -1.
int startWithUnreadOutput(const DataHome& home, QProcess& process)
{
    const QByteArray fifo = QFile::encodeName(home.path() + "/output");
    if (mkfifo(fifo.constData(), 0600) != 0)
        return -1;
    const int fd = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return -1;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_DATA_HOME", home.path());
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QFile::decodeName(fifo));
    process.start(TestPaths::simulator(), {});
    if (!process.waitForStarted(timeoutMs)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads what the FIFO holds now, without waiting, and returns the frames completed so far; an
// unfinished frame stays in pending.
QVector<QJsonObject> framesReadFrom(int fd, QByteArray& pending)
{
    char chunk[65536];
    for (ssize_t count; (count = ::read(fd, chunk, sizeof chunk)) > 0;)
        pending.append(chunk, int(count));
    QVector<QJsonObject> frames;
    for (int end = pending.indexOf('\0'); end >= 0; end = pending.indexOf('\0')) {
        frames.append(QJsonDocument::fromJson(pending.left(end)).object());
        pending.remove(0, end + 1);
    }
    return frames;
}
#endif

QJsonObject clockData(const QDateTime& time)
{
    return {{"day", time.date().day()},   {"month", time.date().month()}, {"year", time.date().year() % 100},
            {"dow", time.date().dayOfWeek()}, {"hour", time.time().hour()},  {"min", time.time().minute()},
            {"sec", time.time().second()}};
}

QDateTime clockTime(const QJsonValue& result)
{
    const QJsonObject r = result.toObject();
    return QDateTime(QDate(2000 + r.value("year").toInt(), r.value("month").toInt(), r.value("day").toInt()),
                     QTime(r.value("hour").toInt(), r.value("min").toInt(), r.value("sec").toInt()));
}

// The network file that the editor writes for the built-in site.
const QByteArray builtInSiteFile = R"({
    "net": [
        {
            "name": "auto",
            "type": "direct"
        },
        {
            "delay": 5000,
            "master_id": 2,
            "name": "COM2",
            "ncbs": [
                {
                    "submaster_id": 1
                },
                {
                    "submaster_id": 2
                },
                {
                    "submaster_id": 3
                }
            ],
            "retries": 5,
            "type": "lrr"
        }
    ]
}
)";

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QStringList builtInSiteAnnounced{"auto 1.1", "COM2 2.1", "COM2 2.2", "COM2 2.3"};

// "port ip0.ip1" of each NCB announced.
QStringList announcedNcbs(const SimProcess& sim)
{
    QStringList ports;
    for (const QJsonValue& channel : sim.infos("channels").value(0).value("data").toArray())
        ports << channel.toObject().value("port").toObject().value("name").toString();
    QStringList announced;
    for (const QJsonObject& indication : sim.infos("connect_indication")) {
        const QJsonObject data = indication.value("data").toObject();
        const QJsonArray ip = data.value("ip").toArray();
        const QString port = ports.value(data.value("ch").toInt());
        announced << QString("%1 %2.%3").arg(port).arg(ip.at(0).toInt()).arg(ip.at(1).toInt());
    }
    return announced;
}

const QString tooLarge = "the file would be larger than allowed";
const QString noSpace = "no space left on the disk";

struct PowerRecord
{
    quint64 totalFull = 0;
    quint64 totalDimmed = 0;
    quint64 periodFull = 0;
    quint64 periodDimmed = 0;
    int watt = -1;
    int br = -1;
};

PowerRecord powerRecord(const QJsonValue& text)
{
    const QStringList fields = text.toString().split(';');
    if (fields.size() != 6)
        return {};
    return {fields[0].toULongLong(nullptr, 16), fields[1].toULongLong(nullptr, 16), fields[2].toULongLong(nullptr, 16),
            fields[3].toULongLong(nullptr, 16), fields[4].toInt(nullptr, 16),       fields[5].toInt(nullptr, 16)};
}

const QJsonArray twoRecords = QJsonDocument::fromJson(R"([
    {"hour": 18, "minute": 30, "days": 31, "dom": 0, "month": 0, "grNo": 2, "br": 200},
    {"hour": 1, "minute": 5, "days": 64, "dom": 24, "month": 12, "grNo": 16, "br": 0}])").array();

} // namespace

class TestSimulator : public QObject
{
    Q_OBJECT

private slots:
    void startUpEvents();
    void networkFile_data();
    void networkFile();
    void builtInSiteIsWrittenForTheEditor_data();
    void builtInSiteIsWrittenForTheEditor();
    void builtInSiteThatCannotBeWrittenLeavesNoFile_data();
    void builtInSiteThatCannotBeWrittenLeavesNoFile();
    void unreadableNetworkFile_data();
    void unreadableNetworkFile();
    void commandAnswers_data();
    void commandAnswers();
    void powerRecordsAndClock();
    void gettersAnswerWhatSettersStored_data();
    void gettersAnswerWhatSettersStored();
    void powerRecordsFollowSetters();
    void badRequests_data();
    void badRequests();
    void busyChannel();
    void cancelDropsJob();
    void silentAndFailingNcbs();
    void debugMonitor();
    void countersGrowWithBrightness();
    void scenarioSwitches_data();
    void scenarioSwitches();
    void stateKeptAcrossProcesses();
    void endOfSession_data();
    void endOfSession();
    void keepsReadingWhileOutputIsFull();
    void startStateIsSavedOnceTheAnnouncementIsRead();
    void unreadableStateFileIsKept_data();
    void unreadableStateFileIsKept();
    void stateThatDoesNotFitKeepsPreviousFile_data();
    void stateThatDoesNotFitKeepsPreviousFile();
    void extremeStateValuesReadAsDefaults();
    void scenarioMemoryIsBounded();
    void fullScenarioMemoryAtFastClockStillQuits();
    void requestWithoutEndIsDropped();
};

void TestSimulator::startUpEvents()
{
    DataHome home;
    SimProcess sim(home.path());
    QVERIFY(sim.start());
    QStringList events;
    for (const QJsonObject& frame : qAsConst(sim.frames)) {
        if (frame.contains("info")) {
            QCOMPARE(frame.value("id").toString(), Driver_ID.toString());
            events << frame.value("info").toObject().value("event").toString();
        }
    }
    QCOMPARE(events, QStringList({"greeter", "channels", "connect_indication", "connect_indication",
                                  "connect_indication", "connect_indication", "init_done"}));
    const QJsonObject greeter = sim.infos("greeter").first().value("data").toObject();
    QCOMPARE(greeter.value("name").toString(), QString("VeltoMOC"));
    QVERIFY(!greeter.value("version").toString().isEmpty());
    QCOMPARE(sim.infos("channels").first().value("data").toArray(),
             QJsonDocument::fromJson(R"([{"channel": 0, "port": {"name": "auto"}}, {"channel": 1, "port": {"name": "COM2"}},
                                         {"channel": 2, "port": {"name": "COM2"}}, {"channel": 3, "port": {"name": "COM2"}}])")
                 .array());
    const char* expected[] = {R"({"ch": 0, "ip": [1, 1], "rm": false})", R"({"ch": 1, "ip": [2, 1], "rm": true})",
                              R"({"ch": 2, "ip": [2, 2], "rm": true})", R"({"ch": 3, "ip": [2, 3], "rm": true})"};
    const QVector<QJsonObject> indications = sim.infos("connect_indication");
    for (int i = 0; i < 4; ++i) {
        QJsonObject data = indications.at(i).value("data").toObject();
        QCOMPARE(data.take("mac").toArray().size(), 4);
        QCOMPARE(data, object(expected[i]));
    }
    QVERIFY(sim.quit());
    QVERIFY2(sim.problems.isEmpty(), qPrintable(sim.problems.join('\n')));
}

void TestSimulator::networkFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("channels"); // "port address remote|direct"

    QTest::newRow("lrr, direct and ignored ports")
        << QByteArray(R"({"net": [
               {"name": "COM3", "type": "lrr", "master_id": 7, "retries": 5, "delay": 5000,
                "ncbs": [{"submaster_id": 1}, {"submaster_id": 2, "retries": 3, "delay": 200}]},
               {"name": "COM4", "type": "direct"},
               {"name": "COM5", "type": "ignored", "master_id": 0, "ncbs": [{"submaster_id": 9}]},
               {"name": "COM6", "type": "direct"},
               {"name": "COM7", "type": "lrr", "master_id": 1, "ncbs": [{"submaster_id": 5}]}]})")
        << QStringList({"COM3 7.1 remote", "COM3 7.2 remote", "COM4 2.1 direct", "COM6 3.1 direct", "COM7 1.5 remote"});
    QTest::newRow("single direct port") << QByteArray(R"({"net": [{"name": "auto", "type": "direct"}]})")
                                        << QStringList({"auto 1.1 direct"});
    QTest::newRow("lrr port without devices") << QByteArray(R"({"net": [{"name": "COM3", "type": "lrr", "master_id": 4, "ncbs": []}]})")
                                              << QStringList();
    QTest::newRow("empty network") << QByteArray(R"({"net": []})") << QStringList();
}

void TestSimulator::networkFile()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, channels);
    DataHome home;
    home.writeNetwork(file);
    SimProcess sim(home.path());
    QVERIFY(sim.start());

    const QJsonArray listed = sim.infos("channels").value(0).value("data").toArray();
    const QVector<QJsonObject> indications = sim.infos("connect_indication");
    QCOMPARE(listed.size(), channels.size());
    QCOMPARE(indications.size(), channels.size());
    for (int i = 0; i < channels.size(); ++i) {
        const QJsonObject entry = listed.at(i).toObject();
        const QJsonObject data = indications.at(i).value("data").toObject();
        const QJsonArray ip = data.value("ip").toArray();
        QCOMPARE(entry.value("channel").toInt(), i);
        QCOMPARE(data.value("ch").toInt(), i);
        QCOMPARE(QString("%1 %2.%3 %4")
                     .arg(entry.value("port").toObject().value("name").toString())
                     .arg(ip.at(0).toInt())
                     .arg(ip.at(1).toInt())
                     .arg(data.value("rm").toBool() ? "remote" : "direct"),
                 channels.at(i));
    }
    QCOMPARE(sim.infos("init_done").size(), 1);
    QVERIFY(sim.quit());
    QVERIFY2(sim.problems.isEmpty(), qPrintable(sim.problems.join('\n')));
    // A network of the operator's is never replaced.
    QCOMPARE(bytesOf(home.path() + "/veltoncb/config.net"), file);
}

void TestSimulator::builtInSiteIsWrittenForTheEditor_data()
{
    QTest::addColumn<bool>("writable");

    QTest::newRow("writable driver folder") << true;
    // A file where the driver folder belongs: nothing can be written there, not even as root.
    QTest::newRow("driver folder cannot be made") << false;
}

// The second run reads what the first wrote, or, without it, simulates the same site again.
void TestSimulator::builtInSiteIsWrittenForTheEditor()
{
    QFETCH(bool, writable);
    QTemporaryDir home;
    const QString networkPath = home.filePath("veltoncb/config.net");
    if (!writable)
        QVERIFY(QFile(home.filePath("veltoncb")).open(QIODevice::WriteOnly));

    for (int run = 0; run < 2; ++run) {
        SimProcess sim(home.path());
        QVERIFY(sim.start());
        QCOMPARE(announcedNcbs(sim), builtInSiteAnnounced);
        QCOMPARE(bytesOf(networkPath), writable ? builtInSiteFile : QByteArray());
        const QString told =
            QString("VeltoMOC: Unable to write network file \"%1\": a part of its path is not a folder; "
                    "simulating the built-in site")
                .arg(networkPath);
        QCOMPARE(sim.problemReports().contains(told), !writable);
        QVERIFY(sim.quit());
    }
}

void TestSimulator::builtInSiteThatCannotBeWrittenLeavesNoFile_data()
{
    QTest::addColumn<ConstrainedSave::Constraint>("constraint");
    QTest::addColumn<qint64>("room");
    QTest::addColumn<QString>("reason"); // empty: written

    QTest::newRow("past a file-size limit") << ConstrainedSave::FileSizeLimit << qint64(100) << tooLarge;
    QTest::newRow("on a full file system") << ConstrainedSave::FullFileSystem << qint64(0) << noSpace;
    QTest::newRow("in a locked folder") << ConstrainedSave::LockedFolder << qint64(0) << "permission denied";
    QTest::newRow("in a sticky folder") << ConstrainedSave::StickyFolder << qint64(0) << QString();
}

// A network file cut short would stop every later start; the main program is told instead.
void TestSimulator::builtInSiteThatCannotBeWrittenLeavesNoFile()
{
    CONSTRAINED_SAVE_CHILD(constrained);
    QFETCH(qint64, room);
    QFETCH(QString, reason);
    QVERIFY(QDir(constrained.folder()).mkpath("veltoncb"));
    const QString path = constrained.folder() + "/veltoncb/config.net";
    QVERIFY(constrained.constrain(room));

    SimProcess sim(constrained.folder());
    QVERIFY(sim.start());
    QCOMPARE(announcedNcbs(sim), builtInSiteAnnounced);
    QVERIFY(sim.quit());
    QVERIFY2(sim.problems.isEmpty(), qPrintable(sim.problems.join('\n')));
    QCOMPARE(bytesOf(path), reason.isEmpty() ? builtInSiteFile : QByteArray());
    QCOMPARE(QDir(constrained.folder() + "/veltoncb").entryList(QDir::Files | QDir::Hidden).filter("config.net"),
             reason.isEmpty() ? QStringList{"config.net"} : QStringList());
    const QString told =
        QString("VeltoMOC: Unable to write network file \"%1\": %2; simulating the built-in site").arg(path, reason);
    QCOMPARE(sim.problemReports().contains(told), !reason.isEmpty());
}

void TestSimulator::unreadableNetworkFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("not JSON") << QByteArray("COM3 lrr");
    QTest::newRow("port type in other case") << QByteArray(R"({"net": [{"name": "COM3", "type": "LRR"}]})");
    QTest::newRow("submaster id 0") << QByteArray(R"({"net": [{"name": "COM3", "type": "lrr", "ncbs": [{}]}]})");
    QTest::newRow("port not an object") << QByteArray(R"({"net": [7]})");
    QTest::newRow("net not a list") << QByteArray(R"({"net": {"name": "COM3", "type": "direct"}})");
    QTest::newRow("master id 0")
        << QByteArray(R"({"net": [{"name": "COM3", "type": "lrr", "master_id": 0, "ncbs": [{"submaster_id": 1}]}]})");
}

void TestSimulator::unreadableNetworkFile()
{
    QFETCH(QByteArray, file);
    DataHome home;
    home.writeNetwork(file);
    SimProcess sim(home.path());
    QVERIFY(sim.start());
    QCOMPARE(sim.countFrames("exception"), 1);
    QVERIFY(sim.frames.last().value("ch").toInt() < 0); // fatal: the connection cannot go on
    QVERIFY(sim.infos("channels").isEmpty());
    QVERIFY(sim.infos("init_done").isEmpty());
    QVERIFY(sim.quit());
}

void TestSimulator::commandAnswers_data()
{
    QTest::addColumn<QString>("cmd");
    QTest::addColumn<QJsonValue>("data");
    QTest::addColumn<QJsonValue>("expected");
    QTest::addColumn<bool>("progress");

    const QJsonValue none(QJsonValue::Undefined);
    const QJsonValue done(true);
    QTest::newRow("getMaxBr") << "getMaxBr" << none << QJsonValue(100) << false;
    QTest::newRow("setMaxBr") << "setMaxBr" << QJsonValue(55) << done << false;
    QTest::newRow("getCS") << "getCS" << none << QJsonValue("ASC") << false;
    QTest::newRow("setCS") << "setCS" << QJsonValue("K") << done << false;
    QTest::newRow("getRelease") << "getRelease" << none << QJsonValue("VeltoMOC 1.0") << false;
    QTest::newRow("getNTX") << "getNTX" << none << QJsonValue(4) << false;
    QTest::newRow("setNTX") << "setNTX" << QJsonValue(1) << done << false;
    QTest::newRow("setRTC") << "setRTC" << value(R"({"day": 14, "month": 12, "year": 26, "dow": 1, "hour": 17, "min": 5, "sec": 9})")
                            << done << false;
    QTest::newRow("setBR") << "setBR" << value(R"({"ip": [1, 1, 16, 255], "br": 89})") << done << false;
    QTest::newRow("setPC") << "setPC" << value(R"({"grNo": 16, "watt": 65535})") << done << false;
    QTest::newRow("PCclear") << "PCclear" << none << done << false;
    QTest::newRow("SceneryDownload") << "SceneryDownload" << none << QJsonValue(QJsonArray()) << true;
    QTest::newRow("SceneryUpload") << "SceneryUpload" << QJsonValue(twoRecords) << done << true;
    QTest::newRow("SceneryUpload, nothing") << "SceneryUpload" << QJsonValue(QJsonArray()) << done << true;
    QTest::newRow("reboot") << "reboot" << none << done << true;
    QTest::newRow("debugOn") << "debugOn" << none << done << false;
    QTest::newRow("debugOff") << "debugOff" << none << done << false;
}

void TestSimulator::commandAnswers()
{
    QFETCH(QString, cmd);
    QFETCH(QJsonValue, data);
    QFETCH(QJsonValue, expected);
    QFETCH(bool, progress);
    DataHome home;
    SimProcess sim(home.path());
    QVERIFY(sim.start());
    const int framesBefore = sim.frames.size();

    const QJsonObject answer = sim.call(cmd, 0, data);
    QCOMPARE(answer.value("result"), expected);
    QCOMPARE(answer.value("ch").toInt(), 0);
    QVector<int> percents;
    for (int i = framesBefore; i < sim.frames.size(); ++i) {
        if (sim.frames.at(i).contains("progress")) {
            QVERIFY(i < sim.indexOfAnswer(answer.value("id").toString()));
            percents << sim.frames.at(i).value("progress").toInt();
        }
    }
    QCOMPARE(!percents.isEmpty(), progress);
    QVERIFY(std::is_sorted(percents.begin(), percents.end()));
    QVERIFY(percents.isEmpty() || (percents.first() > 0 && percents.last() < 100));
    QVERIFY(sim.quit());
    QVERIFY2(sim.problems.isEmpty(), qPrintable(sim.problems.join('\n')));
}

void TestSimulator::powerRecordsAndClock()
{
    DataHome home;
    SimProcess sim(home.path());
    QVERIFY(sim.start());

    const QJsonArray records = sim.result("PCdownload", 1).toArray();
    QCOMPARE(records.size(), 16);
    const QRegularExpression pattern("^([0-9a-f]{12};){4}[0-9a-f]{4};[0-9a-f]{2}$");
    for (const QJsonValue& record : records) {
        QCOMPARE(record.toString().size(), 59);
        QVERIFY2(pattern.match(record.toString()).hasMatch(), qPrintable(record.toString()));
    }

    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const QJsonObject clock = sim.result("getRTC", 1).toObject();
    const QDateTime ncbTime = clockTime(clock);
    QVERIFY2(ncbTime >= before.addMSecs(-before.time().msec()) && ncbTime <= QDateTime::currentDateTime(),
             qPrintable(ncbTime.toString()));
    QCOMPARE(clock.value("dow").toInt(), ncbTime.date().dayOfWeek());
    QVERIFY(sim.quit());
}

void TestSimulator::gettersAnswerWhatSettersStored_data()
{
    QTest::addColumn<QString>("setter");
    QTest::addColumn<QJsonValue>("data");
    QTest::addColumn<QString>("getter");
    QTest::addColumn<QJsonValue>("expected");

    QTest::newRow("maximum brightness") << "setMaxBr" << QJsonValue(60) << "getMaxBr" << QJsonValue(60);
    QTest::newRow("lowest maximum brightness") << "setMaxBr" << QJsonValue(20) << "getMaxBr" << QJsonValue(20);
    QTest::newRow("automatic") << "setCS" << QJsonValue("B") << "getCS" << QJsonValue("ABC");
    QTest::newRow("scenario") << "setCS" << QJsonValue("S") << "getCS" << QJsonValue("ASC");
    QTest::newRow("remote control") << "setCS" << QJsonValue("K") << "getCS" << QJsonValue("AKC");
    QTest::newRow("movement detection") << "setCS" << QJsonValue("M") << "getCS" << QJsonValue("AMC");
    QTest::newRow("one transmit attempt") << "setNTX" << QJsonValue(1) << "getNTX" << QJsonValue(1);
    QTest::newRow("scenery") << "SceneryUpload" << QJsonValue(twoRecords) << "SceneryDownload" << QJsonValue(twoRecords);
}

void TestSimulator::gettersAnswerWhatSettersStored()
{
    QFETCH(QString, setter);
    QFETCH(QJsonValue, data);
    QFETCH(QString, getter);
    QFETCH(QJsonValue, expected);
    DataHome home;
    SimProcess sim(home.path());
    QVERIFY(sim.start());
    const QJsonValue otherNcbBefore = sim.result(getter, 3);
    QCOMPARE(sim.result(setter, 2, data), QJsonValue(true));
    QCOMPARE(sim.result(getter, 2), expected);
    QCOMPARE(sim.result(getter, 3), otherNcbBefore);
    QVERIFY(sim.quit());
}

void TestSimulator::powerRecordsFollowSetters()
{
    DataHome home;
    QJsonObject group = object(R"({"watt": 100, "br": 0, "totalFull": 1000, "totalDimmed": 600, "periodFull": 500, "periodDimmed": 300})");
    home.writeState({{"ncbs", QJsonObject{{"1.1", QJsonObject{{"groups", QJsonArray{group, group, group}}}}}}});
    SimProcess sim(home.path());
    QVERIFY(sim.start());

    QCOMPARE(sim.result("setPC", 0, value(R"({"grNo": 3, "watt": 250})")), QJsonValue(true));
    QCOMPARE(sim.result("PCclear", 0), QJsonValue(true));
    QCOMPARE(sim.result("setBR", 0, value(R"({"ip": [1, 1, 2, 255], "br": 128})")), QJsonValue(true));
    const QJsonArray records = sim.result("PCdownload", 0).toArray();
    QCOMPARE(records.size(), 16);
    // The period counters are cleared, the totals stay; group 2 now burns, so it may have counted.
    QCOMPARE(records.at(0).toString(), QString("0000000003e8;000000000258;000000000000;000000000000;0064;00"));
    QCOMPARE(records.at(2).toString(), QString("0000000003e8;000000000258;000000000000;000000000000;00fa;00"));
    QVERIFY(records.at(1).toString().endsWith(";0064;80"));
    QCOMPARE(records.at(3).toString(), QString("000000000000;000000000000;000000000000;000000000000;0064;00"));
    QCOMPARE(sim.result("PCdownload", 1).toArray().at(2).toString().mid(52), QString("0064;00")); // another NCB
    QVERIFY(sim.quit());
}

void TestSimulator::badRequests_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<int>("erc");

    QTest::newRow("not JSON") << QByteArray("hello") << 4101;
    QTest::newRow("JSON array") << QByteArray("[1,2]") << 4101;
    QTest::newRow("no cmd") << QByteArray(R"({"id":"{x}","ch":0})") << 4101;
    QTest::newRow("unknown cmd") << QByteArray(R"({"cmd":"getFoo","id":"{x}","ch":0})") << 4101;
    QTest::newRow("cmd not a string") << QByteArray(R"({"cmd":5,"id":"{x}","ch":0})") << 4101;
    QTest::newRow("cmd in other case") << QByteArray(R"({"cmd":"getmaxbr","id":"{x}","ch":0})") << 4101;
    QTest::newRow("no ch") << QByteArray(R"({"cmd":"getMaxBr","id":"{x}"})") << 4097;
    QTest::newRow("ch past the last") << QByteArray(R"({"cmd":"getMaxBr","id":"{x}","ch":4})") << 4097;
    QTest::newRow("negative ch") << QByteArray(R"({"cmd":"getMaxBr","id":"{x}","ch":-1})") << 4097;
    QTest::newRow("ch as text") << QByteArray(R"({"cmd":"getMaxBr","id":"{x}","ch":"0"})") << 4097;
    QTest::newRow("fractional ch") << QByteArray(R"({"cmd":"getMaxBr","id":"{x}","ch":0.5})") << 4097;
    QTest::newRow("no id") << QByteArray(R"({"cmd":"getMaxBr","ch":0})") << 4100;
    QTest::newRow("setMaxBr without data") << QByteArray(R"({"cmd":"setMaxBr","id":"{x}","ch":0})") << 4100;
    QTest::newRow("setMaxBr 10") << QByteArray(R"({"cmd":"setMaxBr","id":"{x}","ch":0,"data":10})") << 4100;
    QTest::newRow("setMaxBr 50.5") << QByteArray(R"({"cmd":"setMaxBr","id":"{x}","ch":0,"data":50.5})") << 4100;
    QTest::newRow("setCS X") << QByteArray(R"({"cmd":"setCS","id":"{x}","ch":0,"data":"X"})") << 4100;
    QTest::newRow("setCS lower case") << QByteArray(R"({"cmd":"setCS","id":"{x}","ch":0,"data":"k"})") << 4100;
    QTest::newRow("setNTX 0") << QByteArray(R"({"cmd":"setNTX","id":"{x}","ch":0,"data":0})") << 4100;
    QTest::newRow("setBR short address") << QByteArray(R"({"cmd":"setBR","id":"{x}","ch":0,"data":{"ip":[1,1,2],"br":9}})") << 4100;
    QTest::newRow("setBR group 17") << QByteArray(R"({"cmd":"setBR","id":"{x}","ch":0,"data":{"ip":[1,1,17,255],"br":9}})") << 4100;
    QTest::newRow("setBR other NCB") << QByteArray(R"({"cmd":"setBR","id":"{x}","ch":0,"data":{"ip":[2,1,1,255],"br":9}})") << 4100;
    QTest::newRow("setBR br 256") << QByteArray(R"({"cmd":"setBR","id":"{x}","ch":0,"data":{"ip":[1,1,1,255],"br":256}})") << 4100;
    QTest::newRow("setPC watt 70000") << QByteArray(R"({"cmd":"setPC","id":"{x}","ch":0,"data":{"grNo":1,"watt":70000}})") << 4100;
    QTest::newRow("setPC group 0") << QByteArray(R"({"cmd":"setPC","id":"{x}","ch":0,"data":{"grNo":0,"watt":7}})") << 4100;
    QTest::newRow("setRTC month 13")
        << QByteArray(R"({"cmd":"setRTC","id":"{x}","ch":0,"data":{"day":1,"month":13,"year":24,"dow":1,"hour":0,"min":0,"sec":0}})") << 4100;
    QTest::newRow("setRTC 30 February")
        << QByteArray(R"({"cmd":"setRTC","id":"{x}","ch":0,"data":{"day":30,"month":2,"year":24,"dow":1,"hour":0,"min":0,"sec":0}})") << 4100;
    QTest::newRow("setRTC without sec")
        << QByteArray(R"({"cmd":"setRTC","id":"{x}","ch":0,"data":{"day":1,"month":3,"year":24,"dow":5,"hour":0,"min":0}})") << 4100;
    QTest::newRow("SceneryUpload object") << QByteArray(R"({"cmd":"SceneryUpload","id":"{x}","ch":0,"data":{}})") << 4100;
    QTest::newRow("SceneryUpload group 17")
        << QByteArray(R"({"cmd":"SceneryUpload","id":"{x}","ch":0,"data":[{"hour":1,"minute":0,"days":1,"dom":0,"month":0,"grNo":17,"br":0}]})") << 4100;
    QTest::newRow("SceneryUpload hour 24")
        << QByteArray(R"({"cmd":"SceneryUpload","id":"{x}","ch":0,"data":[{"hour":24,"minute":0,"days":1,"dom":0,"month":0,"grNo":1,"br":0}]})") << 4100;
    QTest::newRow("SceneryUpload record without br")
        << QByteArray(R"({"cmd":"SceneryUpload","id":"{x}","ch":0,"data":[{"hour":1,"minute":0,"days":1,"dom":0,"month":0,"grNo":1}]})") << 4100;
}

void TestSimulator::badRequests()
{
    QFETCH(QByteArray, frame);
    QFETCH(int, erc);
    DataHome home;
    SimProcess sim(home.path());
    QVERIFY(sim.start());
    const bool hasId = frame.contains(R"("id":"{x}")");
    const int framesBefore = sim.frames.size();

    sim.writeRaw(frame + "\x02\x0a", hasId ? "{x}" : QString());
    QVERIFY(QTest::qWaitFor([&] { return sim.countFrames("exception") == 1; }, timeoutMs));
    const QJsonObject exception = sim.frames.at(framesBefore);
    QCOMPARE(exception.value("erc").toInt(), erc);
    QVERIFY(!exception.value("exception").toString().isEmpty());
    QCOMPARE(exception.value("id").toString(), hasId ? QString("{x}") : QString());
    QVERIFY(exception.value("ch").toInt(0) >= 0); // never fatal

    // Still serving, and nothing was stored.
    QCOMPARE(sim.result("getMaxBr", 0), QJsonValue(100));
    QCOMPARE(sim.result("SceneryDownload", 0), QJsonValue(QJsonArray()));
    QVERIFY(sim.quit());
    QVERIFY2(sim.problems.isEmpty(), qPrintable(sim.problems.join('\n')));
}

void TestSimulator::busyChannel()
{
    DataHome home;
    SimProcess sim(home.path());
    QVERIFY(sim.start());
    const QJsonObject reboot{{"cmd", "reboot"}, {"ch", 0}, {"id", "{a}"}};
    const QJsonObject sameChannel{{"cmd", "getMaxBr"}, {"ch", 0}, {"id", "{b}"}};
    const QJsonObject otherChannel{{"cmd", "getMaxBr"}, {"ch", 1}, {"id", "{c}"}};
    sim.writeRaw(requestFrame(reboot) + requestFrame(sameChannel) + requestFrame(otherChannel), "{a}");
    sim.writeRaw({}, "{b}");
    sim.writeRaw({}, "{c}");

    QCOMPARE(sim.answerTo("{a}").value("result"), QJsonValue(true));
    QCOMPARE(sim.findAnswer("{b}").value("erc").toInt(), 4107);
    QCOMPARE(sim.findAnswer("{b}").value("ch").toInt(), 0);
    QCOMPARE(sim.findAnswer("{c}").value("result"), QJsonValue(100));
    QVERIFY(sim.indexOfAnswer("{b}") < sim.indexOfAnswer("{a}"));
    QVERIFY(sim.indexOfAnswer("{c}") < sim.indexOfAnswer("{a}"));
    QCOMPARE(sim.result("getMaxBr", 0), QJsonValue(100));
    QVERIFY(sim.quit());
    QVERIFY2(sim.problems.isEmpty(), qPrintable(sim.problems.join('\n')));
}

void TestSimulator::cancelDropsJob()
{
    DataHome home;
    SimProcess sim(home.path());
    QVERIFY(sim.start());
    // The dialog cancels with the channel of whatever NCB is current then, here another one.
    const QJsonObject first{{"cmd", "reboot"}, {"ch", 0}, {"id", "{a}"}};
    const QJsonObject cancel{{"cmd", "cancel"}, {"ch", 2}, {"id", "{a}"}};
    const QJsonObject cancelUnknown{{"cmd", "cancel"}, {"ch", 0}, {"id", "{nothing}"}};
    const QJsonObject second{{"cmd", "reboot"}, {"ch", 0}, {"id", "{c}"}};
    sim.writeRaw(requestFrame(first) + requestFrame(cancel) + requestFrame(cancelUnknown) + requestFrame(second), "{c}");

    QCOMPARE(sim.answerTo("{c}").value("result"), QJsonValue(true));
    for (const QJsonObject& frame : qAsConst(sim.frames)) {
        QVERIFY(frame.value("id").toString() != "{a}");
        QVERIFY(frame.value("id").toString() != "{nothing}");
    }
    QVERIFY(sim.quit());
    QVERIFY2(sim.problems.isEmpty(), qPrintable(sim.problems.join('\n')));
}

void TestSimulator::silentAndFailingNcbs()
{
    DataHome home;
    home.writeState(object(R"({"ncbs": {"2.2": {"answers": false}, "1.1": {"fail": {"getMaxBr": 4098, "reboot": 4108}}}})"));
    SimProcess sim(home.path());
    QVERIFY(sim.start());

    QVector<int> answering;
    for (const QJsonObject& info : sim.infos("connect_indication"))
        answering << info.value("data").toObject().value("ch").toInt();
    QCOMPARE(answering, QVector<int>({0, 1, 3}));
    QCOMPARE(sim.infos("channels").first().value("data").toArray().size(), 4);

    const QJsonObject silent = sim.call("getMaxBr", 2);
    QCOMPARE(silent.value("erc").toInt(), 4104);
    QCOMPARE(silent.value("ch").toInt(), 2);
    QVERIFY(!silent.contains("result"));
    QCOMPARE(sim.call("setMaxBr", 2, 50).value("erc").toInt(), 4104);
    QCOMPARE(sim.call("getMaxBr", 0).value("erc").toInt(), 4098);
    QCOMPARE(sim.call("reboot", 0).value("erc").toInt(), 4108);
    QCOMPARE(sim.result("getCS", 0), QJsonValue("ASC"));
    QVERIFY(sim.quit());
    QVERIFY2(sim.problems.isEmpty(), qPrintable(sim.problems.join('\n')));
}

void TestSimulator::debugMonitor()
{
    DataHome home;
    SimProcess sim(home.path());
    QVERIFY(sim.start());
    const int monitorsAtStart = sim.countFrames("monitor");

    QCOMPARE(sim.result("getMaxBr", 0), QJsonValue(100));
    QCOMPARE(sim.countFrames("monitor"), monitorsAtStart);
    QCOMPARE(sim.result("debugOn", 0), QJsonValue(true));
    const int before = sim.frames.size();
    const QString id = sim.send({{"cmd", "getMaxBr"}, {"ch", 0}});
    QVERIFY(!sim.answerTo(id).isEmpty());
    QStringList lines;
    for (int i = before; i < sim.frames.size(); ++i) {
        if (sim.frames.at(i).contains("monitor"))
            lines << sim.frames.at(i).value("monitor").toString();
    }
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines.at(0).contains("1.1") && lines.at(0).contains("getMaxBr") && lines.at(0).contains(id));
    QVERIFY(lines.at(1).contains("1.1") && lines.at(1).contains(id));

    const int monitorsWhileOn = sim.countFrames("monitor");
    QCOMPARE(sim.result("getMaxBr", 1), QJsonValue(100));
    QCOMPARE(sim.countFrames("monitor"), monitorsWhileOn);
    QCOMPARE(sim.result("debugOff", 0), QJsonValue(true));
    const int monitorsAfterOff = sim.countFrames("monitor");
    QCOMPARE(sim.result("getMaxBr", 0), QJsonValue(100));
    QCOMPARE(sim.countFrames("monitor"), monitorsAfterOff);
    QVERIFY(sim.quit());
}

void TestSimulator::countersGrowWithBrightness()
{
    // Simulated time runs 1200 times faster: one count (30 s) every 25 ms.
    DataHome home;
    home.writeState(object(R"({"timeScale": 1200, "ncbs": {"1.1": {"cs": "K"}}})"));
    SimProcess sim(home.path());
    QVERIFY(sim.start());

    const QDateTime start = clockTime(sim.result("getRTC", 0));
    QCOMPARE(sim.result("setBR", 0, value(R"({"ip": [1, 1, 1, 255], "br": 255})")), QJsonValue(true));
    QCOMPARE(sim.result("setBR", 0, value(R"({"ip": [1, 1, 2, 255], "br": 51})")), QJsonValue(true));
    QJsonArray records;
    QVERIFY(QTest::qWaitFor([&] {
        records = sim.result("PCdownload", 0).toArray();
        return powerRecord(records.at(0)).totalFull >= 150;
    }, 60000));
    const QDateTime end = clockTime(sim.result("getRTC", 0));

    const PowerRecord full = powerRecord(records.at(0));
    const PowerRecord dimmed = powerRecord(records.at(1));
    const PowerRecord dark = powerRecord(records.at(2));
    const double expectedCounts = start.secsTo(end) / 30.0;
    QVERIFY2(full.totalFull <= expectedCounts + 2 && full.totalFull >= 0.9 * expectedCounts - 2,
             qPrintable(QString("%1 counts in %2 s").arg(full.totalFull).arg(start.secsTo(end))));
    QCOMPARE(full.totalDimmed, full.totalFull);
    QCOMPARE(full.periodFull, full.totalFull);
    QCOMPARE(full.br, 255);
    QVERIFY(dimmed.totalFull > 0);
    QVERIFY(qAbs(double(dimmed.totalDimmed) - dimmed.totalFull / 5.0) <= 1.0); // 51 is a fifth of 255
    QCOMPARE(dark.totalFull, quint64(0));
    QCOMPARE(dark.totalDimmed, quint64(0));
    QVERIFY(sim.quit());
}

void TestSimulator::scenarioSwitches_data()
{
    QTest::addColumn<QString>("clock");
    QTest::addColumn<QJsonArray>("records");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("switchTime"); // empty: no switch may happen
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("br");

    // 1 March 2024 is a Friday (mask bit 4).
    const char* friday = "2024-03-01 17:59:00";
    QTest::newRow("weekday point")
        << friday << QJsonDocument::fromJson(R"([{"hour": 18, "minute": 0, "days": 16, "dom": 0, "month": 0, "grNo": 3, "br": 128}])").array()
        << "S" << "2024-03-01 18:00:00" << 3 << 128;
    QTest::newRow("other weekday skipped")
        << friday << QJsonDocument::fromJson(R"([{"hour": 18, "minute": 0, "days": 8, "dom": 0, "month": 0, "grNo": 3, "br": 10},
                                                 {"hour": 18, "minute": 1, "days": 16, "dom": 0, "month": 0, "grNo": 3, "br": 20}])").array()
        << "S" << "2024-03-01 18:01:00" << 3 << 20;
    QTest::newRow("date beats weekday")
        << friday << QJsonDocument::fromJson(R"([{"hour": 18, "minute": 0, "days": 127, "dom": 0, "month": 0, "grNo": 5, "br": 10},
                                                 {"hour": 18, "minute": 1, "days": 0, "dom": 1, "month": 3, "grNo": 5, "br": 200}])").array()
        << "S" << "2024-03-01 18:01:00" << 5 << 200;
    QTest::newRow("other date skipped")
        << friday << QJsonDocument::fromJson(R"([{"hour": 18, "minute": 0, "days": 0, "dom": 2, "month": 3, "grNo": 5, "br": 10},
                                                 {"hour": 18, "minute": 1, "days": 16, "dom": 0, "month": 0, "grNo": 5, "br": 66}])").array()
        << "S" << "2024-03-01 18:01:00" << 5 << 66;
    QTest::newRow("dated point after midnight")
        << "2024-03-01 23:59:00" << QJsonDocument::fromJson(R"([{"hour": 0, "minute": 0, "days": 0, "dom": 1, "month": 3, "grNo": 16, "br": 77}])").array()
        << "S" << "2024-03-02 00:00:00" << 16 << 77;
    QTest::newRow("remote control ignores scenarios")
        << friday << QJsonDocument::fromJson(R"([{"hour": 18, "minute": 0, "days": 127, "dom": 0, "month": 0, "grNo": 3, "br": 128}])").array()
        << "K" << QString() << 3 << 0;
}

void TestSimulator::scenarioSwitches()
{
    QFETCH(QString, clock);
    QFETCH(QJsonArray, records);
    QFETCH(QString, source);
    QFETCH(QString, switchTime);
    QFETCH(int, group);
    QFETCH(int, br);
    // One simulated minute every 500 ms; the NCB ignores its scenarios until the clock is set.
    DataHome home;
    home.writeState(object(R"({"timeScale": 120, "ncbs": {"1.1": {"cs": "K", "ntx": 1}}})"));
    SimProcess sim(home.path());
    QVERIFY(sim.start());

    QCOMPARE(sim.result("SceneryUpload", 0, records), QJsonValue(true));
    QCOMPARE(sim.result("setRTC", 0, clockData(QDateTime::fromString(clock, "yyyy-MM-dd HH:mm:ss"))), QJsonValue(true));
    QCOMPARE(sim.result("setCS", 0, source), QJsonValue(true));
    if (switchTime.isEmpty()) {
        const QDateTime later = QDateTime::fromString(clock, "yyyy-MM-dd HH:mm:ss").addSecs(180);
        QVERIFY(QTest::qWaitFor([&] { return clockTime(sim.result("getRTC", 0)) > later; }, timeoutMs));
        QVERIFY(sim.infos("indication").isEmpty());
    } else {
        QVERIFY(QTest::qWaitFor([&] { return !sim.infos("indication").isEmpty(); }, timeoutMs));
        const QJsonObject data = sim.infos("indication").first().value("data").toObject();
        QCOMPARE(data.value("what").toString(), QString("scen_ind"));
        QCOMPARE(data.value("time").toString(), switchTime);
        const QJsonObject payload = data.value("payload").toObject();
        QCOMPARE(payload.value("addr").toArray(), (QJsonArray{1, 1, group}));
        QCOMPARE(payload.value("br").toInt(), br);
        QCOMPARE(payload.value("ntx").toInt(), 1);
    }
    QCOMPARE(powerRecord(sim.result("PCdownload", 0).toArray().at(group - 1)).br, br);
    QVERIFY(sim.quit());
    QVERIFY2(sim.problems.isEmpty(), qPrintable(sim.problems.join('\n')));
}

void TestSimulator::stateKeptAcrossProcesses()
{
    DataHome home;
    const QDateTime setTime(QDate(2024, 3, 1), QTime(7, 4, 9));
    {
        SimProcess first(home.path());
        QVERIFY(first.start());
        QCOMPARE(first.result("setMaxBr", 1, 40), QJsonValue(true));
        QCOMPARE(first.result("setCS", 1, "M"), QJsonValue(true));
        QCOMPARE(first.result("setNTX", 1, 1), QJsonValue(true));
        QCOMPARE(first.result("SceneryUpload", 1, twoRecords), QJsonValue(true));
        QCOMPARE(first.result("setPC", 1, value(R"({"grNo": 5, "watt": 300})")), QJsonValue(true));
        QCOMPARE(first.result("setBR", 1, value(R"({"ip": [2, 1, 5, 255], "br": 17})")), QJsonValue(true));
        QCOMPARE(first.result("setRTC", 1, clockData(setTime)), QJsonValue(true));
        QVERIFY(first.quit());
    }
    SimProcess second(home.path());
    QVERIFY(second.start());
    QCOMPARE(second.result("getMaxBr", 1), QJsonValue(40));
    QCOMPARE(second.result("getCS", 1), QJsonValue("AMC"));
    QCOMPARE(second.result("getNTX", 1), QJsonValue(1));
    QCOMPARE(second.result("SceneryDownload", 1), QJsonValue(twoRecords));
    const PowerRecord record = powerRecord(second.result("PCdownload", 1).toArray().at(4));
    QCOMPARE(record.watt, 300);
    QCOMPARE(record.br, 17);
    const QDateTime ncbTime = clockTime(second.result("getRTC", 1));
    QVERIFY2(ncbTime >= setTime && ncbTime < setTime.addSecs(60), qPrintable(ncbTime.toString()));
    QCOMPARE(second.result("getMaxBr", 2), QJsonValue(100)); // the others kept theirs
    QVERIFY(second.quit());
}

void TestSimulator::unreadableStateFileIsKept_data()
{
    QTest::addColumn<QByteArray>("damaged");

    // As a hand edit leaves it.
    QTest::newRow("trailing comma") << QByteArray(R"({"ncbs": {"1.1": {"maxBr": 40},}})");
    QTest::newRow("array") << QByteArray(R"([{"ncbs": {"1.1": {"maxBr": 40}}}])");
    QTest::newRow("time scale as text") << QByteArray(R"({"timeScale": "10", "ncbs": {"1.1": {"maxBr": 40}}})");
    QTest::newRow("NCBs as a list") << QByteArray(R"({"ncbs": [{"1.1": {"maxBr": 40}}]})");
    QTest::newRow("NCB as a number") << QByteArray(R"({"ncbs": {"1.1": 40, "2.1": {"maxBr": 40}}})");
    QTest::newRow("maximum as text") << QByteArray(R"({"ncbs": {"1.1": {"maxBr": "40"}}})");
    QTest::newRow("groups as an object") << QByteArray(R"({"ncbs": {"1.1": {"maxBr": 40, "groups": {"watt": 5}}}})");
    QTest::newRow("group as a number") << QByteArray(R"({"ncbs": {"1.1": {"maxBr": 40, "groups": [5]}}})");
}

void TestSimulator::unreadableStateFileIsKept()
{
    QFETCH(QByteArray, damaged);
    DataHome home;
    QFile file(home.path() + "/veltoncb/veltomoc-state.json");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(damaged);
    file.close();

    SimProcess sim(home.path());
    QVERIFY(sim.start());
    QCOMPARE(sim.result("getMaxBr", 0), QJsonValue(100));
    QVERIFY(sim.quit());
    const QString aside = file.fileName() + ".unreadable-1";
    QFile kept(aside);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), damaged);
    const QString told = QStringLiteral("kept as ") + aside;
    bool monitorTells = false;
    for (const QJsonObject& frame : qAsConst(sim.frames))
        monitorTells = monitorTells || frame.value("monitor").toString().contains(told);
    QVERIFY(monitorTells);
    QVERIFY(QString::fromLocal8Bit(sim.process.readAllStandardError()).contains(told));
}

void TestSimulator::stateThatDoesNotFitKeepsPreviousFile_data()
{
    ConstrainedSave::addStandardRows();
}

void TestSimulator::stateThatDoesNotFitKeepsPreviousFile()
{
    CONSTRAINED_SAVE_CHILD(constrained);
    QFETCH(bool, written);
    QFETCH(QString, reason);
    QVERIFY(QDir(constrained.folder()).mkpath("veltoncb"));
    QFile network(constrained.folder() + "/veltoncb/config.net");
    QVERIFY(network.open(QIODevice::WriteOnly));
    QCOMPARE(network.write(builtInSiteFile), builtInSiteFile.size());
    network.close();
    const QString path = constrained.folder() + "/veltoncb/veltomoc-state.json";
    const QByteArray previous = R"({"ncbs": {"1.1": {"maxBr": 40}}})";
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(previous), previous.size());
    file.close();
    // The state of the four NCBs of the built-in site is larger.
    QVERIFY(constrained.constrain(previous.size()));

    SimProcess sim(constrained.folder());
    QVERIFY(sim.start());
    QCOMPARE(sim.result("setMaxBr", 0, 60), QJsonValue(true));
    // Saved at start, after the change and at the end: told once.
    const QString told = QString("VeltoMOC: Unable to write state file \"%1\": %2").arg(path, reason);
    QCOMPARE(sim.problemReports(), written ? QStringList() : QStringList{told});
    QVERIFY(sim.quit());
    QVERIFY2(sim.problems.isEmpty(), qPrintable(sim.problems.join('\n')));
    const QByteArray state = bytesOf(path);
    if (written)
        QCOMPARE(QJsonDocument::fromJson(state)["ncbs"]["1.1"]["maxBr"], QJsonValue(60));
    else
        QCOMPARE(state, previous);
    // No temporary file is left beside it.
    QCOMPARE(QDir(constrained.folder() + "/veltoncb").entryList(QDir::Files | QDir::Hidden),
             (QStringList{"config.net", "veltomoc-state.json"}));
    const QString errors = QString::fromLocal8Bit(sim.process.readAllStandardError());
    QVERIFY2(errors.contains("cannot write state file " + path) != written, qPrintable(errors));
}

void TestSimulator::extremeStateValuesReadAsDefaults()
{
    DataHome home;
    // The numbers no integer holds; as a file on disk may carry them after damage.
    QFile file(home.path() + "/veltoncb/veltomoc-state.json");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"({"timeScale": 1e308, "ncbs": {"1.1": {"clockOffsetMs": -1e308, "maxBr": 1180591620717411303424,
                  "groups": [{"totalFull": 1e308, "periodFull": 1e19, "watt": 1e300}]}}})");
    file.close();

    SimProcess sim(home.path());
    QVERIFY(sim.start());
    const QDateTime ncbTime = clockTime(sim.result("getRTC", 0));
    const QDateTime now = QDateTime::currentDateTime();
    QVERIFY2(qAbs(ncbTime.secsTo(now)) < 3600, qPrintable(ncbTime.toString()));
    QCOMPARE(sim.result("getMaxBr", 0), QJsonValue(100));
    const PowerRecord record = powerRecord(sim.result("PCdownload", 0).toArray().at(0));
    QCOMPARE(record.totalFull, quint64(0));
    QCOMPARE(record.periodFull, quint64(0));
    QCOMPARE(record.watt, 100);
    QVERIFY(sim.quit());
}

namespace {

// Switch points that never fire: none of them is due on any weekday.
QJsonArray idleRecords(int count)
{
    QJsonArray records;
    for (int i = 0; i < count; ++i)
        records.append(QJsonObject{{"hour", 12}, {"minute", 0}, {"days", 0}, {"dom", 0}, {"month", 0},
                                   {"grNo", 1 + i % 16}, {"br", 0}});
    return records;
}

} // namespace

void TestSimulator::scenarioMemoryIsBounded()
{
    DataHome home;
    SimProcess sim(home.path());
    QVERIFY(sim.start());
    QCOMPARE(sim.result("SceneryUpload", 0, idleRecords(4096)), QJsonValue(true));
    const QJsonObject refused = sim.call("SceneryUpload", 0, idleRecords(4097));
    QCOMPARE(refused.value("erc").toInt(), 4100);
    QVERIFY2(refused.value("exception").toString().contains("at most 4096"), qPrintable(refused.value("exception").toString()));
    QCOMPARE(sim.result("SceneryDownload", 0).toArray().size(), 4096);
    QVERIFY(sim.quit());
}

void TestSimulator::fullScenarioMemoryAtFastClockStillQuits()
{
    DataHome home;
    // Ten simulated minutes pass every real millisecond.
    QJsonObject ncb{{"scenery", idleRecords(4096)}};
    home.writeState({{"timeScale", 600000}, {"ncbs", QJsonObject{{"1.1", ncb}, {"2.1", ncb}}}});
    SimProcess sim(home.path());
    QVERIFY(sim.start());
    QTest::qWait(500);
    QCOMPARE(sim.result("getMaxBr", 0), QJsonValue(100));
    QVERIFY(sim.quit());
}

void TestSimulator::requestWithoutEndIsDropped()
{
    DataHome home;
    SimProcess sim(home.path());
    QVERIFY(sim.start());
    QByteArray endless(17 * 1024 * 1024, 'x');
    sim.writeRaw(endless);
    sim.writeRaw("more of it\x02\n");
    QCOMPARE(sim.result("getMaxBr", 0), QJsonValue(100));
    QVERIFY(QTest::qWaitFor([&] { return sim.countFrames("exception") == 1; }, timeoutMs));
    QJsonObject dropped;
    for (const QJsonObject& frame : qAsConst(sim.frames)) {
        if (frame.contains("exception"))
            dropped = frame;
    }
    QCOMPARE(dropped.value("erc").toInt(), 4100);
    QVERIFY2(dropped.value("exception").toString().startsWith("Request longer than"),
             qPrintable(dropped.value("exception").toString()));
    QVERIFY(sim.quit());
}

void TestSimulator::endOfSession_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<bool>("closeInput");

    QTest::newRow("quit") << QByteArray() << false;
    QTest::newRow("quit during a job") << requestFrame({{"cmd", "reboot"}, {"ch", 0}, {"id", "{a}"}}) << false;
    QTest::newRow("end of input") << QByteArray() << true;
    QTest::newRow("end of input during a job") << requestFrame({{"cmd", "reboot"}, {"ch", 0}, {"id", "{a}"}}) << true;
}

void TestSimulator::endOfSession()
{
    QFETCH(QByteArray, before);
    QFETCH(bool, closeInput);
    DataHome home;
    SimProcess sim(home.path());
    QVERIFY(sim.start());
    sim.writeRaw(before, before.isEmpty() ? QString() : "{a}");
    if (closeInput) {
        sim.process.closeWriteChannel();
        QVERIFY(sim.endedCleanly());
    } else {
        QVERIFY(sim.quit());
    }
    QVERIFY(sim.findAnswer("{a}").isEmpty());
}

void TestSimulator::keepsReadingWhileOutputIsFull()
{
#ifdef Q_OS_UNIX
    // Its output goes to a FIFO that nobody reads until every request is written: a driver that
    // stopped reading while its output is full would leave our writes hanging.
    DataHome home;
    QProcess process;
    const int fd = startWithUnreadOutput(home, process);
    QVERIFY(fd >= 0);

    const int requestCount = 4000;
    QByteArray requests;
    for (int i = 0; i < requestCount; ++i)
        requests += requestFrame({{"cmd", "getMaxBr"}, {"ch", i % 4}, {"id", QString("{%1}").arg(i)}});
    process.write(requests);
    QVERIFY(QTest::qWaitFor([&] { return process.bytesToWrite() == 0; }, 30000));

    QSet<QString> answered;
    int answers = 0;
    QByteArray output;
    QVERIFY(QTest::qWaitFor([&] {
        for (const QJsonObject& frame : framesReadFrom(fd, output)) {
            if (isAnswer(frame)) {
                ++answers;
                answered.insert(frame.value("id").toString());
            }
        }
        return answers >= requestCount;
    }, 30000));
    QCOMPARE(answered.size(), requestCount);
    process.write(requestFrame({{"cmd", "quit"}}));
    QVERIFY(process.waitForFinished(timeoutMs));
    QCOMPARE(process.exitCode(), 0);
    ::close(fd);
#else
    QSKIP("needs a FIFO");
#endif
}

void TestSimulator::startStateIsSavedOnceTheAnnouncementIsRead()
{
#ifdef Q_OS_LINUX
    // Four ports of 250 NCBs announce far more than the pipe holds; nobody reads it at first.
    QJsonArray ports;
    for (int master = 1; master <= 4; ++master) {
        QJsonArray ncbs;
        for (int submaster = 1; submaster <= 250; ++submaster)
            ncbs.append(QJsonObject{{"submaster_id", submaster}});
        ports.append(QJsonObject{
            {"name", QString("COM%1").arg(master)}, {"type", "lrr"}, {"master_id", master}, {"ncbs", ncbs}});
    }
    DataHome home;
    home.writeNetwork(QJsonDocument(QJsonObject{{"net", ports}}).toJson());
    const QString statePath = home.path() + "/veltoncb/veltomoc-state.json";
    QProcess process;
    const int fd = startWithUnreadOutput(home, process);
    QVERIFY(fd >= 0);
    const int pipeBytes = fcntl(fd, F_GETPIPE_SZ);

    // The announcement fills the pipe in one burst, a page short of full at most; the rest of
    // it waits, and the save waits behind it.
    QVERIFY(QTest::qWaitFor([&] {
        int waiting = 0;
        return ioctl(fd, FIONREAD, &waiting) == 0 && waiting > pipeBytes / 2;
    }, timeoutMs));
    QVERIFY(!QFile::exists(statePath));

    QByteArray output;
    bool initDone = false;
    QVERIFY(QTest::qWaitFor([&] {
        for (const QJsonObject& frame : framesReadFrom(fd, output))
            initDone = initDone || frame.value("info").toObject().value("event") == "init_done";
        return initDone;
    }, timeoutMs));
    QVERIFY(QTest::qWaitFor([&] {
        return QJsonDocument::fromJson(bytesOf(statePath)).object().value("ncbs").toObject().size() == 1000;
    }, timeoutMs));
    process.write(requestFrame({{"cmd", "quit"}}));
    QVERIFY(process.waitForFinished(timeoutMs));
    QCOMPARE(process.exitCode(), 0);
    ::close(fd);
#else
    QSKIP("needs a FIFO whose size is known");
#endif
}

QTEST_GUILESS_MAIN(TestSimulator)
#include "tst_simulator.moc"
