// Runs the simulating driver as a black box over its pipes: its start, its answers to each
// command, its faults and its end.
#include "datahome.h"
#include "ncbvalues.h"

#include <QRegularExpression>

// Runs the simulating driver as a separate process and tests it only through its request and
// answer frames. Each test gets a fresh DataHome folder, sometimes seeded with a state file, and
// starts a SimProcess on it. The test sends JSON requests by name or as raw bytes, then inspects
// the frames the process collected: infos, answers, progress, monitor lines and exceptions. Most
// tests end with quit and require an empty problems list, so trouble logged anywhere in the run
// fails them. The data-driven slots take their rows from the matching _data function.
class TestSimulator : public QObject
{
    Q_OBJECT

private slots:
    void startUpEvents();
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
    void endOfSession_data();
    void endOfSession();
    void keepsReadingWhileOutputIsFull();
    void requestWithoutEndIsDropped();
};

void TestSimulator::startUpEvents()
{
    // With nothing written into the home, the driver starts on its built-in site, whose four NCBs
    // are checked below.
    DataHome home;
    SimProcess sim(home.path());
    QVERIFY(sim.start());
    QStringList events;
    // Only info frames count here, and every info must carry the driver's id.
    for (const QJsonObject& frame : qAsConst(sim.frames)) {
        if (frame.contains("info")) {
            QCOMPARE(frame.value("id").toString(), Driver_ID.toString());
            events << frame.value("info").toObject().value("event").toString();
        }
    }
    // The order is part of the contract: greeter first, then the channel list, one
    // connect_indication per channel, and init_done last.
    QCOMPARE(events, QStringList({"greeter", "channels", "connect_indication", "connect_indication",
                                  "connect_indication", "connect_indication", "init_done"}));
    const QJsonObject greeter = sim.infos("greeter").first().value("data").toObject();
    QCOMPARE(greeter.value("name").toString(), QString("VeltoMOC"));
    QVERIFY(!greeter.value("version").toString().isEmpty());
    // Channel 0 is the direct port, and channels 1 to 3 share the COM2 port, which is why that
    // port name repeats.
    QCOMPARE(sim.infos("channels").first().value("data").toArray(),
             QJsonDocument::fromJson(R"([{"channel": 0, "port": {"name": "auto"}}, {"channel": 1, "port": {"name": "COM2"}},
                                         {"channel": 2, "port": {"name": "COM2"}}, {"channel": 3, "port": {"name": "COM2"}}])")
                 .array());
    // The direct NCB is 1.1 with rm false; the three NCBs on COM2 are 2.2 to 2.4 with rm true.
    const char* expected[] = {R"({"ch": 0, "ip": [1, 1], "rm": false})", R"({"ch": 1, "ip": [2, 2], "rm": true})",
                              R"({"ch": 2, "ip": [2, 3], "rm": true})", R"({"ch": 3, "ip": [2, 4], "rm": true})"};
    const QVector<QJsonObject> indications = sim.infos("connect_indication");
    for (int i = 0; i < 4; ++i) {
        QJsonObject data = indications.at(i).value("data").toObject();
        // The MAC is taken out before the comparison because only its length of four entries is
        // fixed.
        QCOMPARE(data.take("mac").toArray().size(), 4);
        QCOMPARE(data, object(expected[i]));
    }
    // quit must succeed and leave no collected problems, so a start that logged trouble fails
    // here.
    QVERIFY(sim.quit());
    QVERIFY2(sim.problems.isEmpty(), qPrintable(sim.problems.join('\n')));
}

void TestSimulator::commandAnswers_data()
{
    QTest::addColumn<QString>("cmd");
    QTest::addColumn<QJsonValue>("data");
    QTest::addColumn<QJsonValue>("expected");
    QTest::addColumn<bool>("progress");

    // An undefined value marks rows sent without data; done is the plain true answer of commands
    // that only act.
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
    // Group 16 and watt 65535 are accepted as the largest values, while badRequests shows group
    // 17, group 0 and watt 70000 refused.
    QTest::newRow("setPC") << "setPC" << value(R"({"grNo": 16, "watt": 65535})") << done << false;
    QTest::newRow("PCclear") << "PCclear" << none << done << false;
    // Only the scenery transfers and reboot send progress frames; with an empty schedule, the
    // download answers an empty array.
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
    // Frames from start-up are skipped so that only this call's frames are inspected.
    const int framesBefore = sim.frames.size();

    const QJsonObject answer = sim.call(cmd, 0, data);
    QCOMPARE(answer.value("result"), expected);
    QCOMPARE(answer.value("ch").toInt(), 0);
    QVector<int> percents;
    for (int i = framesBefore; i < sim.frames.size(); ++i) {
        if (sim.frames.at(i).contains("progress")) {
            // Each progress frame must come before the answer to the same call.
            QVERIFY(i < sim.indexOfAnswer(answer.value("id").toString()));
            percents << sim.frames.at(i).value("progress").toInt();
        }
    }
    // Progress must appear exactly for the rows that expect it, never go down, and stay strictly
    // between 0 and 100, so 0 and 100 are never sent as progress.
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

    // PCdownload answers one record per group, 16 in all, for the NCB on channel 1.
    const QJsonArray records = sim.result("PCdownload", 1).toArray();
    QCOMPARE(records.size(), 16);
    // A record holds four 12-digit hex counters, a 4-digit watt and a 2-digit brightness, each
    // separated by a semicolon: 4 × 12 + 4 + 2 + 5 separators gives the 59 characters checked
    // below.
    const QRegularExpression pattern("^([0-9a-f]{12};){4}[0-9a-f]{4};[0-9a-f]{2}$");
    for (const QJsonValue& record : records) {
        QCOMPARE(record.toString().size(), 59);
        QVERIFY2(pattern.match(record.toString()).hasMatch(), qPrintable(record.toString()));
    }

    // The NCB clock counts whole seconds, so the lower bound is one second back and then cut down
    // to its whole second; for example, 10:00:05.730 becomes 10:00:04.000.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const QJsonObject clock = sim.result("getRTC", 1).toObject();
    const QDateTime ncbTime = clockTime(clock);
    QVERIFY2(ncbTime >= before.addMSecs(-before.time().msec()) && ncbTime <= QDateTime::currentDateTime(),
             qPrintable(ncbTime.toString()));
    // dow must follow QDate::dayOfWeek, where Monday is 1 and Sunday is 7.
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
    // getCS answers three letters with the stored source in the middle, so setting B reads back
    // ABC.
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
    // Channel 3's answer is taken before the change, which proves the setter touched only channel
    // 2's NCB.
    const QJsonValue otherNcbBefore = sim.result(getter, 3);
    QCOMPARE(sim.result(setter, 2, data), QJsonValue(true));
    QCOMPARE(sim.result(getter, 2), expected);
    QCOMPARE(sim.result(getter, 3), otherNcbBefore);
    QVERIFY(sim.quit());
}

void TestSimulator::powerRecordsFollowSetters()
{
    DataHome home;
    // The state file seeds NCB 1.1, which is on channel 0, with three equal groups; groups 4 to 16
    // get no entry.
    QJsonObject group = object(R"({"watt": 100, "br": 0, "totalFull": 1000, "totalDimmed": 600, "periodFull": 500, "periodDimmed": 300})");
    home.writeState({{"ncbs", QJsonObject{{"1.1", QJsonObject{{"groups", QJsonArray{group, group, group}}}}}}});
    SimProcess sim(home.path());
    QVERIFY(sim.start());

    // grNo counts from 1, so group 3 is record index 2; for setBR, the third number of the ip
    // picks group 2.
    QCOMPARE(sim.result("setPC", 0, value(R"({"grNo": 3, "watt": 250})")), QJsonValue(true));
    QCOMPARE(sim.result("PCclear", 0), QJsonValue(true));
    QCOMPARE(sim.result("setBR", 0, value(R"({"ip": [1, 1, 2, 255], "br": 128})")), QJsonValue(true));
    const QJsonArray records = sim.result("PCdownload", 0).toArray();
    QCOMPARE(records.size(), 16);
    // The period counters are cleared, the totals stay; group 2 now burns, so it may have counted.
    QCOMPARE(records.at(0).toString(), QString("0000000003e8;000000000258;000000000000;000000000000;0064;00"));
    // Record index 2 keeps its totals but now shows watt 250 as 00fa.
    QCOMPARE(records.at(2).toString(), QString("0000000003e8;000000000258;000000000000;000000000000;00fa;00"));
    // Group 2 burns at 128, shown as 80, and may already have counted, so only the tail of its
    // record is fixed.
    QVERIFY(records.at(1).toString().endsWith(";0064;80"));
    // A group with no seeded entry starts from zero counters and a watt of 100.
    QCOMPARE(records.at(3).toString(), QString("000000000000;000000000000;000000000000;000000000000;0064;00"));
    // Skipping the four 13-character counter fields leaves watt and brightness, which are still
    // the defaults for group 3 on channel 1.
    QCOMPARE(sim.result("PCdownload", 1).toArray().at(2).toString().mid(52), QString("0064;00")); // another NCB
    QVERIFY(sim.quit());
}

void TestSimulator::badRequests_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<int>("erc");

    // Malformed or unknown requests get 4101, a missing or bad ch gets 4097, and a missing id or
    // bad data gets 4100; command names are matched case-sensitively.
    QTest::newRow("not JSON") << QByteArray("hello") << 4101;
    QTest::newRow("JSON array") << QByteArray("[1,2]") << 4101;
    QTest::newRow("no cmd") << QByteArray(R"({"id":"{x}","ch":0})") << 4101;
    QTest::newRow("unknown cmd") << QByteArray(R"({"cmd":"getFoo","id":"{x}","ch":0})") << 4101;
    QTest::newRow("cmd not a string") << QByteArray(R"({"cmd":5,"id":"{x}","ch":0})") << 4101;
    QTest::newRow("cmd in other case") << QByteArray(R"({"cmd":"getmaxbr","id":"{x}","ch":0})") << 4101;
    // ch must be a whole number from 0 to the last channel, 3 here; text, fractions and negatives
    // are refused alike.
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
    // The ip must address the channel's own NCB, here 1.1, so the address of another NCB is
    // refused even though that NCB exists.
    QTest::newRow("setBR other NCB") << QByteArray(R"({"cmd":"setBR","id":"{x}","ch":0,"data":{"ip":[2,1,1,255],"br":9}})") << 4100;
    QTest::newRow("setBR br 256") << QByteArray(R"({"cmd":"setBR","id":"{x}","ch":0,"data":{"ip":[1,1,1,255],"br":256}})") << 4100;
    QTest::newRow("setPC watt 70000") << QByteArray(R"({"cmd":"setPC","id":"{x}","ch":0,"data":{"grNo":1,"watt":70000}})") << 4100;
    QTest::newRow("setPC group 0") << QByteArray(R"({"cmd":"setPC","id":"{x}","ch":0,"data":{"grNo":0,"watt":7}})") << 4100;
    QTest::newRow("setRTC month 13")
        << QByteArray(R"({"cmd":"setRTC","id":"{x}","ch":0,"data":{"day":1,"month":13,"year":24,"dow":1,"hour":0,"min":0,"sec":0}})") << 4100;
    // Dates are checked as calendar dates, so 30 February fails even though each field alone is in
    // range.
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
    // Rows without the id "{x}" expect the exception to carry an empty id.
    const bool hasId = frame.contains(R"("id":"{x}")");
    const int framesBefore = sim.frames.size();

    // The end-of-request bytes are appended here, so even a body that is not JSON arrives as a
    // whole request.
    sim.writeRaw(frame + "\x02\x0a", hasId ? "{x}" : QString());
    // Exactly one exception must come, and it is the first frame after start-up.
    QVERIFY(QTest::qWaitFor([&] { return sim.countFrames("exception") == 1; }, timeoutMs));
    const QJsonObject exception = sim.frames.at(framesBefore);
    QCOMPARE(exception.value("erc").toInt(), erc);
    QVERIFY(!exception.value("exception").toString().isEmpty());
    QCOMPARE(exception.value("id").toString(), hasId ? QString("{x}") : QString());
    // toInt(0) reads a missing ch as 0; only a negative ch would mark the exception as fatal.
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
    // All three requests go in one write, so both getMaxBr requests arrive while the reboot still
    // holds channel 0.
    sim.writeRaw(requestFrame(reboot) + requestFrame(sameChannel) + requestFrame(otherChannel), "{a}");
    sim.writeRaw({}, "{b}");
    sim.writeRaw({}, "{c}");

    QCOMPARE(sim.answerTo("{a}").value("result"), QJsonValue(true));
    // The request on the busy channel is refused at once with 4107 and keeps its ch, while the
    // other channel is served normally.
    QCOMPARE(sim.findAnswer("{b}").value("erc").toInt(), 4107);
    QCOMPARE(sim.findAnswer("{b}").value("ch").toInt(), 0);
    QCOMPARE(sim.findAnswer("{c}").value("result"), QJsonValue(100));
    // Both answers come before the reboot's, so neither the refusal nor the other channel waits
    // for the running job.
    QVERIFY(sim.indexOfAnswer("{b}") < sim.indexOfAnswer("{a}"));
    QVERIFY(sim.indexOfAnswer("{c}") < sim.indexOfAnswer("{a}"));
    // Once the reboot has ended, channel 0 serves requests again.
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
    // The cancel finds the job by its id, not by channel: ch 2 still cancels the job running on
    // channel 0.
    const QJsonObject cancel{{"cmd", "cancel"}, {"ch", 2}, {"id", "{a}"}};
    // Cancelling an unknown id must produce no frame at all, not even an exception.
    const QJsonObject cancelUnknown{{"cmd", "cancel"}, {"ch", 0}, {"id", "{nothing}"}};
    const QJsonObject second{{"cmd", "reboot"}, {"ch", 0}, {"id", "{c}"}};
    sim.writeRaw(requestFrame(first) + requestFrame(cancel) + requestFrame(cancelUnknown) + requestFrame(second), "{c}");

    // The second reboot on channel 0 succeeds only if the cancelled job freed the channel, and no
    // frame ever carries the cancelled or unknown id.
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
    // NCB 2.3 never answers, while 1.1 fails the two named commands with the given codes and
    // answers everything else.
    home.writeState(object(R"({"ncbs": {"2.3": {"answers": false}, "1.1": {"fail": {"getMaxBr": 4098, "reboot": 4108}}}})"));
    SimProcess sim(home.path());
    QVERIFY(sim.start());

    QVector<int> answering;
    for (const QJsonObject& info : sim.infos("connect_indication"))
        answering << info.value("data").toObject().value("ch").toInt();
    // Channel 2 (NCB 2.3) stays listed among the four channels but gets no connect_indication.
    QCOMPARE(answering, QVector<int>({0, 1, 3}));
    QCOMPARE(sim.infos("channels").first().value("data").toArray().size(), 4);

    const QJsonObject silent = sim.call("getMaxBr", 2);
    // A silent NCB yields 4104 with its channel and no result, for setters as well as getters.
    QCOMPARE(silent.value("erc").toInt(), 4104);
    QCOMPARE(silent.value("ch").toInt(), 2);
    QVERIFY(!silent.contains("result"));
    QCOMPARE(sim.call("setMaxBr", 2, 50).value("erc").toInt(), 4104);
    QCOMPARE(sim.call("getMaxBr", 0).value("erc").toInt(), 4098);
    QCOMPARE(sim.call("reboot", 0).value("erc").toInt(), 4108);
    // Commands missing from the fail map still answer on the same NCB.
    QCOMPARE(sim.result("getCS", 0), QJsonValue("ASC"));
    QVERIFY(sim.quit());
    QVERIFY2(sim.problems.isEmpty(), qPrintable(sim.problems.join('\n')));
}

void TestSimulator::debugMonitor()
{
    DataHome home;
    SimProcess sim(home.path());
    QVERIFY(sim.start());
    // Monitor frames from start-up are counted so that only later ones are compared.
    const int monitorsAtStart = sim.countFrames("monitor");

    QCOMPARE(sim.result("getMaxBr", 0), QJsonValue(100));
    // Before debugOn, requests produce no monitor lines.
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
    // Each request on the monitored NCB gives two lines: one naming 1.1, the command and the id,
    // and one naming 1.1 and the id for the reply.
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines.at(0).contains("1.1") && lines.at(0).contains("getMaxBr") && lines.at(0).contains(id));
    QVERIFY(lines.at(1).contains("1.1") && lines.at(1).contains(id));

    const int monitorsWhileOn = sim.countFrames("monitor");
    // Monitoring is per NCB, so debugOn on channel 0 leaves channel 1's traffic unmonitored.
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
    // Putting 1.1 under remote control (K) keeps scenarios from changing the groups while the
    // counters are measured.
    home.writeState(object(R"({"timeScale": 1200, "ncbs": {"1.1": {"cs": "K"}}})"));
    SimProcess sim(home.path());
    QVERIFY(sim.start());

    const QJsonObject lit = sim.call("setBR", 0, value(R"({"ip": [1, 1, 1, 255], "br": 255})"));
    QCOMPARE(lit.value("result"), QJsonValue(true));
    QCOMPARE(sim.result("setBR", 0, value(R"({"ip": [1, 1, 2, 255], "br": 51})")), QJsonValue(true));
    QJsonObject downloaded;
    // PCdownload is polled until group 1 reaches 150 counts, about 150 × 25 = 3750 ms of real
    // time; the 60 s limit only catches a stuck counter.
    QVERIFY(QTest::qWaitFor([&] {
        downloaded = sim.call("PCdownload", 0);
        return powerRecord(downloaded.value("result").toArray().at(0)).totalFull >= 150;
    }, 60000));

    // A job's reply leaves right after its work: the stamps of the two replies bound the time the
    // first group burnt, whatever the round trips took.
    const QJsonArray records = downloaded.value("result").toArray();
    const PowerRecord full = powerRecord(records.at(0));
    const PowerRecord dimmed = powerRecord(records.at(1));
    const PowerRecord dark = powerRecord(records.at(2));
    // The stamps are real milliseconds, and multiplying by 1200 gives simulated ms; for example,
    // 4000 ms between the replies is 4 800 000 simulated ms, or 160 counts of 30 000 ms, with a
    // tolerance of 2 counts.
    const double burntMs = (downloaded.value("tm").toDouble() - lit.value("tm").toDouble()) * 1200;
    const double expectedCounts = burntMs / 30000;
    QVERIFY2(qAbs(double(full.totalFull) - expectedCounts) <= 2,
             qPrintable(QString("%1 counts in %2 simulated s").arg(full.totalFull).arg(burntMs / 1000)));
    // At brightness 255 the dimmed counter grows as fast as the full one, and the period counters
    // match the totals because nothing cleared them.
    QCOMPARE(full.totalDimmed, full.totalFull);
    QCOMPARE(full.periodFull, full.totalFull);
    QCOMPARE(full.br, 255);
    QVERIFY(dimmed.totalFull > 0);
    QVERIFY(qAbs(double(dimmed.totalDimmed) - dimmed.totalFull / 5.0) <= 1.0); // 51 is a fifth of 255
    // Group 3 was never lit, so both of its totals stay at zero.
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
    // days is a weekday bit mask, so 16 selects only Friday; a record with dom and month at 0 is a
    // weekday record.
    QTest::newRow("weekday point")
        << friday << QJsonDocument::fromJson(R"([{"hour": 18, "minute": 0, "days": 16, "dom": 0, "month": 0, "grNo": 3, "br": 128}])").array()
        << "S" << "2024-03-01 18:00:00" << 3 << 128;
    // Mask 8 lacks Friday's bit, so the 18:00 record never fires and the first indication is the
    // 18:01 one.
    QTest::newRow("other weekday skipped")
        << friday << QJsonDocument::fromJson(R"([{"hour": 18, "minute": 0, "days": 8, "dom": 0, "month": 0, "grNo": 3, "br": 10},
                                                 {"hour": 18, "minute": 1, "days": 16, "dom": 0, "month": 0, "grNo": 3, "br": 20}])").array()
        << "S" << "2024-03-01 18:01:00" << 3 << 20;
    // The all-days record at 18:00 would match, yet the first indication expected is the dated one
    // at 18:01, so a dated record for the day keeps the weekday records from firing.
    QTest::newRow("date beats weekday")
        << friday << QJsonDocument::fromJson(R"([{"hour": 18, "minute": 0, "days": 127, "dom": 0, "month": 0, "grNo": 5, "br": 10},
                                                 {"hour": 18, "minute": 1, "days": 0, "dom": 1, "month": 3, "grNo": 5, "br": 200}])").array()
        << "S" << "2024-03-01 18:01:00" << 5 << 200;
    // A record dated 2 March does not apply on 1 March, so the weekday record fires instead.
    QTest::newRow("other date skipped")
        << friday << QJsonDocument::fromJson(R"([{"hour": 18, "minute": 0, "days": 0, "dom": 2, "month": 3, "grNo": 5, "br": 10},
                                                 {"hour": 18, "minute": 1, "days": 16, "dom": 0, "month": 0, "grNo": 5, "br": 66}])").array()
        << "S" << "2024-03-01 18:01:00" << 5 << 66;
    // A record dated 1 March at 00:00 is expected to switch at 00:00 on 2 March, the first
    // midnight after the clock is set.
    QTest::newRow("dated point after midnight")
        << "2024-03-01 23:59:00" << QJsonDocument::fromJson(R"([{"hour": 0, "minute": 0, "days": 0, "dom": 1, "month": 3, "grNo": 16, "br": 77}])").array()
        << "S" << "2024-03-02 00:00:00" << 16 << 77;
    // Under K, the same all-days record must not fire at all, and the group's brightness stays 0.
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
    // The NCB starts under K, so no scenario can fire before setCS; the records and the clock are
    // in place before the source is switched.
    home.writeState(object(R"({"timeScale": 120, "ncbs": {"1.1": {"cs": "K", "ntx": 1}}})"));
    SimProcess sim(home.path());
    QVERIFY(sim.start());

    QCOMPARE(sim.result("SceneryUpload", 0, records), QJsonValue(true));
    QCOMPARE(sim.result("setRTC", 0, clockData(QDateTime::fromString(clock, "yyyy-MM-dd HH:mm:ss"))), QJsonValue(true));
    QCOMPARE(sim.result("setCS", 0, source), QJsonValue(true));
    if (switchTime.isEmpty()) {
        const QDateTime later = QDateTime::fromString(clock, "yyyy-MM-dd HH:mm:ss").addSecs(180);
        // With no switch expected, the test waits until the NCB clock is 180 simulated seconds
        // past the start, about 1.5 s of real time, and then requires that no indication was sent.
        QVERIFY(QTest::qWaitFor([&] { return clockTime(sim.result("getRTC", 0)) > later; }, timeoutMs));
        QVERIFY(sim.infos("indication").isEmpty());
    } else {
        QVERIFY(QTest::qWaitFor([&] { return !sim.infos("indication").isEmpty(); }, timeoutMs));
        const QJsonObject data = sim.infos("indication").first().value("data").toObject();
        QCOMPARE(data.value("what").toString(), QString("scen_ind"));
        QCOMPARE(data.value("time").toString(), switchTime);
        const QJsonObject payload = data.value("payload").toObject();
        // The indication addresses the group as 1.1 plus its number and carries the ntx that the
        // state file set.
        QCOMPARE(payload.value("addr").toArray(), (QJsonArray{1, 1, group}));
        QCOMPARE(payload.value("br").toInt(), br);
        QCOMPARE(payload.value("ntx").toInt(), 1);
    }
    // The group's power record, at index group − 1, must show the brightness after the switch, or
    // 0 when none happened.
    QCOMPARE(powerRecord(sim.result("PCdownload", 0).toArray().at(group - 1)).br, br);
    QVERIFY(sim.quit());
    QVERIFY2(sim.problems.isEmpty(), qPrintable(sim.problems.join('\n')));
}

void TestSimulator::endOfSession_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<bool>("closeInput");

    // The rows end the session either by quit or by closing the driver's input, each with and
    // without a reboot still running.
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
    // An id is passed only when a request was written.
    sim.writeRaw(before, before.isEmpty() ? QString() : "{a}");
    if (closeInput) {
        sim.process.closeWriteChannel();
        QVERIFY(sim.endedCleanly());
    } else {
        QVERIFY(sim.quit());
    }
    // An interrupted job never answers, whichever way the session ended.
    QVERIFY(sim.findAnswer("{a}").isEmpty());
}

void TestSimulator::keepsReadingWhileOutputIsFull()
{
#ifdef Q_OS_UNIX
    // Its output goes to a FIFO that nobody reads until every request is written: a driver that
    // stopped reading while its output is full would leave our writes hanging.
    DataHome home;
    QProcess process;
    // startWithUnreadOutput returns the FIFO's descriptor, which is negative on failure.
    const int fd = startWithUnreadOutput(home, process);
    QVERIFY(fd >= 0);

    const int requestCount = 4000;
    QByteArray requests;
    // The 4000 requests are spread over channels 0 to 3, each with its own id.
    for (int i = 0; i < requestCount; ++i)
        requests += requestFrame({{"cmd", "getMaxBr"}, {"ch", i % 4}, {"id", QString("{%1}").arg(i)}});
    process.write(requests);
    // All bytes must leave within 30 s even though the output FIFO is not read yet, so the driver
    // must keep reading input while its own writes are blocked.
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
    // Every distinct id must have been answered, not merely 4000 answers counted.
    QCOMPARE(answered.size(), requestCount);
    // The quit request carries no id; exit code 0 shows a normal end.
    process.write(requestFrame({{"cmd", "quit"}}));
    QVERIFY(process.waitForFinished(timeoutMs));
    QCOMPARE(process.exitCode(), 0);
    ::close(fd);
#else
    QSKIP("needs a FIFO");
#endif
}

void TestSimulator::requestWithoutEndIsDropped()
{
    DataHome home;
    SimProcess sim(home.path());
    QVERIFY(sim.start());
    // 17 MiB with no end marker is more than the driver takes as one request.
    QByteArray endless(17 * 1024 * 1024, 'x');
    sim.writeRaw(endless);
    // This tail ends the oversized request, and the whole of it is dropped as one request.
    sim.writeRaw("more of it\x02\n");
    // The next request is answered normally, so dropping the long one does not stall the reader.
    QCOMPARE(sim.result("getMaxBr", 0), QJsonValue(100));
    QVERIFY(QTest::qWaitFor([&] { return sim.countFrames("exception") == 1; }, timeoutMs));
    QJsonObject dropped;
    for (const QJsonObject& frame : qAsConst(sim.frames)) {
        if (frame.contains("exception"))
            dropped = frame;
    }
    // Only the last exception frame is kept, and there must be exactly one, with code 4100 and a
    // text naming the limit.
    QCOMPARE(dropped.value("erc").toInt(), 4100);
    QVERIFY2(dropped.value("exception").toString().startsWith("Request longer than"),
             qPrintable(dropped.value("exception").toString()));
    QVERIFY(sim.quit());
}

QTEST_GUILESS_MAIN(TestSimulator)
#include "tst_simulator.moc"
