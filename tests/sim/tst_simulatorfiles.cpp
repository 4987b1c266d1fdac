// Runs the simulating driver as a black box over its pipes: what it makes of its network file
// and its state file, and what it writes into them.
#include "childmemory.h"
#include "constrainedsave.h"
#include "datahome.h"
#include "filecontent.h"
#include "leftovers.h"
#include "ncbvalues.h"
#include "networkfile.h"
#include "specialpaths.h"
#include "statefile.h"

namespace {

// The ports of the built-in site as the editor writes them.
const QByteArray directPortText = R"(        {
            "name": "auto",
            "type": "direct"
        })";
// Checks how the simulating driver reads, writes and protects its two files in the home's veltoncb
// folder. The network file config.net decides the channels and NCBs announced at start, and
// veltomoc-state.json carries NCB settings between processes. Each test prepares the folder,
// sometimes with a damaged, special or size-constrained file, and starts a SimProcess on it. It
// then compares the announced NCBs, the answers and the problem reports, and finally inspects the
// files left behind. The port texts copy the editor's exact layout because written files are
// compared byte for byte.
const QByteArray lrrPortText = R"(        {
            "delay": 5000,
            "master_id": 2,
            "name": "COM2",
            "ncbs": [
                {
                    "submaster_id": 2
                },
                {
                    "submaster_id": 3
                },
                {
                    "submaster_id": 4
                }
            ],
            "retries": 5,
            "type": "lrr"
        })";

// Joins two port texts into a whole file with the editor's indentation and a final newline; the
// argument order is the order of the ports in the file.
QByteArray networkFileOf(const QByteArray& firstPort, const QByteArray& secondPort)
{
    return "{\n    \"net\": [\n" + firstPort + ",\n" + secondPort + "\n    ]\n}\n";
}

// The network file that the editor writes for the built-in site in en_US, where SimProcess runs
// the simulator.
const QByteArray builtInSiteFile = networkFileOf(directPortText, lrrPortText);

// Each entry is "port ip0.ip1" in channel order; in the en_US order, the direct port is channel 0.
const QStringList builtInSiteAnnounced{"auto 1.1", "COM2 2.2", "COM2 2.3", "COM2 2.4"};
// In the C locale the editor lists "COM2" before "auto".
const QStringList builtInSiteAnnouncedInC{"COM2 2.2", "COM2 2.3", "COM2 2.4", "auto 1.1"};

// "port ip0.ip1" of each NCB announced.
QStringList announcedNcbs(const SimProcess& sim)
{
    QStringList ports;
    // value(0) on an empty list gives an empty object, so a start without a channels info yields
    // an empty port list.
    for (const QJsonValue& channel : sim.infos("channels").value(0).value("data").toArray())
        ports << channel.toObject().value("port").toObject().value("name").toString();
    QStringList announced;
    for (const QJsonObject& indication : sim.infos("connect_indication")) {
        const QJsonObject data = indication.value("data").toObject();
        const QJsonArray ip = data.value("ip").toArray();
        // A channel outside the listed ports gives an empty port name instead of failing.
        const QString port = ports.value(data.value("ch").toInt());
        announced << QString("%1 %2.%3").arg(port).arg(ip.at(0).toInt()).arg(ip.at(1).toInt());
    }
    return announced;
}

// These are the reasons expected inside the problem reports of failed saves.
const QString tooLarge = "the file would be larger than allowed";
const QString noSpace = "no space left on the disk";

} // namespace

class TestSimulatorFiles : public QObject
{
    Q_OBJECT

private slots:
    void networkFile_data();
    void networkFile();
    void builtInSiteIsWrittenForTheEditor_data();
    void builtInSiteIsWrittenForTheEditor();
    void builtInSiteThatCannotBeWrittenLeavesNoFile_data();
    void builtInSiteThatCannotBeWrittenLeavesNoFile();
    void unreadableNetworkFile_data();
    void unreadableNetworkFile();
    void fileThatIsNoRegularFileIsRefusedAtOnce_data();
    void fileThatIsNoRegularFileIsRefusedAtOnce();
    void stateKeptAcrossProcesses();
    void unreadableStateFileIsKept_data();
    void unreadableStateFileIsKept();
    void stateThatDoesNotFitKeepsPreviousFile_data();
    void stateThatDoesNotFitKeepsPreviousFile();
    void startRemovesWhatKilledSavesLeft();
    void extremeStateValuesReadAsDefaults();
    void scenarioMemoryIsBounded();
    void fullScenarioMemoryAtFastClockStillQuits();
};

void TestSimulatorFiles::networkFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("channels"); // "port address remote|direct"

    // lrr ports give master_id.submaster_id per NCB, marked remote, and direct ports give one NCB
    // each. An ignored port gives no channel even with NCBs listed, and per-NCB retries and delay
    // leave the addresses unchanged.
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
    // An lrr port without NCBs and an empty net both yield no channels, yet the driver must still
    // reach init_done.
    QTest::newRow("lrr port without devices") << QByteArray(R"({"net": [{"name": "COM3", "type": "lrr", "master_id": 4, "ncbs": []}]})")
                                              << QStringList();
    QTest::newRow("empty network") << QByteArray(R"({"net": []})") << QStringList();
}

void TestSimulatorFiles::networkFile()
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
        // Channels are numbered from 0 in the order of the list, and the indications use the same
        // numbers.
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
    QCOMPARE(fileBytes(home.path() + "/veltoncb/config.net"), file);
}

void TestSimulatorFiles::builtInSiteIsWrittenForTheEditor_data()
{
    QTest::addColumn<bool>("writable");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("announced");

    // The expected file is the built-in site as written in each locale; in the C locale the ports
    // come in the other order.
    QTest::newRow("writable driver folder") << true << "en_US.UTF-8" << builtInSiteFile << builtInSiteAnnounced;
    QTest::newRow("writable driver folder, C locale")
        << true << "C" << networkFileOf(lrrPortText, directPortText) << builtInSiteAnnouncedInC;
    // A file where the driver folder belongs: nothing can be written there, not even as root.
    QTest::newRow("driver folder cannot be made") << false << "en_US.UTF-8" << QByteArray() << builtInSiteAnnounced;
    QTest::newRow("driver folder cannot be made, C locale") << false << "C" << QByteArray() << builtInSiteAnnouncedInC;
}

// Both runs simulate the site in the order of the file, which the editor keeps when it saves.
void TestSimulatorFiles::builtInSiteIsWrittenForTheEditor()
{
    QFETCH(bool, writable);
    QFETCH(QString, locale);
    QFETCH(QByteArray, file);
    QFETCH(QStringList, announced);
    // A bare temporary folder is used instead of DataHome, so no network file exists at the start.
    QTemporaryDir home;
    const QString networkPath = home.filePath("veltoncb/config.net");
    // A plain file named veltoncb keeps the folder from being created.
    if (!writable)
        QVERIFY(QFile(home.filePath("veltoncb")).open(QIODevice::WriteOnly));

    // The second run reads what the first run wrote, or again finds nothing, and either way it
    // must announce the same NCBs in the same order.
    for (int run = 0; run < 2; ++run) {
        SimProcess sim(home.path());
        sim.setLocale(locale);
        QVERIFY(sim.start());
        QCOMPARE(announcedNcbs(sim), announced);
        QCOMPARE(fileBytes(networkPath), file);
        // The problems of the start are told after init_done, before any answer.
        QCOMPARE(sim.result("getMaxBr", 0), QJsonValue(100));
        const QString told =
            QString("VeltoMOC: Unable to write network file \"%1\": a part of its path is not a folder; "
                    "simulating the built-in site")
                .arg(networkPath);
        // The report appears on both runs, but only when the file could not be written.
        QCOMPARE(sim.problemReports().contains(told), !writable);
        QVERIFY(sim.quit());
    }
}

void TestSimulatorFiles::builtInSiteThatCannotBeWrittenLeavesNoFile_data()
{
    QTest::addColumn<ConstrainedSave::Constraint>("constraint");
    QTest::addColumn<qint64>("room");
    QTest::addColumn<QString>("reason"); // empty: written

    // Each row puts one limit on the save, and room is the number of bytes allowed; for example,
    // 100 is less than the built-in site file. Only the sticky folder row expects the file to be
    // written.
    QTest::newRow("past a file-size limit") << ConstrainedSave::FileSizeLimit << qint64(100) << tooLarge;
    QTest::newRow("past a file-size limit, its signal at the default action")
        << ConstrainedSave::FileSizeLimitSignalAtDefault << qint64(100) << tooLarge;
    QTest::newRow("on a full file system") << ConstrainedSave::FullFileSystem << qint64(0) << noSpace;
    QTest::newRow("in a locked folder") << ConstrainedSave::LockedFolder << qint64(0) << "permission denied";
    QTest::newRow("in a sticky folder") << ConstrainedSave::StickyFolder << qint64(0) << QString();
}

void TestSimulatorFiles::builtInSiteThatCannotBeWrittenLeavesNoFile()
{
    CONSTRAINED_SAVE_CHILD(constrained);
    QFETCH(qint64, room);
    QFETCH(QString, reason);
    // The driver folder exists before the limit is applied, so only the write of the file itself
    // is blocked.
    QVERIFY(QDir(constrained.folder()).mkpath("veltoncb"));
    const QString path = constrained.folder() + "/veltoncb/config.net";
    // The simulator runs from a copy made for the constrained run, and an empty path means the
    // copy failed.
    const QString simulator = constrained.runnableCopy(TestPaths::simulator());
    QVERIFY(!simulator.isEmpty());
    QVERIFY(constrained.constrain(room));

    SimProcess sim(constrained.folder(), simulator);
    QVERIFY(sim.start());
    // A failed save does not change what is simulated, so the built-in site is still announced.
    QCOMPARE(announcedNcbs(sim), builtInSiteAnnounced);
    QVERIFY(sim.quit());
    QVERIFY2(sim.problems.isEmpty(), qPrintable(sim.problems.join('\n')));
    QCOMPARE(fileBytes(path), reason.isEmpty() ? builtInSiteFile : QByteArray());
    // QStringList::filter matches by substring, so any temporary file whose name contains
    // config.net would show here too; on failure, none may remain.
    QCOMPARE(QDir(constrained.folder() + "/veltoncb").entryList(QDir::Files | QDir::Hidden).filter("config.net"),
             reason.isEmpty() ? QStringList{"config.net"} : QStringList());
    const QString told =
        QString("VeltoMOC: Unable to write network file \"%1\": %2; simulating the built-in site").arg(path, reason);
    // The report is the exact text with the path and reason, and none is expected when the save
    // succeeded.
    QCOMPARE(sim.problemReports().contains(told), !reason.isEmpty());
}

void TestSimulatorFiles::unreadableNetworkFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("not JSON") << QByteArray("COM3 lrr");
    QTest::newRow("port type in other case") << QByteArray(R"({"net": [{"name": "COM3", "type": "LRR"}]})");
    // An NCB entry without submaster_id reads as id 0, which is refused like master id 0.
    QTest::newRow("submaster id 0") << QByteArray(R"({"net": [{"name": "COM3", "type": "lrr", "ncbs": [{}]}]})");
    QTest::newRow("port not an object") << QByteArray(R"({"net": [7]})");
    QTest::newRow("net not a list") << QByteArray(R"({"net": {"name": "COM3", "type": "direct"}})");
    QTest::newRow("master id 0")
        << QByteArray(R"({"net": [{"name": "COM3", "type": "lrr", "master_id": 0, "ncbs": [{"submaster_id": 1}]}]})");
}

void TestSimulatorFiles::unreadableNetworkFile()
{
    QFETCH(QByteArray, file);
    DataHome home;
    home.writeNetwork(file);
    SimProcess sim(home.path());
    QVERIFY(sim.start());
    QCOMPARE(sim.countFrames("exception"), 1);
    // The exception is the last frame and has a negative ch, the mark of a fatal error; no
    // channels or init_done follow, yet quit still ends the process.
    QVERIFY(sim.frames.last().value("ch").toInt() < 0); // fatal: the connection cannot go on
    QVERIFY(sim.infos("channels").isEmpty());
    QVERIFY(sim.infos("init_done").isEmpty());
    QVERIFY(sim.quit());
}

void TestSimulatorFiles::fileThatIsNoRegularFileIsRefusedAtOnce_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<SpecialPaths::Kind>("kind");
    QTest::addColumn<qint64>("size"); // of a regular file made sparse
    QTest::addColumn<QString>("told");
    QTest::addColumn<qint64>("capMb");

    const QString network = "Unable to read network file \"%1\": %2; simulating the built-in site";
    const QString state = "Unable to read state file \"%1\": %2; starting afresh, nothing is saved";
    // Each file comes with its report text and its size cap in bytes.
    const QList<std::tuple<const char*, QString, qint64>> files{
        {"config.net", network, NetworkFile::largestBytes}, {"veltomoc-state.json", state, StateFile::largestBytes}};
    for (const auto& [file, told, cap] : files) {
        for (const SpecialPaths::Case& path : SpecialPaths::cases()) {
            // Root reads an unreadable file all the same; its refusal is the reader's own test.
            if (path.kind != SpecialPaths::Regular && path.kind != SpecialPaths::Missing
                && path.kind != SpecialPaths::Unreadable)
                QTest::addRow("%s, %s", file, path.name)
                    << file << path.kind << qint64(0) << told.arg("%1", path.reason) << cap / (1024 * 1024);
        }
        // Each file gets one more row: a sparse regular file one byte over its cap.
        QTest::addRow("%s, a byte larger than its kind can be", file)
            << file << SpecialPaths::Regular << cap + 1
            << told.arg("%1", "it is larger than a file of its kind can be") << cap / (1024 * 1024);
    }
}

// The simulator goes on with its built-in site and state, writes nothing over what is there and
// ends on SIGTERM.
void TestSimulatorFiles::fileThatIsNoRegularFileIsRefusedAtOnce()
{
    QFETCH(QString, file);
    QFETCH(SpecialPaths::Kind, kind);
    QFETCH(qint64, size);
    QFETCH(QString, told);
    QFETCH(qint64, capMb);
    DataHome home;
    const QString path = home.path() + "/veltoncb/" + file;
    // A positive size means the sparse regular row, and every other row makes a path of the given
    // special kind.
    QVERIFY(size > 0 ? SpecialPaths::makeSparse(path, size) : SpecialPaths::make(path, kind, QByteArray()));
    // The watchdog reports whether anything waited to open a FIFO at the path.
    const SpecialPaths::FifoWatchdog watchdog(path);

    SimProcess sim(home.path());
    QVERIFY(sim.start());
    QCOMPARE(announcedNcbs(sim), builtInSiteAnnounced);
    QCOMPARE(sim.result("getMaxBr", 0), QJsonValue(100));
    QCOMPARE(sim.result("setMaxBr", 0, 60), QJsonValue(true));
    // Exactly one problem is reported, naming the path; the driver goes on with its defaults and
    // still stores a setting.
    QCOMPARE(sim.problemReports(), QStringList{"VeltoMOC: " + told.arg(path)});
    QVERIFY2(!watchdog.fired(), "the simulator waited on the FIFO");
    // QProcess::terminate sends SIGTERM on Unix, and the process must stop within the timeout
    // without problems.
    sim.process.terminate();
    QVERIFY(QTest::qWaitFor([&] { return sim.process.state() == QProcess::NotRunning; }, timeoutMs));
    QVERIFY2(sim.problems.isEmpty(), qPrintable(sim.problems.join('\n')));
    // Nothing of the file was held: the simulator stays at its own size, far below the cap.
    const qint64 peakMb = largestChildPeakMb();
    // The peak must stay under 128 MiB plus the file's cap in MiB, so reading a file of that size
    // into memory would fail the check.
    QVERIFY2(peakMb > 0 && peakMb < 128 + capMb, qPrintable(QString::number(peakMb)));
    // The path is left as it was: a sparse file keeps its size, and other kinds are still what
    // they were.
    QVERIFY(size > 0 ? QFileInfo(path).size() == size : SpecialPaths::isStill(path, kind));
}

void TestSimulatorFiles::stateKeptAcrossProcesses()
{
    DataHome home;
    const QDateTime setTime(QDate(2024, 3, 1), QTime(7, 4, 9));
    {
        // The first process changes NCB 2.2, on channel 1, and ends with quit before the second
        // process starts on the same home.
        SimProcess first(home.path());
        QVERIFY(first.start());
        QCOMPARE(first.result("setMaxBr", 1, 40), QJsonValue(true));
        QCOMPARE(first.result("setCS", 1, "M"), QJsonValue(true));
        QCOMPARE(first.result("setNTX", 1, 1), QJsonValue(true));
        QCOMPARE(first.result("SceneryUpload", 1, twoRecords), QJsonValue(true));
        QCOMPARE(first.result("setPC", 1, value(R"({"grNo": 5, "watt": 300})")), QJsonValue(true));
        // ip [2, 2, 5, 255] addresses group 5 of 2.2, which is record index 4 below.
        QCOMPARE(first.result("setBR", 1, value(R"({"ip": [2, 2, 5, 255], "br": 17})")), QJsonValue(true));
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
    // The NCB clock keeps its set time across processes, running on by less than a minute.
    QVERIFY2(ncbTime >= setTime && ncbTime < setTime.addSecs(60), qPrintable(ncbTime.toString()));
    QCOMPARE(second.result("getMaxBr", 2), QJsonValue(100)); // the others kept theirs
    QVERIFY(second.quit());
}

void TestSimulatorFiles::unreadableStateFileIsKept_data()
{
    QTest::addColumn<QByteArray>("damaged");

    // As a hand edit leaves it.
    QTest::newRow("trailing comma") << QByteArray(R"({"ncbs": {"1.1": {"maxBr": 40},}})");
    QTest::newRow("array") << QByteArray(R"([{"ncbs": {"1.1": {"maxBr": 40}}}])");
    QTest::newRow("time scale as text") << QByteArray(R"({"timeScale": "10", "ncbs": {"1.1": {"maxBr": 40}}})");
    QTest::newRow("NCBs as a list") << QByteArray(R"({"ncbs": [{"1.1": {"maxBr": 40}}]})");
    // The whole file is set aside even though the entry for 2.1 alone is valid.
    QTest::newRow("NCB as a number") << QByteArray(R"({"ncbs": {"1.1": 40, "2.1": {"maxBr": 40}}})");
    QTest::newRow("maximum as text") << QByteArray(R"({"ncbs": {"1.1": {"maxBr": "40"}}})");
    QTest::newRow("groups as an object") << QByteArray(R"({"ncbs": {"1.1": {"maxBr": 40, "groups": {"watt": 5}}}})");
    QTest::newRow("group as a number") << QByteArray(R"({"ncbs": {"1.1": {"maxBr": 40, "groups": [5]}}})");
}

void TestSimulatorFiles::unreadableStateFileIsKept()
{
    QFETCH(QByteArray, damaged);
    DataHome home;
    const QString path = home.path() + "/veltoncb/veltomoc-state.json";
    writeFile(path, damaged);

    SimProcess sim(home.path());
    QVERIFY(sim.start());
    // The driver starts from defaults, so 1.1 answers 100 rather than the 40 in the damaged file.
    QCOMPARE(sim.result("getMaxBr", 0), QJsonValue(100));
    QVERIFY(sim.quit());
    // The damaged file is moved aside with the suffix .unreadable-1, and its bytes stay unchanged.
    const QString aside = path + ".unreadable-1";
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

void TestSimulatorFiles::stateThatDoesNotFitKeepsPreviousFile_data()
{
    // The rows come from ConstrainedSave and give each limit, whether the save should succeed and,
    // if not, the reason.
    ConstrainedSave::addProgramRows();
}

void TestSimulatorFiles::stateThatDoesNotFitKeepsPreviousFile()
{
    CONSTRAINED_SAVE_CHILD(constrained);
    QFETCH(bool, written);
    QFETCH(QString, reason);
    // Writing the built-in site as the network file leaves only the state save under test.
    writeFile(constrained.folder() + "/veltoncb/config.net", builtInSiteFile);
    const QString path = constrained.folder() + "/veltoncb/veltomoc-state.json";
    const QByteArray previous = R"({"ncbs": {"1.1": {"maxBr": 40}}})";
    writeFile(path, previous);
    const QString simulator = constrained.runnableCopy(TestPaths::simulator());
    QVERIFY(!simulator.isEmpty());
    // The state of the four NCBs of the built-in site is larger.
    QVERIFY(constrained.constrain(previous.size()));

    SimProcess sim(constrained.folder(), simulator);
    QVERIFY(sim.start());
    QCOMPARE(sim.result("setMaxBr", 0, 60), QJsonValue(true));
    // Saved after the change, and at the end where no journal could be made: told once.
    const QString told = QString("VeltoMOC: Unable to write state file \"%1\": %2").arg(path, reason);
    QCOMPARE(sim.problemReports(), written ? QStringList() : QStringList{told});
    QVERIFY(sim.quit());
    QVERIFY2(sim.problems.isEmpty(), qPrintable(sim.problems.join('\n')));
    const QByteArray state = fileBytes(path);
    // On success the saved file holds the new maximum; otherwise the previous bytes are left
    // untouched.
    if (written)
        QCOMPARE(QJsonDocument::fromJson(state)["ncbs"]["1.1"]["maxBr"], QJsonValue(60));
    else
        QCOMPARE(state, previous);
    // No temporary file is left beside it.
    QCOMPARE(QDir(constrained.folder() + "/veltoncb").entryList(QDir::Files | QDir::Hidden),
             (QStringList{"config.net", "veltomoc-state.json"}));
    const QString errors = QString::fromLocal8Bit(sim.process.readAllStandardError());
    // Standard error mentions the failed state write exactly when the save did not succeed.
    QVERIFY2(errors.contains("cannot write state file " + path) != written, qPrintable(errors));
}

// The editor and other simulators write into the same folder: a start removes only what the
// saves of ended writers left beside the simulator's files.
void TestSimulatorFiles::startRemovesWhatKilledSavesLeft()
{
    DataHome home;
    home.writeNetwork(builtInSiteFile);
    const QString folder = home.path() + "/veltoncb";
    // Leftovers::endedWriter gives the id of a process that has ended, so files planted under it
    // belong to a dead writer.
    const qint64 ended = Leftovers::endedWriter();
    QVERIFY(ended > 0);
    const qint64 running = QCoreApplication::applicationPid();
    QVERIFY(Leftovers::plant(folder, "config.net", ended));
    QVERIFY(Leftovers::plant(folder, "veltomoc-state.json", ended));
    // Leftovers of a running writer, of a file that is not the simulator's, and outside the driver
    // folder must all survive.
    QVERIFY(Leftovers::plant(folder, "config.net", running));
    QVERIFY(Leftovers::plant(folder, "config.net.bak", ended));
    QVERIFY(Leftovers::plant(home.path(), "config.net", ended));

    SimProcess sim(home.path());
    QVERIFY(sim.start());
    QVERIFY(sim.quit());
    // Only config.net and the two protected leftovers remain; the ended writer's leftovers of both
    // simulator files are gone.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"config.net", Leftovers::name("config.net.bak", ended), Leftovers::name("config.net", running)}));
    // The leftover planted in the home folder itself lies outside the driver folder and stays.
    QVERIFY(QFile::exists(home.path() + '/' + Leftovers::name("config.net", ended)));
}

void TestSimulatorFiles::extremeStateValuesReadAsDefaults()
{
    DataHome home;
    // The numbers no integer holds; as a file on disk may carry them after damage.
    writeFile(home.path() + "/veltoncb/veltomoc-state.json",
              R"({"timeScale": 1e308, "ncbs": {"1.1": {"clockOffsetMs": -1e308, "maxBr": 1180591620717411303424,
                  "groups": [{"totalFull": 1e308, "periodFull": 1e19, "watt": 1e300}]}}})");

    SimProcess sim(home.path());
    QVERIFY(sim.start());
    const QDateTime ncbTime = clockTime(sim.result("getRTC", 0));
    const QDateTime now = QDateTime::currentDateTime();
    // An unusable clock offset is read as its default, so the clock lies within an hour of the
    // current time.
    QVERIFY2(qAbs(ncbTime.secsTo(now)) < 3600, qPrintable(ncbTime.toString()));
    QCOMPARE(sim.result("getMaxBr", 0), QJsonValue(100));
    const PowerRecord record = powerRecord(sim.result("PCdownload", 0).toArray().at(0));
    QCOMPARE(record.totalFull, quint64(0));
    QCOMPARE(record.periodFull, quint64(0));
    // Each unusable group field reads as its default: zero counters and a watt of 100.
    QCOMPARE(record.watt, 100);
    QVERIFY(sim.quit());
}

void TestSimulatorFiles::scenarioMemoryIsBounded()
{
    DataHome home;
    SimProcess sim(home.path());
    QVERIFY(sim.start());
    // 4096 records is the most accepted; one more is refused with 4100 and a message naming the
    // limit, and the stored 4096 stay.
    QCOMPARE(sim.result("SceneryUpload", 0, idleRecords(4096)), QJsonValue(true));
    const QJsonObject refused = sim.call("SceneryUpload", 0, idleRecords(4097));
    QCOMPARE(refused.value("erc").toInt(), 4100);
    QVERIFY2(refused.value("exception").toString().contains("at most 4096"), qPrintable(refused.value("exception").toString()));
    QCOMPARE(sim.result("SceneryDownload", 0).toArray().size(), 4096);
    QVERIFY(sim.quit());
}

void TestSimulatorFiles::fullScenarioMemoryAtFastClockStillQuits()
{
    DataHome home;
    // Ten simulated minutes pass every real millisecond.
    QJsonObject ncb{{"scenery", idleRecords(4096)}};
    home.writeState({{"timeScale", 600000}, {"ncbs", QJsonObject{{"1.1", ncb}, {"2.2", ncb}}}});
    SimProcess sim(home.path());
    QVERIFY(sim.start());
    // The 500 ms wait covers about 5000 simulated minutes of checking two full schedules, after
    // which the driver must still answer and quit.
    QTest::qWait(500);
    QCOMPARE(sim.result("getMaxBr", 0), QJsonValue(100));
    QVERIFY(sim.quit());
}

QTEST_GUILESS_MAIN(TestSimulatorFiles)
#include "tst_simulatorfiles.moc"
