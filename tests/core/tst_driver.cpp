/*
 * Runs Driver against a scripted fake child process and records every signal the link emits as a
 * line of text. It checks how NUL-separated JSON frames from the child's output are split, decoded
 * and routed to monitor, receive, info, progress, error or fatal, and how standard error reaches
 * the debug log. It also covers how exits, shutdown, stalls, oversized frames and failed starts
 * are reported. Each test writes a script to a temporary file, points the fake at it through
 * FAKEDRIVER_SCRIPT and attaches, while SignalLog records the signals and TIMED_VERIFY waits for
 * an expected line. Debug messages are collected into debugLines, which init empties before each
 * test function, so tests can count the link's own debug lines.
 */
#include "driver.h"
#include "driverid.h"
#include "filecontent.h"
#include "globals.h"
#include "loopbeneathsignalcheck.h"
#include "terminationsignal.h"
#include "testpaths.h"
#include "timedwait.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <csignal>

namespace {

// The receive and info lines go through QJsonDocument, so their keys come out in QJsonObject's
// sorted order, while the <<RX>> monitor line keeps the child's raw text:
// {"monitor":null,"id":"a",...} is received as {"id":"a","monitor":null,...}.
QString compact(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Every signal of one link as a line of text, in the order they came.
class SignalLog : public QObject
{
public:
    // Every connection uses the log as its context, so the connections end with the log or with
    // the driver, whichever goes first; this matters in the tests that delete the driver from a
    // handler.
    explicit SignalLog(Driver* driver)
    {
        connect(driver, &Driver::monitor, this, [this](QString line) { events << "monitor: " + line; });
        connect(driver, &Driver::receive, this, [this](const QJsonObject& o) { events << "receive: " + compact(o); });
        connect(driver, &Driver::info, this, [this](const QJsonObject& o) { events << "info: " + compact(o); });
        connect(driver, &Driver::error, this, [this](QString message, QString id) {
            events << "error: " + message + " | " + id;
        });
        connect(driver, &Driver::fatal, this, [this](QString message) { events << "fatal: " + message; });
        connect(driver, &Driver::ended, this, [this](QString message) { events << "ended: " + message; });
        connect(driver, &Driver::stalled, this, [this] { events << "stalled"; });
        connect(driver, &Driver::progress, this, [this](int percent) {
            events << "progress: " + QString::number(percent);
        });
    }

    // Without the link's own process and request lines.
    QStringList frameEvents() const
    {
        // Keeps only the decoded frames and the error, ended and stalled lines, so framing rows
        // can compare them without the start, exit and send lines the link adds itself.
        QStringList frames;
        for (const QString& event : events)
            if (!event.startsWith("monitor: <<EVENT>>") && !event.startsWith("monitor: <<TX>>"))
                frames << event;
        return frames;
    }

    bool has(const QString& event) const { return events.contains(event); }
    bool hasPrefix(const QString& prefix) const
    {
        return std::any_of(events.begin(), events.end(), [&](const QString& e) { return e.startsWith(prefix); });
    }

    QStringList events;
};

// The debug log, captured so the tests can see the link's debug lines.
QStringList debugLines;
// The filter that was installed before ours; enableDefaultDebug calls it first so that the default
// category's debug output is still switched on afterwards.
QLoggingCategory::CategoryFilter previousFilter = nullptr;

void enableDefaultDebug(QLoggingCategory* category)
{
    if (previousFilter)
        previousFilter(category);
    // Only the "default" category gets debug output turned on, which is where plain qDebug lines
    // such as "Process didn't finish, kill" land.
    if (qstrcmp(category->categoryName(), "default") == 0)
        category->setEnabled(QtDebugMsg, true);
}

void captureMessage(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // Debug lines go only into debugLines; everything else still reaches stderr so warnings stay
    // visible in the test output.
    if (type == QtDebugMsg)
        debugLines << message;
    else
        fprintf(stderr, "%s\n", qPrintable(message));
}

// The monitor line of the last frame each framing script writes; seeing it means every earlier
// frame has been handled.
const QString endLine = QStringLiteral("monitor: end of script");

// The stall time of the tests that show a stall.
const int stallMs = 2000;

} // namespace

class TestDriver : public QObject
{
    Q_OBJECT

    // CTest runs every other function in one of two parts: the long ones alternate.
private slots:
    void initTestCase();
    void init();

    void framing_data();
    void framing();
    void sendWritesOneCompactFrame();
    void sendWithoutRunningChildSendsNothing();
    void standardErrorGoesToDebugLog();
    void exitCode_data();
    void exitCode();
    void shutdownSendsQuitOnce();
    void shutdownKillsChildThatIgnoresQuit();
    void stallCountsOnlyUntakenInput_data();
    void stallCountsOnlyUntakenInput();
    void endRequestCutsShutdownWaitShort_data();
    void endRequestCutsShutdownWaitShort();
    void oversizedFrameIsReportedOnce();
    void attachMissingProgram_data();
    void attachMissingProgram();
    void receiverEndsLinkInsideSignal_data();
    void receiverEndsLinkInsideSignal();
    void bytesLeftByNestedGuardAreTaken();
    void simulatorStartsInOrderAndAnswers();

private:
    QString writeScript(const QString& script);
    bool attachFake(Driver& driver, const QString& script);

    // Holds the redirected data and config directories and every script file for the whole run.
    QTemporaryDir home;
    // Counts the scripts written so far, so each one gets a new file name: script1.txt,
    // script2.txt and so on.
    int scripts = 0;
};

void TestDriver::initTestCase()
{
    QVERIFY(home.isValid());
    // The standard data and config locations are moved into the temporary directory, so anything
    // the link writes there stays inside it.
    qputenv("XDG_DATA_HOME", home.filePath("data").toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toLocal8Bit());
    // Every test that attaches the fake needs the built fake driver, so its absence fails the run
    // at once.
    QVERIFY(QFileInfo(TestPaths::fakeDriver()).isExecutable());
    // The filter and the handler are installed once for the whole run, and the previous filter is
    // kept so it can be chained.
    previousFilter = QLoggingCategory::installFilter(enableDefaultDebug);
    qInstallMessageHandler(captureMessage);
}

void TestDriver::init()
{
    // init runs before each test function and each data row, so debug counts such as the two "Send
    // while driver not running" lines cover one row only.
    debugLines.clear();
}

QString TestDriver::writeScript(const QString& script)
{
    const QString path = home.filePath(QStringLiteral("script%1.txt").arg(++scripts));
    writeFile(path, script.toUtf8());
    return path;
}

bool TestDriver::attachFake(Driver& driver, const QString& script)
{
    // The variable is set before attach so the fake started by attach can find this row's script.
    qputenv("FAKEDRIVER_SCRIPT", writeScript(script).toLocal8Bit());
    return driver.attach(TestPaths::fakeDriver().toStdString());
}

void TestDriver::framing_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("expected");

    const QString reply = R"({"id":"a","result":1})";
    // A reply frame gives two events in this order: its raw <<RX>> monitor line, then the receive
    // signal.
    const QStringList replyEvents{"monitor: <<RX>>: " + reply, "receive: " + reply};
    // Qt's own message for the text hello is asked for here, so the expected parse error follows
    // whatever wording the installed Qt uses.
    const QString parserText = [] {
        QJsonParseError parseError;
        QJsonDocument::fromJson("hello", &parseError);
        return parseError.errorString();
    }();
    const QString ownId = Driver_ID.toString();

    QTest::newRow("two frames in one read")
        << R"(out {"id":"a","result":1}\0{"id":"b","result":2}\0)"
        << (replyEvents + QStringList{R"(monitor: <<RX>>: {"id":"b","result":2})", R"(receive: {"id":"b","result":2})"});
    // The sleep between the two out lines makes the frame arrive in two reads, so the link must
    // keep the first half until the NUL comes.
    QTest::newRow("frame split over two reads") << "out {\"id\":\"a\",\nsleep 300\nout \"result\":1}\\0" << replyEvents;
    // Empty frames, a lone NUL or two NULs in a row, give no event at all.
    QTest::newRow("lone and double NULs") << "out \\0\nout \\0\\0{\"id\":\"a\",\"result\":1}\\0\\0" << replyEvents;
    QTest::newRow("white space around the frame text")
        << "out \\n  {\"id\":\"a\",\"result\":1}\\t\\n\\0" << replyEvents;
    QTest::newRow("reply with non-ASCII text")
        << R"(out {"id":"ä","result":"€"}\0)"
        << QStringList{R"(monitor: <<RX>>: {"id":"ä","result":"€"})", R"(receive: {"id":"ä","result":"€"})"};
    // A frame with progress gives only the progress signal, even though it also carries a monitor
    // text.
    QTest::newRow("progress wins over monitor")
        << R"(out {"progress":40,"monitor":"x"}\0)" << QStringList{"progress: 40"};
    // A null monitor counts as no monitor text, so the frame is handled as a reply.
    QTest::newRow("null monitor makes a reply")
        << R"(out {"monitor":null,"id":"a","result":1}\0)"
        << QStringList{R"(monitor: <<RX>>: {"monitor":null,"id":"a","result":1})",
                       R"(receive: {"id":"a","monitor":null,"result":1})"};
    // tm is in milliseconds: 5123 gives 05.123, 7 gives 00.007, 123456 gives 123.456, so seconds
    // have at least two digits and milliseconds three, and the monitor text is trimmed.
    QTest::newRow("monitor text with time") << R"(out {"tm":5123,"monitor":"  hällo  "}\0)"
                                            << QStringList{"monitor: 05.123: hällo"};
    QTest::newRow("short and long times")
        << R"(out {"tm":7,"monitor":"a"}\0{"tm":123456,"monitor":"b"}\0)"
        << QStringList{"monitor: 00.007: a", "monitor: 123.456: b"};
    QTest::newRow("monitor that is no text") << R"(out {"monitor":5}\0)" << QStringList{"monitor: "};
    // ch -1 makes the exception fatal; with no channel, or a channel of a request, it is an error
    // carrying the frame's id, or an empty id when there is none.
    QTest::newRow("fatal exception") << R"(out {"exception":"boom","ch":-1}\0)"
                                     << QStringList{"monitor: <<EXCEPTION>>: boom", "fatal: <<EXCEPTION>>: boom"};
    QTest::newRow("exception without channel") << R"(out {"exception":"boom"}\0)"
                                               << QStringList{"monitor: <<EXCEPTION>>: boom",
                                                              "error: <<EXCEPTION>>: boom | "};
    QTest::newRow("exception of a request") << R"(out {"exception":"boom","ch":2,"id":"r1"}\0)"
                                            << QStringList{"monitor: <<EXCEPTION>>: boom",
                                                           "error: <<EXCEPTION>>: boom | r1"};
    // With erc the text of the error code takes the place of the <<EXCEPTION>> marker; -4104 gives
    // the same text as 4104, and 0 gives Unknown error.
    QTest::newRow("exception with code") << R"(out {"exception":"boom","erc":4104}\0)"
                                         << QStringList{"monitor: Not connected\nboom",
                                                        "error: Not connected\nboom | "};
    QTest::newRow("exception with code 0") << R"(out {"exception":"boom","erc":0}\0)"
                                           << QStringList{"monitor: Unknown error\nboom",
                                                          "error: Unknown error\nboom | "};
    QTest::newRow("exception with negative code") << R"(out {"exception":"boom","erc":-4104}\0)"
                                                  << QStringList{"monitor: Not connected\nboom",
                                                                 "error: Not connected\nboom | "};
    // The lowest 32-bit value has no positive counterpart, so its expected text names 2147483647
    // instead.
    QTest::newRow("exception with the lowest code") << R"(out {"exception":"boom","erc":-2147483648}\0)"
                                                    << QStringList{"monitor: Error number 2147483647\nboom",
                                                                   "error: Error number 2147483647\nboom | "};
    QTest::newRow("fatal exception with time")
        << R"(out {"tm":5123,"exception":"boom","ch":-1}\0)"
        << QStringList{"monitor: 05.123: <<EXCEPTION>>: boom", "fatal: 05.123: <<EXCEPTION>>: boom"};
    QTest::newRow("error exception with time")
        << R"(out {"tm":5123,"exception":"boom","erc":4104,"ch":0}\0)"
        << QStringList{"monitor: 05.123: Not connected\nboom", "error: 05.123: Not connected\nboom | "};
    // Info with a foreign id gives only the monitor line; the info signal comes only for the
    // link's own id.
    QTest::newRow("info of another id")
        << R"(out {"id":"{00000000-0000-0000-0000-000000000001}","info":{"event":"greeter"}}\0)"
        << QStringList{R"(monitor: <<INFO>>: {"id":"{00000000-0000-0000-0000-000000000001}","info":{"event":"greeter"}})"};
    QTest::newRow("info of the link")
        << QString(R"(out {"id":"%1","info":{"event":"greeter","data":null}}\0)").arg(ownId)
        << QStringList{QString(R"(monitor: <<INFO>>: {"id":"%1","info":{"event":"greeter","data":null}})").arg(ownId),
                       R"(info: {"data":null,"event":"greeter"})"};
    const QString bareId = Driver_ID.toString(QUuid::WithoutBraces);
    // The own id also matches without braces, and info that is not an object is emitted as an
    // empty object.
    QTest::newRow("info of the link without braces, info no object")
        << QString(R"(out {"id":"%1","info":"text"}\0)").arg(bareId)
        << QStringList{QString(R"(monitor: <<INFO>>: {"id":"%1","info":"text"})").arg(bareId), "info: {}"};
    // A frame that is not JSON gives an error under the link's own id, and decoding goes on with
    // the next frame.
    QTest::newRow("plain text, then a reply")
        << R"(out hello\0{"id":"a","result":1}\0)"
        << (QStringList{"monitor: <<ERROR>>: " + parserText, "error: Json parse error: " + parserText + " | " + ownId}
            + replyEvents);
    // A top-level array is no object, so it is received as an empty object.
    QTest::newRow("top-level array") << R"(out [1,2]\0)" << QStringList{"monitor: <<RX>>: [1,2]", "receive: {}"};
}

void TestDriver::framing()
{
    QFETCH(QString, script);
    QFETCH(QStringList, expected);

    Driver driver;
    SignalLog log(&driver);
    // The end marker is appended to every script so the test waits until all the row's frames have
    // arrived.
    QVERIFY(attachFake(driver, script + "\nout {\"monitor\":\"end of script\"}\\0"));
    TIMED_VERIFY(log.has(endLine), 10000);

    QStringList frames = log.frameEvents();
    // Only the end marker is removed; every other decoded event must match the row exactly and in
    // order.
    frames.removeAll(endLine);
    QCOMPARE(frames, expected);
    driver.shutdown();
}

void TestDriver::sendWritesOneCompactFrame()
{
    Driver driver;
    SignalLog log(&driver);
    // The fake waits for the echo request and returns it as result, so the reply shows exactly
    // what the child read from its input.
    QVERIFY(attachFake(driver, "await echo\nout {\"id\":\"echo\",\"result\":$request}\\0"));

    const QJsonObject request{{"cmd", "echo"}, {"data", QJsonObject{{"a", QJsonArray{1, "ü"}}}}};
    driver.send(request);
    TIMED_VERIFY(log.hasPrefix("receive: "), 10000);

    // The driver got exactly the compact text that was logged, nothing added.
    QVERIFY(log.has(R"(monitor: <<TX>>{"cmd":"echo","data":{"a":[1,"ü"]}})"));
    QVERIFY(log.has("receive: " + compact(QJsonObject{{"id", "echo"}, {"result", request}})));
    driver.shutdown();
}

void TestDriver::sendWithoutRunningChildSendsNothing()
{
    Driver driver;
    SignalLog log(&driver);
    // Before attach there is no child, so the send emits no signal at all, not even a <<TX>> line.
    driver.send(QJsonObject{{"cmd", "early"}});
    QVERIFY(log.events.isEmpty());

    QVERIFY(attachFake(driver, "exit 0"));
    TIMED_VERIFY(log.hasPrefix("monitor: <<EVENT>>Driver exit: "), 10000);
    QVERIFY(!driver.isRunning());
    const int before = log.events.size();
    driver.send(QJsonObject{{"cmd", "late"}});
    QCOMPARE(log.events.size(), before);
    // One debug line comes from the send before attach and one from the send after the child
    // exited.
    QCOMPARE(debugLines.count("Send while driver not running"), 2);
}

void TestDriver::standardErrorGoesToDebugLog()
{
    Driver driver;
    SignalLog log(&driver);
    // Standard error is split at newlines and at NUL, and the piece before the sleep is kept until
    // the rest of its line arrives, so par and tial are logged as one line.
    QVERIFY(attachFake(driver, "err one\\ntwo\\0par\nsleep 200\nerr tial\\n\nout {\"monitor\":\"end of script\"}\\0"));
    TIMED_VERIFY(log.has(endLine), 10000);
    TIMED_VERIFY(debugLines.filter("Driver STDERR").size() == 3, 10000);

    QCOMPARE(debugLines.filter("Driver STDERR"),
             (QStringList{R"(Driver STDERR "one")", R"(Driver STDERR "two")", R"(Driver STDERR "partial")"}));
    // Standard error produces no signal at all, only debug lines.
    QCOMPARE(log.frameEvents(), QStringList{endLine});
}

void TestDriver::exitCode_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("expected");

    // The traffic log keeps its marker; the error names the cause in words. Either exit ends
    // the link, since the link did not ask for it.
    const QString exit3 = "<<EVENT>>Driver exit: [Exit code 3/0]";
    // In the exit marker, the number after the slash is 0 for a normal exit and 1 for a crash;
    // exit code 0 ends the link without an error, any other code also gives an error under the
    // link's id.
    const QString cause = "The driver program \"" + TestPaths::fakeDriver() + "\" ended with exit code %1";
    QTest::newRow("0") << "exit 0"
                       << QStringList{"monitor: <<EVENT>>Driver exit: [Exit code 0/0]", "ended: " + cause.arg(0)};
    QTest::newRow("3") << "exit 3"
                       << QStringList{"monitor: " + exit3, "error: " + cause.arg(3) + " | " + Driver_ID.toString(),
                                      "ended: " + cause.arg(3)};
}

void TestDriver::exitCode()
{
    QFETCH(QString, script);
    QFETCH(QStringList, expected);

    Driver driver;
    SignalLog log(&driver);
    QVERIFY(attachFake(driver, script));
    TIMED_VERIFY(log.hasPrefix("monitor: <<EVENT>>Driver exit: "), 10000);
    // The whole event list is compared, so no other signal may come between the start line and the
    // exit.
    QCOMPARE(log.events, QStringList{"monitor: <<EVENT>>Driver started"} + expected);
}

void TestDriver::shutdownSendsQuitOnce()
{
    Driver driver;
    SignalLog log(&driver);
    // With an empty script the fake just waits; shutdown sends quit and returns only after the
    // child has exited, so all three events are there when it returns.
    QVERIFY(attachFake(driver, QString()));
    driver.shutdown();
    QCOMPARE(log.events, (QStringList{"monitor: <<EVENT>>Driver started", R"(monitor: <<TX>>{"cmd":"quit"})",
                                      "monitor: <<EVENT>>Driver exit: [Exit code 0/0]"}));
    QVERIFY(!driver.isRunning());

    // A second shutdown of a link that has already ended must emit nothing more.
    driver.shutdown();
    QCOMPARE(log.events.size(), 3);
}

void TestDriver::shutdownKillsChildThatIgnoresQuit()
{
    Driver driver;
    SignalLog log(&driver);
    QVERIFY(attachFake(driver, "ignore-quit"));
    QElapsedTimer clock;
    clock.start();
    driver.shutdown();

    // The fake ignores quit, so shutdown waits at least about 29 seconds before it kills the
    // child.
    QVERIFY(clock.elapsed() >= 29000);
    QVERIFY(debugLines.contains("Process didn't finish, kill"));
    QVERIFY(log.has(R"(monitor: <<TX>>{"cmd":"quit"})"));
    // Killed: a crash exit by a signal, told once.
    QCOMPARE(log.events.filter(QRegularExpression(R"(^monitor: <<EVENT>>Driver exit: \[Exit code \d+/1\])")).size(), 1);
    QCOMPARE(log.events.filter(QRegularExpression("^error: ")),
             QStringList{"error: The driver program \"" + TestPaths::fakeDriver() + "\" crashed | " + Driver_ID.toString()});
}

void TestDriver::endRequestCutsShutdownWaitShort_data()
{
    QTest::addColumn<QString>("meanwhile");
    QTest::newRow("request before the shutdown") << "";
    QTest::newRow("request during the wait") << "request";
    QTest::newRow("second shutdown during the wait") << "shutdown";
    QTest::newRow("link deleted during the wait") << "delete";
}

// The wait for a child that ignores "quit" runs the event loop, and a request to end the
// program (SIGTERM) kills the child at once, however the link was ended meanwhile.
void TestDriver::endRequestCutsShutdownWaitShort()
{
    QFETCH(QString, meanwhile);
    // Kept alive for the whole function, across every std::raise(SIGTERM) below.
    const TerminationSignal termination;
    auto* driver = new Driver;
    // Becomes null when the row deletes the driver inside the wait, so the checks below know
    // whether it may still be touched.
    const QPointer<Driver> alive(driver);
    SignalLog log(driver);
    QVERIFY(attachFake(*driver, "ignore-quit"));

    bool shutdownReturned = false;
    bool ranDuringWait = false;
    bool innerReturnedAfterKill = false;
    QTimer duringWait;
    duringWait.setSingleShot(true);
    connect(&duringWait, &QTimer::timeout, this, [&] {
        // True only if the timer fires before the outer shutdown has returned, that is, from the
        // event loop that shutdown runs while it waits.
        ranDuringWait = !shutdownReturned;
        if (meanwhile == "request") {
            std::raise(SIGTERM);
            return;
        }
        // Both wait for the child's end as well, until the request comes.
        QTimer::singleShot(0, &duringWait, [] { std::raise(SIGTERM); });
        if (meanwhile == "delete")
            delete driver;
        else
            driver->shutdown();
        // Shows that the inner call returned only after the child was killed, not before.
        innerReturnedAfterKill = debugLines.contains("Process didn't finish, kill");
    });
    // With no meanwhile action the end request is already pending when shutdown starts; otherwise
    // the zero timer fires inside shutdown's wait.
    if (meanwhile.isEmpty())
        std::raise(SIGTERM);
    else
        duringWait.start(0);
    QElapsedTimer clock;
    clock.start();
    driver->shutdown();
    shutdownReturned = true;

    // The end request must cut the wait short: it must take well under a third of
    // Driver::quitWaitMs.
    QVERIFY2(clock.elapsed() < Driver::quitWaitMs / 3, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(ranDuringWait, !meanwhile.isEmpty());
    QCOMPARE(innerReturnedAfterKill, meanwhile == "shutdown" || meanwhile == "delete");
    // However the nested calls were made, the child is killed exactly once.
    QCOMPARE(debugLines.count("Process didn't finish, kill"), 1);
    QCOMPARE(alive.isNull(), meanwhile == "delete");
    if (alive) {
        // A killed child counts as a crash, reported once; the driver was made with new, so a
        // driver still alive is deleted here.
        QCOMPARE(log.events.filter(QRegularExpression(R"(^monitor: <<EVENT>>Driver exit: \[Exit code \d+/1\])")).size(), 1);
        QVERIFY(!driver->isRunning());
        delete driver;
    }
}

void TestDriver::stallCountsOnlyUntakenInput_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("requestBytes");
    QTest::addColumn<bool>("stalled");

    // Quiet for twice the stall time once it has taken the request: busy, not hung.
    QTest::newRow("quiet after taking the request")
        << QString("await ask\nsleep %1\nout {\"id\":\"$id\",\"result\":1}\\0").arg(2 * stallMs) << 10 << false;
    // Far more than its full pipe takes.
    QTest::newRow("request left untaken") << "stop-reading" << 1024 * 1024 << true;
}

// The stall time runs only while written bytes wait for the child to take them.
void TestDriver::stallCountsOnlyUntakenInput()
{
    QFETCH(QString, script);
    QFETCH(int, requestBytes);
    QFETCH(bool, stalled);

    Driver driver;
    // The stall time is set short so the stalled row ends within seconds.
    driver.setInputWaitMs(stallMs);
    SignalLog log(&driver);
    QVERIFY(attachFake(driver, script));
    driver.send(QJsonObject{{"cmd", "ask"}, {"id", "ask"}, {"data", QString(requestBytes, QLatin1Char('x'))}});
    // The wait allows four stall times plus spare time, so the quiet row's reply after two stall
    // times still arrives.
    TIMED_VERIFY(log.has("stalled") || log.hasPrefix("receive: "), 4 * stallMs + 10000);

    QCOMPARE(log.has("stalled"), stalled);
    QCOMPARE(log.has(R"(receive: {"id":"ask","result":1})"), !stalled);
    // After a stall the link is no longer running, while the quiet row's link keeps running until
    // shutdown.
    QCOMPARE(driver.isRunning(), !stalled);
    driver.shutdown();
}

// The link kills the child itself; the child's death is no second failure to report.
void TestDriver::oversizedFrameIsReportedOnce()
{
    Driver driver;
    SignalLog log(&driver);
    // The flood line makes the fake write a frame past the 64 MB limit; the generous timeout
    // leaves room for writing that much data.
    QVERIFY(attachFake(driver, "flood 0123456789abcdef"));
    TIMED_VERIFY2(log.hasPrefix("monitor: <<EVENT>>Driver exit: "), "the flooding driver did not end", 60000);
    const QString dropped = "The driver sent a frame of more than 64 MB; connection dropped";
    // The overflow is reported once, as fatal; the child's death that follows must give no crash
    // error.
    QCOMPARE(log.events.filter(QRegularExpression("^(error|fatal): ")), QStringList{"fatal: " + dropped});
}

void TestDriver::attachMissingProgram_data()
{
    QTest::addColumn<QString>("program");
    // Whether the caller lets the error name the way back to the simulator.
    QTest::addColumn<bool>("simulatorHint");
    QTest::addColumn<QString>("cause");

    QTest::newRow("missing") << "./missing.exe" << true
                             << "was not found.\nThis suite has no driver for real controllers: Settings → Driver → "
                                "Simulation brings the simulator back.";
    QTest::newRow("missing, no hint") << "./missing.exe" << false << "was not found.";
    QTest::newRow("not executable") << "plain.txt" << true << "is not executable";
}

// One failure, one error: its cause in words; the traffic log keeps the process error number.
void TestDriver::attachMissingProgram()
{
    QFETCH(QString, program);
    QFETCH(bool, simulatorHint);
    QFETCH(QString, cause);

    // A path starting with ./ is used as given and does not exist; any other name becomes an empty
    // file in the temporary directory, created without execute permission.
    const QString path = program.startsWith("./") ? program : home.filePath(program);
    if (!program.startsWith("./")) {
        QFile plain(path);
        QVERIFY(plain.open(QIODevice::WriteOnly));
    }
    // The constructor must set requestPending, and the failed attach must set it again after it
    // was cleared.
    requestPending = false;
    Driver driver;
    QVERIFY(requestPending);
    requestPending = false;
    SignalLog log(&driver);
    driver.setSimulatorHint(simulatorHint);
    QVERIFY(!driver.attach(path.toStdString()));
    QVERIFY(requestPending);

    const QString ownId = Driver_ID.toString();
    // The failed start gives exactly two events: the traffic line with its error number and one
    // error that states the cause in words.
    QCOMPARE(log.events, (QStringList{"monitor: <<ERROR>>Driver error: " + path + ", [Error 0]",
                                      "error: The driver program \"" + path + "\" " + cause + " | " + ownId}));
    // A second attach is refused as already attached even though the first one failed to start.
    QVERIFY(!driver.attach(path.toStdString()));
    QCOMPARE(log.events.last(), "error: Driver already attached | " + ownId);

    driver.shutdown();
    // After a failed start, shutdown terminates at once instead of sending quit and waiting.
    QVERIFY(debugLines.contains("Process immediate terminate"));
}

// A receiver runs a nested event loop while the output handler is busy: the frame that arrives
// meanwhile gets refused by the handler's guard and must still be decoded afterwards, although
// the driver writes nothing more.
void TestDriver::bytesLeftByNestedGuardAreTaken()
{
    const LoopBeneathSignalAllowed nestedLoop;
    Driver driver;
    SignalLog log(&driver);
    bool nestedLoopRan = false;
    // Only the first reply runs the nested loop; the second reply comes in while this handler is
    // still running.
    connect(&driver, &Driver::receive, this, [&](const QJsonObject& reply) {
        if (reply.value("id") != "first")
            return;
        // The fake writes the second reply only after it reads next, so that reply arrives while
        // the nested loop runs inside the first receive handler.
        driver.send(QJsonObject{{"cmd", "next"}});
        QEventLoop loop;
        QTimer poll;
        connect(&poll, &QTimer::timeout, &loop, [&] {
            // The loop ends as soon as the output handler's guard has logged the refused nested
            // call, or after 10 seconds at the latest.
            if (debugLines.contains("#### readyReadStandardOutput nested invocation ####"))
                loop.quit();
        });
        poll.start(10);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        nestedLoopRan = true;
    });
    QVERIFY(attachFake(driver, "out {\"id\":\"first\",\"result\":1}\\0\nawait next\nout {\"id\":\"second\",\"result\":2}\\0"));

    TIMED_VERIFY(nestedLoopRan, 15000);
    QVERIFY(debugLines.contains("#### readyReadStandardOutput nested invocation ####"));
    // After the nested loop has ended, the bytes the guard refused must still be decoded, even
    // though the fake writes nothing more.
    TIMED_VERIFY(log.has(R"(receive: {"id":"second","result":2})"), 10000);
    driver.shutdown();
}

void TestDriver::receiverEndsLinkInsideSignal_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<bool>("deleteLink");

    // Every script ends its trigger frame with this reply in the same output, so the reply is
    // already buffered when the link is ended and must never be reported.
    const QString lateReply = R"({"id":"late","result":1}\0)";
    const QString fatal = R"(out {"exception":"boom","ch":-1}\0)" + lateReply;
    const QString reply = R"(out {"id":"now","result":1}\0)" + lateReply;
    const QString progress = R"(out {"progress":5}\0)" + lateReply;
    const QString info = QString(R"(out {"id":"%1","info":{"event":"greeter"}}\0)").arg(Driver_ID.toString()) + lateReply;
    const QString notJson = "out hello\\0" + lateReply;

    // Each of the nine triggers is run once with delete and once with shutdown, which gives
    // eighteen rows.
    for (const bool deleteLink : {true, false}) {
        const char* action = deleteLink ? "delete" : "shutdown";
        QTest::addRow("%s in fatal", action) << fatal << "fatal" << deleteLink;
        QTest::addRow("%s in receive", action) << reply << "receive" << deleteLink;
        QTest::addRow("%s in progress", action) << progress << "progress" << deleteLink;
        QTest::addRow("%s in info", action) << info << "info" << deleteLink;
        QTest::addRow("%s in parse error", action) << notJson << "error" << deleteLink;
        QTest::addRow("%s in reply line", action) << reply << "<<RX>>" << deleteLink;
        // Exit code 3 triggers through the error signal, exit code 0 through ended.
        QTest::addRow("%s in exit error", action) << "exit 3" << "error" << deleteLink;
        QTest::addRow("%s in end", action) << "exit 0" << "ended" << deleteLink;
        // This row ends the link while attach itself is still emitting the start line.
        QTest::addRow("%s in start line", action) << "" << "<<EVENT>>Driver started" << deleteLink;
    }
}

// The main window stops and deletes the link from its handlers; nothing of the link may be used
// after that, and nothing more may be reported (the sanitizer build shows a use after free).
void TestDriver::receiverEndsLinkInsideSignal()
{
    QFETCH(QString, script);
    QFETCH(QString, trigger);
    QFETCH(bool, deleteLink);
    // The shutdown waits for the child's end with the event loop running.
    const LoopBeneathSignalAllowed shutdownWait;

    auto* driver = new Driver;
    QPointer<Driver> guard(driver);
    SignalLog log(driver);
    bool triggered = false;
    // The flag makes the link end only once, even if the triggering signal is emitted again.
    auto endLink = [&] {
        if (triggered)
            return;
        triggered = true;
        if (deleteLink)
            delete driver;
        else
            driver->shutdown();
    };
    if (trigger == "fatal")
        connect(driver, &Driver::fatal, this, endLink);
    else if (trigger == "receive")
        connect(driver, &Driver::receive, this, endLink);
    else if (trigger == "progress")
        connect(driver, &Driver::progress, this, endLink);
    else if (trigger == "info")
        connect(driver, &Driver::info, this, endLink);
    else if (trigger == "error")
        connect(driver, &Driver::error, this, endLink);
    else if (trigger == "ended")
        connect(driver, &Driver::ended, this, endLink);
    else
        connect(driver, &Driver::monitor, this, [&](QString line) {
            if (line.startsWith(trigger))
                endLink();
        });

    const bool attached = attachFake(*driver, script);
    TIMED_VERIFY(triggered, 10000);
    QCOMPARE(guard.isNull(), deleteLink);
    // Attach reports failure only when the link was ended from its own start line.
    QCOMPARE(attached, !trigger.startsWith("<<EVENT>>"));

    // Whatever the link had still buffered stays unreported.
    QTest::qWait(300);
    QVERIFY(!log.has(R"(receive: {"id":"late","result":1})"));
    // A link ended by its receiver was not lost.
    QCOMPARE(log.hasPrefix("ended: "), trigger == "ended");
    if (!deleteLink) {
        QVERIFY(!driver->isRunning());
        delete driver;
    }
}

void TestDriver::simulatorStartsInOrderAndAnswers()
{
    // This test uses the real simulating driver, not the fake, so it needs that program to be
    // built.
    QVERIFY2(QFileInfo(TestPaths::simulator()).isExecutable(), "the simulating driver is not built");
    Driver driver;
    SignalLog log(&driver);
    QStringList events;
    connect(&driver, &Driver::info, this,
            [&](const QJsonObject& info) { events << info.value("event").toString(); });
    QVERIFY(driver.attach(TestPaths::simulator().toStdString()));
    TIMED_VERIFY(events.contains("init_done"), 10000);

    // The built-in site: one direct NCB and three behind an LRR port.
    QCOMPARE(events, (QStringList{"greeter", "channels", "connect_indication", "connect_indication",
                                  "connect_indication", "connect_indication", "init_done"}));
    // Every info event also gets a monitor line with a time of at least two second digits and
    // three millisecond digits.
    const QRegularExpression timedInfo(R"(^monitor: \d{2,}\.\d{3}: <<INFO>>: \{)");
    QCOMPARE(log.events.filter(timedInfo).size(), events.size());

    const QString id = QUuid::createUuid().toString();
    driver.send(QJsonObject{{"cmd", "getMaxBr"}, {"id", id}, {"ch", 0}});
    TIMED_VERIFY(log.hasPrefix("receive: "), 10000);
    // mid(9) cuts the nine characters of "receive: " so the rest parses as the reply.
    const QString reply = log.events.filter(QRegularExpression("^receive: ")).first().mid(9);
    const QJsonObject replyObject = QJsonDocument::fromJson(reply.toUtf8()).object();
    QCOMPARE(replyObject.value("id").toString(), id);
    QVERIFY(replyObject.contains("result"));

    const QString badId = QUuid::createUuid().toString();
    driver.send(QJsonObject{{"cmd", "noSuchCommand"}, {"id", badId}, {"ch", 0}});
    TIMED_VERIFY(log.hasPrefix("error: "), 10000);
    const QString error = log.events.filter(QRegularExpression("^error: ")).first();
    // The unknown command comes back as an error with a time prefix, under the id of the failed
    // request.
    QVERIFY2(error.contains(QRegularExpression(R"(^error: \d{2,}\.\d{3}: Command not found)")), qPrintable(error));
    QVERIFY(error.endsWith(" | " + badId));

    driver.shutdown();
    QVERIFY(log.has("monitor: <<EVENT>>Driver exit: [Exit code 0/0]"));
    // Shutting down the simulator adds no error of its own: the unknown command stays the only
    // one.
    QCOMPARE(log.events.filter(QRegularExpression("^error: ")).size(), 1);
}

QTEST_MAIN(TestDriver)
#include "tst_driver.moc"
