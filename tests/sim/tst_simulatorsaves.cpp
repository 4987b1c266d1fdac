// When the simulator writes its state and what a kill leaves of it: the state file, written whole
// at the end, and the journal of the changes since, appended to before each reply.
#include "datahome.h"
#include "filecontent.h"
#include "ncbvalues.h"
#include "simulatorstate.h"

#include <QElapsedTimer>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

const QString stateName = "veltomoc-state.json";
const QString journalName = "veltomoc-state.json.journal";
const QString foldingName = "veltomoc-state.json.journal-folding";

// One "lrr" port of `count` NCBs, 5.1 to 5.<count>, on channels 0 to count - 1.
QByteArray radioNetwork(int count)
{
    QJsonArray ncbs;
    for (int submaster = 1; submaster <= count; ++submaster)
        ncbs.append(QJsonObject{{"submaster_id", submaster}});
    const QJsonObject port{{"name", "COM3"}, {"type", "lrr"}, {"master_id", 5}, {"ncbs", ncbs}};
    return QJsonDocument(QJsonObject{{"net", QJsonArray{port}}}).toJson();
}

QByteArray journalRecord(const QJsonObject& ncbs)
{
    return QJsonDocument(QJsonObject{{"ncbs", ncbs}}).toJson(QJsonDocument::Compact) + '\n';
}

// What tells whether a file was written: its inode, its last change and its bytes.
struct FileMark
{
    quint64 inode = 0;
    qint64 changedNs = -1;
    QByteArray bytes;

    static FileMark of(const QString& path)
    {
#ifdef Q_OS_UNIX
        struct stat status = {};
        if (::stat(QFile::encodeName(path).constData(), &status) != 0)
            return {};
        return {quint64(status.st_ino), qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec,
                fileBytes(path)};
#else
        // No inode here: a rename over the file shows in its time of change.
        const QFileInfo info(path);
        if (!info.exists())
            return {};
        return {0, info.lastModified().toMSecsSinceEpoch() * 1000000, fileBytes(path)};
#endif
    }

    bool operator==(const FileMark& other) const
    {
        return inode == other.inode && changedNs == other.changedNs && bytes == other.bytes;
    }
};

int lineCount(const QByteArray& bytes)
{
    return int(bytes.count('\n'));
}

// Records at every full hour of every day, alternating between dark and lit.
QJsonArray hourlySwitches()
{
    QJsonArray records;
    for (int hour = 0; hour < 24; ++hour)
        records.append(QJsonObject{{"hour", hour}, {"minute", 0}, {"days", 127}, {"dom", 0}, {"month", 0},
                                   {"grNo", 1}, {"br", hour % 2 == 0 ? 200 : 0}});
    return records;
}

// Setting `count` clocks at once, as one read of requests; ids are the requests' ids.
QByteArray clockRequests(int count, QStringList* ids)
{
    const QDate today = QDate::currentDate();
    const QJsonObject nearNoon{{"day", today.day()}, {"month", today.month()}, {"year", today.year() % 100},
                               {"dow", today.dayOfWeek()}, {"hour", 11}, {"min", 59}, {"sec", 58}};
    QByteArray requests;
    for (int n = 0; n < count; ++n) {
        ids->append(QUuid::createUuid().toString());
        requests += requestFrame({{"cmd", "setRTC"}, {"ch", n}, {"data", nearNoon}, {"id", ids->last()}});
    }
    return requests;
}

// The journal's records that hold a switch of group 1 to `br`.
int recordsOfSwitches(const QByteArray& journal, int br)
{
    int records = 0;
    for (const QByteArray& line : journal.split('\n')) {
        const QJsonObject ncbs = QJsonDocument::fromJson(line).object().value("ncbs").toObject();
        records += std::any_of(ncbs.begin(), ncbs.end(),
                               [br](const QJsonValue& ncb) { return ncb["groups"][0]["br"] == br; });
    }
    return records;
}

} // namespace

class TestSimulatorSaves : public QObject
{
    Q_OBJECT

private slots:
    void requestThatChangesNothingWritesNothing_data();
    void requestThatChangesNothingWritesNothing();
    void changesThatArriveTogetherShareOneWrite_data();
    void changesThatArriveTogetherShareOneWrite();
    void acknowledgedChangesSurviveAKill();
    void journalAtStart_data();
    void journalAtStart();
    void endDuringAStorm_data();
    void endDuringAStorm();
    void countersToldSurviveAKill();
    void unusableNetworkFileLeavesStateAndJournal();
    void unusableStateFileTakesItsJournalsAside();

private:
    static QString file(const DataHome& home, const QString& name) { return home.path() + "/veltoncb/" + name; }
};

void TestSimulatorSaves::requestThatChangesNothingWritesNothing_data()
{
    QTest::addColumn<QJsonObject>("request"); // empty: none
    QTest::addColumn<int>("erc");              // 0: a reply

    QTest::newRow("start and quit alone") << QJsonObject() << 0;
    QTest::newRow("getMaxBr") << object(R"({"cmd": "getMaxBr", "ch": 0})") << 0;
    QTest::newRow("getCS") << object(R"({"cmd": "getCS", "ch": 0})") << 0;
    QTest::newRow("getRTC") << object(R"({"cmd": "getRTC", "ch": 0})") << 0;
    QTest::newRow("PCdownload") << object(R"({"cmd": "PCdownload", "ch": 0})") << 0;
    QTest::newRow("SceneryDownload") << object(R"({"cmd": "SceneryDownload", "ch": 0})") << 0;
    QTest::newRow("reboot") << object(R"({"cmd": "reboot", "ch": 0})") << 0;
    QTest::newRow("debugOn") << object(R"({"cmd": "debugOn", "ch": 0})") << 0;
    QTest::newRow("refused setMaxBr") << object(R"({"cmd": "setMaxBr", "ch": 0, "data": 5})") << 4100;
    QTest::newRow("setMaxBr that fails") << object(R"({"cmd": "setMaxBr", "ch": 1, "data": 50})") << 4098;
    QTest::newRow("setMaxBr of a silent NCB") << object(R"({"cmd": "setMaxBr", "ch": 2, "data": 50})") << 4104;
}

void TestSimulatorSaves::requestThatChangesNothingWritesNothing()
{
    QFETCH(QJsonObject, request);
    QFETCH(int, erc);
    DataHome home;
    home.writeState(object(R"({"ncbs": {"1.1": {"maxBr": 40, "scenery": [
        {"hour": 18, "minute": 30, "days": 31, "dom": 0, "month": 0, "grNo": 2, "br": 200}]},
        "2.2": {"fail": {"setMaxBr": 4098}}, "2.3": {"answers": false}}})"));
    const QString statePath = file(home, stateName);
    const FileMark before = FileMark::of(statePath);

    SimProcess sim(home.path());
    QVERIFY(sim.start());
    if (!request.isEmpty()) {
        const QJsonObject answer = sim.answerTo(sim.send(request));
        QCOMPARE(answer.value("erc").toInt(), erc);
        QVERIFY(FileMark::of(statePath) == before);
        QVERIFY(!QFile::exists(file(home, journalName)));
    }
    QVERIFY(sim.quit());
    QVERIFY2(sim.problems.isEmpty(), qPrintable(sim.problems.join('\n')));
    QVERIFY(FileMark::of(statePath) == before);
    // Besides the built-in site's network file, written at the start.
    QCOMPARE(QDir(home.path() + "/veltoncb").entryList(QDir::Files), (QStringList{"config.net", stateName}));
}

void TestSimulatorSaves::changesThatArriveTogetherShareOneWrite_data()
{
    QTest::addColumn<bool>("switches"); // else requests

    QTest::newRow("requests read in one go") << false;
    QTest::newRow("switches of one minute") << true;
}

// Forty changes that come together take one record of the journal, or a few where the machine
// held the simulator up between them; killed after the replies or indications, it has each.
void TestSimulatorSaves::changesThatArriveTogetherShareOneWrite()
{
    QFETCH(bool, switches);
    constexpr int count = 40;
    DataHome home;
    home.writeNetwork(radioNetwork(count));
    if (switches) {
        const QJsonObject ncb{{"scenery", QJsonArray{QJsonObject{{"hour", 12}, {"minute", 0}, {"days", 127}, {"dom", 0},
                                                                 {"month", 0}, {"grNo", 1}, {"br", 200}}}}};
        QJsonObject ncbs;
        for (int n = 1; n <= count; ++n)
            ncbs.insert(QString("5.%1").arg(n), ncb);
        home.writeState({{"ncbs", ncbs}});
    }
    const QString journalPath = file(home, journalName);
    SimProcess sim(home.path());
    QVERIFY(sim.start());

    // Every NCB's clock is set to reach its switch point at noon two seconds on, once the
    // simulator runs: the switches come together however long its start took.
    QStringList ids;
    QByteArray requests;
    if (switches) {
        requests = clockRequests(count, &ids);
    } else {
        for (int n = 0; n < count; ++n) {
            ids << QUuid::createUuid().toString();
            const QJsonObject request{{"cmd", "setMaxBr"}, {"ch", n}, {"data", 21 + n}, {"id", ids.last()}};
            requests += requestFrame(request);
        }
    }
    for (const QString& id : qAsConst(ids))
        sim.writeRaw({}, id);
    sim.writeRaw(requests);
    for (int n = 0; n < count; ++n)
        QCOMPARE(sim.answerTo(ids.at(n)).value("result"), QJsonValue(true));
    if (switches)
        QVERIFY(QTest::qWaitFor([&] { return sim.infos("indication").size() == count; }, timeoutMs));
    // Killed, the simulator leaves the journal as it was.
    sim.process.kill();
    QVERIFY(sim.process.waitForFinished(timeoutMs));
    const QByteArray journal = fileBytes(journalPath);
    // The clocks' own records come before the switches'.
    const int records = switches ? recordsOfSwitches(journal, 200) : lineCount(journal);
    QVERIFY2(records >= 1 && records <= count / 5, journal.left(200).constData());
    const QJsonObject stored = storedSimulatorNcbs(home.path() + "/veltoncb");
    for (int n = 1; n <= count; ++n) {
        const QJsonObject ncb = stored.value(QString("5.%1").arg(n)).toObject();
        if (switches)
            QCOMPARE(ncb["groups"][0]["br"], QJsonValue(200));
        else
            QCOMPARE(ncb["maxBr"], QJsonValue(20 + n));
    }
}

// Killed right after the replies, the simulator still has every change at its next start; its
// end then folds the journal into the state file.
void TestSimulatorSaves::acknowledgedChangesSurviveAKill()
{
    DataHome home;
    {
        SimProcess first(home.path());
        QVERIFY(first.start());
        QCOMPARE(first.result("setMaxBr", 0, 40), QJsonValue(true));
        QCOMPARE(first.result("SceneryUpload", 1, twoRecords), QJsonValue(true));
        QCOMPARE(first.result("setPC", 2, value(R"({"grNo": 5, "watt": 300})")), QJsonValue(true));
        QCOMPARE(first.result("setMaxBr", 0, 45), QJsonValue(true));
        first.process.kill();
        QVERIFY(first.process.waitForFinished(timeoutMs));
    }
    QVERIFY(!QFile::exists(file(home, stateName)));
    QCOMPARE(lineCount(fileBytes(file(home, journalName))), 4);

    SimProcess second(home.path());
    QVERIFY(second.start());
    QCOMPARE(second.result("getMaxBr", 0), QJsonValue(45));
    QCOMPARE(second.result("SceneryDownload", 1), QJsonValue(twoRecords));
    QCOMPARE(powerRecord(second.result("PCdownload", 2).toArray().at(4)).watt, 300);
    QVERIFY(second.quit());
    QCOMPARE(QDir(home.path() + "/veltoncb").entryList(QDir::Files), (QStringList{"config.net", stateName}));
    const QJsonObject ncbs = QJsonDocument::fromJson(fileBytes(file(home, stateName)))["ncbs"].toObject();
    QCOMPARE(ncbs["1.1"]["maxBr"], QJsonValue(45));
    QCOMPARE(ncbs["2.2"]["scenery"], QJsonValue(twoRecords));
    QCOMPARE(ncbs["2.3"]["groups"][4]["watt"], QJsonValue(300));
}

void TestSimulatorSaves::journalAtStart_data()
{
    QTest::addColumn<QByteArray>("folding");
    QTest::addColumn<QByteArray>("journal");
    QTest::addColumn<int>("maxBr");       // of 1.1 at the start
    QTest::addColumn<QString>("setAside"); // the journal moved aside, if any

    const QByteArray at40 = journalRecord({{"1.1", QJsonObject{{"maxBr", 40}}}});
    const QByteArray at45 = journalRecord({{"1.1", QJsonObject{{"maxBr", 45}}}});
    // A kill within an append: the record has no line feed.
    const QByteArray torn = at45.left(at45.size() / 2);
    QTest::newRow("records, the later one counts") << QByteArray() << at40 + at45 << 45 << QString();
    QTest::newRow("torn last record") << QByteArray() << at40 + torn << 40 << QString();
    QTest::newRow("record torn just before its line feed") << QByteArray() << at40 + at45.chopped(1) << 40 << QString();
    QTest::newRow("folding journal before the journal") << at40 << at45 << 45 << QString();
    QTest::newRow("folding journal of a killed fold") << at40 + torn << QByteArray() << 40 << QString();
    QTest::newRow("damaged record") << QByteArray() << "{\"ncbs\": 5}\n" + at45 << 30 << journalName;
    QTest::newRow("record of the wrong types") << QByteArray() << journalRecord({{"1.1", QJsonObject{{"maxBr", "45"}}}})
                                              << 30 << journalName;
}

// The journals of a killed simulator count at its next start; a change then follows their last
// whole record, and the end folds them all into the state file.
void TestSimulatorSaves::journalAtStart()
{
    QFETCH(QByteArray, folding);
    QFETCH(QByteArray, journal);
    QFETCH(int, maxBr);
    QFETCH(QString, setAside);
    DataHome home;
    home.writeState(object(R"({"ncbs": {"1.1": {"maxBr": 30}, "9.9": {"kept": true}}})"));
    if (!folding.isEmpty())
        writeFile(file(home, foldingName), folding);
    if (!journal.isEmpty())
        writeFile(file(home, journalName), journal);
    {
        SimProcess first(home.path());
        QVERIFY(first.start());
        const QString told = "kept as " + file(home, setAside + ".unreadable-1");
        bool monitorTells = false;
        for (const QJsonObject& frame : qAsConst(first.frames))
            monitorTells = monitorTells || frame.value("monitor").toString().contains(told);
        QCOMPARE(monitorTells, !setAside.isEmpty());
        QCOMPARE(first.result("getMaxBr", 0), QJsonValue(maxBr));
        QCOMPARE(first.result("setMaxBr", 1, 70), QJsonValue(true));
        first.process.kill();
        QVERIFY(first.process.waitForFinished(timeoutMs));
    }
    SimProcess second(home.path());
    QVERIFY(second.start());
    QCOMPARE(second.result("getMaxBr", 0), QJsonValue(maxBr));
    QCOMPARE(second.result("getMaxBr", 1), QJsonValue(70));
    QVERIFY(second.quit());
    QVERIFY2(second.problems.isEmpty(), qPrintable(second.problems.join('\n')));
    QStringList left{"config.net", stateName};
    if (!setAside.isEmpty())
        left << setAside + ".unreadable-1";
    QCOMPARE(QDir(home.path() + "/veltoncb").entryList(QDir::Files), left);
    const QJsonObject ncbs = QJsonDocument::fromJson(fileBytes(file(home, stateName)))["ncbs"].toObject();
    QCOMPARE(ncbs["1.1"]["maxBr"], QJsonValue(maxBr));
    QCOMPARE(ncbs["2.2"]["maxBr"], QJsonValue(70));
    QCOMPARE(ncbs["9.9"], QJsonValue(QJsonObject{{"kept", true}}));
}

void TestSimulatorSaves::endDuringAStorm_data()
{
    QTest::addColumn<bool>("quit"); // else the end of input

    QTest::newRow("quit") << true;
    QTest::newRow("end of input") << false;
}

// Two hundred NCBs switch together every 0.6 s; requests are answered between the storms, and
// the end comes at once.
void TestSimulatorSaves::endDuringAStorm()
{
    QFETCH(bool, quit);
    constexpr int count = 200;
    DataHome home;
    home.writeNetwork(radioNetwork(count));
    QJsonObject ncbs;
    for (int n = 1; n <= count; ++n)
        ncbs.insert(QString("5.%1").arg(n), QJsonObject{{"scenery", hourlySwitches()}});
    // A simulated hour every 0.6 s.
    home.writeState({{"timeScale", 6000}, {"ncbs", ncbs}});
    SimProcess sim(home.path());
    QVERIFY(sim.start());
    QVERIFY(QTest::qWaitFor([&] { return sim.infos("indication").size() >= 2 * count; }, timeoutMs));
    QCOMPARE(sim.result("getMaxBr", 0), QJsonValue(100));
    const int seen = sim.infos("indication").size();
    QVERIFY(QTest::qWaitFor([&] { return sim.infos("indication").size() > seen; }, timeoutMs));

    QElapsedTimer ending;
    ending.start();
    if (quit)
        sim.process.write(requestFrame({{"cmd", "quit"}}));
    else
        sim.process.closeWriteChannel();
    QVERIFY(sim.endedCleanly());
    // The end is acted on at once, storm or not: an end that waited for the storm to pass, or for
    // a fold and a second whole write, would take far longer. The bound leaves room for a loaded
    // machine.
    QVERIFY2(ending.elapsed() < 10000, qPrintable(QString("%1 ms").arg(ending.elapsed())));
    QVERIFY2(sim.problems.isEmpty(), qPrintable(sim.problems.join('\n')));
    // The state file holds each NCB's last switch, as its last indication told it, and the
    // counters of its lit hours.
    QHash<QString, int> lastBrightness;
    for (const QJsonObject& indication : sim.infos("indication")) {
        const QJsonObject payload = indication["data"]["payload"].toObject();
        lastBrightness.insert(QString("5.%1").arg(payload["addr"][1].toInt()), payload["br"].toInt());
    }
    const QJsonObject stored = QJsonDocument::fromJson(fileBytes(file(home, stateName)))["ncbs"].toObject();
    QCOMPARE(stored.size(), count);
    for (int n = 1; n <= count; ++n) {
        const QString address = QString("5.%1").arg(n);
        const QJsonObject group = stored[address]["groups"][0].toObject();
        QVERIFY2(lastBrightness.contains(address), qPrintable(address));
        QCOMPARE(group["br"].toInt(), lastBrightness.value(address));
        QVERIFY2(group["totalFull"].toDouble() + group["totalDimmed"].toDouble() > 0, qPrintable(address));
    }
    QCOMPARE(QDir(home.path() + "/veltoncb").entryList(QDir::Files), (QStringList{"config.net", stateName}));
}

// The counters of a lit group grow without requests; a download tells them, so a start after a
// kill has them at least as far as the download told.
void TestSimulatorSaves::countersToldSurviveAKill()
{
    DataHome home;
    // A simulated hour every 0.6 s.
    home.writeState(object(R"({"timeScale": 6000, "ncbs": {"1.1": {"groups": [{"br": 200}]}}})"));
    quint64 told = 0;
    {
        SimProcess first(home.path());
        QVERIFY(first.start());
        const PowerRecord record = powerRecord(first.result("PCdownload", 0).toArray().at(0));
        told = record.totalFull + record.totalDimmed;
        QVERIFY(told > 0);
        first.process.kill();
        QVERIFY(first.process.waitForFinished(timeoutMs));
    }
    SimProcess second(home.path());
    QVERIFY(second.start());
    const PowerRecord record = powerRecord(second.result("PCdownload", 0).toArray().at(0));
    QVERIFY2(record.totalFull + record.totalDimmed >= told,
             qPrintable(QString("%1 after %2").arg(record.totalFull + record.totalDimmed).arg(told)));
    QVERIFY(second.quit());
}

// Without its network the simulator ends its start; its end writes nothing over what it never used.
void TestSimulatorSaves::unusableNetworkFileLeavesStateAndJournal()
{
    DataHome home;
    home.writeNetwork(R"({"net": [7]})");
    home.writeState(object(R"({"ncbs": {"1.1": {"maxBr": 30}}})"));
    const QByteArray journal = journalRecord({{"1.1", QJsonObject{{"maxBr", 45}}}});
    writeFile(file(home, journalName), journal);
    const FileMark state = FileMark::of(file(home, stateName));

    SimProcess sim(home.path());
    QVERIFY(sim.start());
    QVERIFY(sim.infos("init_done").isEmpty());
    QVERIFY(sim.quit());
    QVERIFY(FileMark::of(file(home, stateName)) == state);
    QCOMPARE(fileBytes(file(home, journalName)), journal);
}

// The journals of an unusable state file are of no use without it: replayed over the fresh state,
// they would bring part of it back.
void TestSimulatorSaves::unusableStateFileTakesItsJournalsAside()
{
    DataHome home;
    const QByteArray damaged = R"({"ncbs": [{"1.1": {"maxBr": 30}}]})";
    const QByteArray folding = journalRecord({{"1.1", QJsonObject{{"maxBr", 40}}}});
    const QByteArray journal = journalRecord({{"1.1", QJsonObject{{"maxBr", 45}}}});
    writeFile(file(home, stateName), damaged);
    writeFile(file(home, foldingName), folding);
    writeFile(file(home, journalName), journal);
    {
        SimProcess first(home.path());
        QVERIFY(first.start());
        QCOMPARE(first.result("getMaxBr", 0), QJsonValue(100));
        QCOMPARE(first.result("setMaxBr", 1, 70), QJsonValue(true));
        first.process.kill();
        QVERIFY(first.process.waitForFinished(timeoutMs));
    }
    SimProcess second(home.path());
    QVERIFY(second.start());
    QCOMPARE(second.result("getMaxBr", 0), QJsonValue(100));
    QCOMPARE(second.result("getMaxBr", 1), QJsonValue(70));
    QVERIFY(second.quit());
    QCOMPARE(fileBytes(file(home, stateName + ".unreadable-1")), damaged);
    QCOMPARE(fileBytes(file(home, foldingName + ".unreadable-1")), folding);
    QCOMPARE(fileBytes(file(home, journalName + ".unreadable-1")), journal);
    QCOMPARE(QDir(home.path() + "/veltoncb").entryList(QDir::Files),
             (QStringList{"config.net", stateName, foldingName + ".unreadable-1", journalName + ".unreadable-1",
                          stateName + ".unreadable-1"}));
}

QTEST_GUILESS_MAIN(TestSimulatorSaves)
#include "tst_simulatorsaves.moc"
