// The main window connected to real driver processes: our simulator and the scripted fake
// driver, each started as the window's child: connecting, the notices it shows, the site it loads.
#include "connectiontest.h"

#include <QScopeGuard>

using namespace FakeDriverScript;

// Each test gets a fresh window from init and loses it in cleanup. The run directory set in
// initTestCase stays current for all tests, and a test that changes it puts it back.
class TestConnection : public ConnectionTest
{
    Q_OBJECT

private slots:
    // The Driver menu names its programs relative to the run directory.
    void initTestCase() { QVERIFY(QDir::setCurrent(TestPaths::runDir())); }
    // The simulator keeps its files in the window's data directories too.
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }

    void simulatorConnectsDisconnectsAndReconnects();
    void simulatorThatCannotWriteItsFilesSaysWhy();
    void driverMenuStoresPathAndStarts_data();
    void driverMenuStoresPathAndStarts();
    void missingSimulatorIsNotNamedAsTheWayBack();
    void emptyDriverPathStartsNothing();
    void disconnectAsksFirst();
    void badEventsAreShown_data();
    void badEventsAreShown();
    void fatalExceptionEndsConnection();
    void driverExitEndsConnection_data();
    void driverExitEndsConnection();
    void lossOfTheOldLinkSparesTheNewLink_data();
    void lossOfTheOldLinkSparesTheNewLink();
    void noNcbFoundAsksToTryAgain_data();
    void noNcbFoundAsksToTryAgain();
    void scenarioSwitchIsToasted();
    void fatalExceptionDuringTransactionFailsIt();
    void noticesDuringOpenBoxKeepTheLink();
    void lossDuringToastIsShownAfterIt();
    void stopInsideUnitButtonClickKeepsButtonUntilClickEnds();
    void storedAreaWithoutCornersIsNoArea();
    void missingMarkerMidRunOpensNoWizardAndWritesNothing();
    void missingSitePictureKeepsEveryArea();
};

// Two rounds: the first starts with window->start and the second with the connect button. Each
// round must connect, show a single toast, load the site, and then disconnect through the same
// button after its question.
void TestConnection::simulatorConnectsDisconnectsAndReconnects()
{
    // Channels in file order: the radio devices 5.2 and 5.1 first, then the direct port as 1.1.
    const QString networkDir = home->filePath(QStringLiteral("data/veltoncb"));
    QVERIFY(QDir().mkpath(networkDir));
    writeFile(networkDir + QStringLiteral("/config.net"),
              R"({"net": [{"name": "COM3", "type": "lrr", "master_id": 5, "ncbs": [{"submaster_id": 2}, {"submaster_id": 1}]},
                          {"name": "COM1", "type": "direct"}]})");
    writeSite({record(1, 1, {areaOf(1, 100)}), record(5, 2, {areaOf(16, 1000)})});
    loadSettings(TestPaths::simulator());
    ModalAnswerer answerer(QMessageBox::Yes);
    // The bracket and the unit buttons list the units by address (1.1, 5.1, 5.2), not in the
    // channel order the network file gives.
    const QString connectedText = QStringLiteral("Connected to VeltoMOC 1.0 [1.1,5.1,5.2]");
    auto* connectButton = child<QPushButton>(*window, "connectButton");

    for (int round = 0; round < 2; ++round) {
        if (round == 0)
            window->start();
        else
            connectButton->click();
        // Right after starting, the link exists but the driver has not yet reported, so the window
        // shows the waiting state.
        verifyWaiting(*window);

        // The only box in a round is the "Connection established" toast.
        TIMED_COMPARE(answerer.count(), 1, waitMs);
        QCOMPARE(answerer.titles(), QStringList{"Connection established"});
        QCOMPARE(answerer.texts(), QStringList{connectedText});
        QCOMPARE(statusText(*window), connectedText);
        QCOMPARE(connectStyle(*window), connectedStyle);
        QVERIFY(connectEntry(*window)->isEnabled());
        QCOMPARE(connectEntry(*window)->text(), QStringLiteral("Disconnect Driver"));
        QCOMPARE(window->cursor().shape(), Qt::ArrowCursor);
        QVERIFY(!requestPending);

        QCOMPARE(buttonTexts(*window), (QStringList{"1.1", "5.1", "5.2"}));
        // Only the current unit, 1.1, is yellow; the units that are not selected are light gray.
        QCOMPARE(buttonStyles(*window), (QStringList{"background-color:yellow", "background-color:lightGray",
                                                     "background-color:lightGray"}));
        QCOMPARE(QString::fromStdString(currentNCB->toString()), QStringLiteral("1.1"));
        QCOMPARE(currentNCB->name, std::string("COM1"));
        QCOMPARE(child<QLineEdit>(*window, "liveIP1")->text(), QStringLiteral("001"));
        QCOMPARE(child<QLineEdit>(*window, "liveIP2")->text(), QStringLiteral("001"));
        // areaOf(1, ...) lands on group index 0 of 1.1 and areaOf(16, ...) on index 15 of 5.2.
        // Unit 5.1 has no area.
        QCOMPARE(areasOnMap(*window), (std::set<int>{groupId(1, 1, 0), groupId(5, 2, 15)}));
        // 5.1 had no record: it got one, and the section was saved with it.
        QCOMPARE(readJson(dataDir + QStringLiteral("/ncb.cnf")).value("ncbs").toArray().size(), 3);

        answerer.clear();
        // Clicking while connected asks first. The Yes answer disconnects before click() returns,
        // so the stopped state can be checked at once.
        connectButton->click();
        QCOMPARE(answerer.texts(), QStringList{"Do you really want to disconnect the NCB?"});
        verifyStopped(*window);
        // Cleared so that the next round counts its boxes from zero.
        answerer.clear();
    }
}

// A plain file sits where the simulator expects its data folder, so both of its writes fail. It
// still connects over the built-in site and reports each failure in an Information box.
void TestConnection::simulatorThatCannotWriteItsFilesSaysWhy()
{
    const QString networkDir = home->filePath(QStringLiteral("data/veltoncb"));
    writeFile(networkDir, "not a folder");
    loadSettings(TestPaths::simulator());
    ModalAnswerer answerer;
    window->start();
    const QString problem = QStringLiteral("System error\nVeltoMOC: Unable to write %1 \"%2/%3\": "
                                           "a part of its path is not a folder");
    // Only the network file's failure adds the note about the built-in site; the state file's
    // failure has no such suffix.
    const QStringList told{problem.arg("network file", networkDir, "config.net") + "; simulating the built-in site",
                           problem.arg("state file", networkDir, "veltomoc-state.json")};
    // Each text comes after the driver's clock time.
    const auto shown = [&answerer](const QString& text) {
        const QStringList texts = answerer.texts();
        const auto at = std::find_if(texts.begin(), texts.end(),
                                     [&text](const QString& shownText) { return shownText.endsWith(text); });
        // Gives the title of the first box whose text ends with the wanted text, or an empty
        // string until one appears, so the TIMED_COMPARE above keeps polling.
        return at == texts.end() ? QString() : answerer.titles().value(int(at - texts.begin()));
    };
    for (const QString& text : told)
        TIMED_COMPARE(shown(text), QStringLiteral("Information"), waitMs);
    // The built-in site's units are 1.1 and 2.2 to 2.4.
    TIMED_VERIFY(answerer.texts().contains(QStringLiteral("Connected to VeltoMOC 1.0 [1.1,2.2,2.3,2.4]")),
                 waitMs);
    QCOMPARE(buttonTexts(*window), (QStringList{"1.1", "2.2", "2.3", "2.4"}));
}

// Columns: the Driver menu action, whether the settings folder can be written, the driver value
// expected in gen.cnf, the value expected in the settings, and the expected box texts.
void TestConnection::driverMenuStoresPathAndStarts_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("writable");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QStringList>("boxes");

    // One box for one failure, naming its cause.
    const QStringList didNotStart{"The driver program \"./VeltoNCB.exe\" was not found.\nThis suite has no driver for "
                                  "real controllers: Settings → Driver → Simulation brings the simulator back."};
    // Each saving box's text is cut down to this prefix before the comparison.
    const QString unwritable = QStringLiteral("Unable to write file");
    QTest::newRow("live") << "actionLive" << true << "./VeltoNCB.exe" << "./VeltoNCB.exe" << didNotStart;
    QTest::newRow("simulation") << "actionSimulation" << true << "./VeltoMOC.exe" << "./VeltoMOC.exe"
                                << QStringList{"Connected to VeltoMOC 1.0 [1.1,2.2,2.3,2.4]"};
    // With the settings folder missing, gen.cnf keeps no driver, so the stored value is empty and
    // a saving box joins the others.
    QTest::newRow("live, not saved") << "actionLive" << false << "" << "./VeltoNCB" << didNotStart + QStringList{unwritable};
    QTest::newRow("simulation, not saved") << "actionSimulation" << false << "" << ""
                                           << QStringList{unwritable, "Connected to VeltoMOC 1.0 [1.1,2.2,2.3,2.4]"};
}

void TestConnection::driverMenuStoresPathAndStarts()
{
    QFETCH(QString, action);
    QFETCH(bool, writable);
    QFETCH(QString, stored);
    QFETCH(QString, kept);
    QFETCH(QStringList, boxes);

    // Precondition: the run directory has no live driver, so the Live action can never start one.
    QVERIFY(!QFile::exists(QStringLiteral("./VeltoNCB.exe")));
    // Starts from an empty driver path, so only the menu action sets one.
    loadSettings(QString());
    if (!writable)
        settings->dir = home->filePath(QStringLiteral("missing")).toStdString();
    ModalAnswerer answerer;
    child<QAction>(*window, action.toLatin1().constData())->trigger();
    // Waits until exactly as many boxes as expected have appeared.
    TIMED_COMPARE(answerer.count(), boxes.size(), waitMs);

    // The box texts, the saving one cut after its fixed part.
    QStringList seen;
    for (const QString& text : answerer.texts())
        seen << (text.startsWith("Unable to write file") ? QStringLiteral("Unable to write file") : text);
    // Both lists are sorted, so the order in which the boxes appear does not matter.
    seen.sort();
    boxes.sort();
    QCOMPARE(seen, boxes);
    QCOMPARE(QString::fromStdString(settings->driver), kept);
    QCOMPARE(readJson(dataDir + QStringLiteral("/gen.cnf")).value("driver").toString(), stored);
    // A path to the live driver leaves the window stopped; the simulator connects.
    if (kept.contains("VeltoNCB"))
        verifyStopped(*window);
    else
        QCOMPARE(connectStyle(*window), connectedStyle);
}

// Run from a folder without the simulator: its box does not send the user back to it.
void TestConnection::missingSimulatorIsNotNamedAsTheWayBack()
{
    // The home folder holds no simulator. The guard restores the run directory even when a check
    // below returns early.
    QVERIFY(QDir::setCurrent(home->path()));
    const auto backToRunDir = qScopeGuard([] { QDir::setCurrent(TestPaths::runDir()); });
    loadSettings(QString());
    ModalAnswerer answerer;
    child<QAction>(*window, "actionSimulation")->trigger();
    // Only the not-found sentence appears, without the hint that points back to Simulation.
    TIMED_COMPARE(answerer.texts(), QStringList{"The driver program \"./VeltoMOC.exe\" was not found."}, waitMs);
    verifyStopped(*window);
}

// An empty driver path gives one Error box and starts no link.
void TestConnection::emptyDriverPathStartsNothing()
{
    loadSettings(QString());
    ModalAnswerer answerer;
    window->start();
    QCOMPARE(answerer.titles(), QStringList{"Error"});
    QCOMPARE(answerer.texts(), QStringList{"No driver configured"});
    verifyStopped(*window);
}

void TestConnection::disconnectAsksFirst()
{
    // A driver that never reports anything: the link stays waiting.
    qputenv("FAKEDRIVER_SCRIPT", writeScript({}).toUtf8());
    loadSettings(TestPaths::fakeDriver());
    window->start();
    verifyWaiting(*window);

    // No keeps the waiting link as it was.
    ModalAnswerer answerer(QMessageBox::No);
    child<QPushButton>(*window, "connectButton")->click();
    QCOMPARE(answerer.texts(), QStringList{"Do you really want to disconnect the NCB?"});
    QVERIFY(window->link() != nullptr);
    QCOMPARE(connectStyle(*window), waitingStyle);

    // Yes ends the link; the question was asked a second time.
    answerer.setAnswer(QMessageBox::Yes);
    child<QPushButton>(*window, "connectButton")->click();
    QCOMPARE(answerer.count(), 2);
    verifyStopped(*window);
    // Stopping a window that is already stopped leaves it stopped.
    window->stop();
    verifyStopped(*window);
}

// Each row gives a fake driver script and the title and text of the single box it must cause.
void TestConnection::badEventsAreShown_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    const QString information = QStringLiteral("Information");
    QTest::newRow("channel without channel")
        << QStringList{eventLine("channels", QJsonArray{QJsonObject{{"port", QJsonObject{{"name", "COM4"}}}}})}
        << information << "Missing channel in info indication";
    QTest::newRow("indication without channel")
        << greeterAndChannel() + QStringList{eventLine("connect_indication", QJsonObject{{"ip", QJsonArray{5, 3}}})}
        << information << "Missing channel in info indication";
    // connectIndication(0, 5, 3) is a valid indication; only its IP is cut down to one part.
    QJsonObject shortIp = connectIndication(0, 5, 3);
    shortIp["ip"] = QJsonArray{5};
    QTest::newRow("malformed IP") << greeterAndChannel() + QStringList{eventLine("connect_indication", shortIp)}
                                  << information << "Malformed IP address in info indication";
    QJsonObject shortMac = connectIndication(0, 5, 3);
    shortMac["mac"] = QJsonArray{1, 2, 3};
    QTest::newRow("malformed MAC") << greeterAndChannel() + QStringList{eventLine("connect_indication", shortMac)}
                                   << information << "Malformed MAC address in info indication";
    QTest::newRow("unknown channel")
        << greeterAndChannel() + QStringList{eventLine("connect_indication", connectIndication(7, 5, 3))} << information
        << "Channel 7 not found";
    // The channels event comes a second time, after a channel is already registered.
    QTest::newRow("second channels")
        << greeterAndChannel() + QStringList{eventLine("channels", QJsonArray{channel(0, "COM5")})} << information
        << "Unable to register NCB object";
    QTest::newRow("unknown event") << QStringList{eventLine("bogus", QJsonObject())} << "Warning"
                                   << "Received event with unknown type \"bogus\"";
    // An info line with data but no event key.
    QTest::newRow("no event") << QStringList{infoLine({{"data", 1}})} << "Warning"
                              << "Received info event without event type";
    QTest::newRow("unknown indication")
        << QStringList{eventLine("indication", QJsonObject{{"what", "power"}, {"time", "2024-03-01 18:05:00"}})}
        << "Warning" << "Received indication with unknown what \"power\"";
    // A driver line that does not parse as JSON is reported as an Information box.
    QTest::newRow("no JSON") << QStringList{QStringLiteral("out not json\\0")} << information
                             << "Json parse error: illegal value";
}

void TestConnection::badEventsAreShown()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, title);
    QFETCH(QString, text);

    qputenv("FAKEDRIVER_SCRIPT", writeScript(lines).toUtf8());
    loadSettings(TestPaths::fakeDriver());
    ModalAnswerer answerer;
    window->start();
    // Exactly one box, and no toast, since the script never connects a unit.
    TIMED_COMPARE(answerer.count(), 1, waitMs);
    QCOMPARE(answerer.titles(), QStringList{title});
    QCOMPARE(answerer.texts(), QStringList{text});
    // A bad event ends nothing: the link still waits for the driver.
    QVERIFY(window->link() != nullptr);
    QCOMPARE(statusText(*window), QStringLiteral("Waiting for connection"));
}

void TestConnection::fatalExceptionEndsConnection()
{
    ModalAnswerer answerer(QMessageBox::No);
    // A fatal exception frame right after connecting; No declines the new attempt.
    connectByScript(oneNcbConnection() + QStringList{frameLine({{"exception", "boom"}, {"erc", 4096}, {"ch", -1}})},
                    answerer);
    // Four boxes: the toast, the error, the lost connection and the enquiry.
    TIMED_COMPARE(answerer.count(), 4, waitMs);
    // The toast is dropped so that only the boxes caused by the exception are compared.
    QCOMPARE(withoutConnectedToast(answerer.titles()), (QStringList{"Error", "Connection lost", "Enquiry"}));
    QCOMPARE(withoutConnectedToast(answerer.texts()), (QStringList{"System error\nboom", "System error\nboom", "Try again?"}));
    verifyStopped(*window);
}

// Columns: when the driver exits (while connecting, idle, or under a request), its exit code, and
// the answer to "Try again?".
void TestConnection::driverExitEndsConnection_data()
{
    QTest::addColumn<QString>("when");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<int>("answer");

    QTest::newRow("code 3 while connecting, No") << "connecting" << 3 << int(QMessageBox::No);
    QTest::newRow("code 3 while idle, Yes") << "idle" << 3 << int(QMessageBox::Yes);
    QTest::newRow("code 0 while idle, No") << "idle" << 0 << int(QMessageBox::No);
    QTest::newRow("code 3 under a request, No") << "request" << 3 << int(QMessageBox::No);
    QTest::newRow("code 0 under a request, Yes") << "request" << 0 << int(QMessageBox::Yes);
}

// The window must not stay connected to a dead child: its exit is a lost connection, told
// after its error code, if any. Nothing more goes to that child, also a request started
// while the error is shown.
void TestConnection::driverExitEndsConnection()
{
    QFETCH(QString, when);
    QFETCH(int, exitCode);
    QFETCH(int, answer);
    // The script line that makes the fake driver exit with the row's code.
    const QString exitLine = QStringLiteral("exit %1").arg(exitCode);
    ModalAnswerer answerer{QMessageBox::StandardButton(answer)};
    if (when == QLatin1String("connecting")) {
        qputenv("FAKEDRIVER_SCRIPT", writeScript(greeterAndChannel() + QStringList{exitLine}).toUtf8());
        loadSettings(TestPaths::fakeDriver());
        window->start();
    } else {
        // The driver exits only after receiving the awaited command: "go", sent idle below, or the
        // getMaxBr request.
        const QString awaited = when == QLatin1String("idle") ? "await go" : "await getMaxBr";
        connectByScript(oneNcbConnection() + QStringList{awaited, exitLine}, answerer);
    }
    // The link that "Try again?" starts connects.
    qputenv("FAKEDRIVER_SCRIPT", writeScript(oneNcbConnection()).toUtf8());
    QStringList linesAfterExit;
    bool exited = false;
    // Goes before the two: the link may outlive this function.
    const QObject exitWatch;
    // Records every monitor line that follows the driver-exit event; any <<TX>> among them would
    // be something sent to the dead child.
    connect(window->link(), &Driver::monitor, &exitWatch, [&](const QString& line) {
        if (exited)
            linesAfterExit << line;
        exited = exited || line.startsWith(QLatin1String("<<EVENT>>Driver exit: "));
    });
    int lateRequest = -1;
    // An Information box that appears while the link still exists and is idle starts a late
    // request. lateRequest keeps the transmit result and stays -1 if no such box appeared.
    answerer.answerEach<QMessageBox>([&](QMessageBox* box) {
        if (box->windowTitle() == QLatin1String("Information") && window->link() != nullptr && !requestPending) {
            IO_Dialog late(window.get(), window->link(), nullptr);
            QJsonObject request{{"cmd", "getMaxBr"}};
            lateRequest = late.transmit(request, 0);
        }
        return false;
    });

    if (when == QLatin1String("idle")) {
        window->link()->send({{"cmd", "go"}});
    } else if (when == QLatin1String("request")) {
        IO_Dialog dialog(window.get(), window->link(), nullptr);
        ModalDeadline deadline(dialog, waitMs);
        QJsonObject request{{"cmd", "getMaxBr"}};
        // The driver exits before answering, so the request fails with 0.
        QCOMPARE(dialog.transmit(request, 0), 0);
    }

    TIMED_VERIFY(answerer.texts().contains(QStringLiteral("Try again?")), waitMs);
    const QString cause =
        QStringLiteral("The driver program \"%1\" ended with exit code %2").arg(TestPaths::fakeDriver()).arg(exitCode);
    // The Information box naming the cause comes first, and only for a nonzero exit code.
    QStringList boxes{"Connection lost: " + cause, "Enquiry: Try again?"};
    if (exitCode != 0)
        boxes.prepend("Information: " + cause);
    QStringList shown;
    for (const ModalAnswerer::Seen& box : answerer.seen()) {
        // The toast appears in some rows and not in others, so it is left out of the comparison.
        if (box.title != QLatin1String("Connection established"))
            shown << box.title + ": " + box.text;
    }
    QCOMPARE(shown, boxes);
    QVERIFY2(linesAfterExit.filter(QStringLiteral("<<TX>>")).isEmpty(), qPrintable(linesAfterExit.join(' ')));
    // For example, code 3 while idle gives 0. Code 0 and the connecting row show no Information
    // box, so the result stays -1.
    QCOMPARE(lateRequest, exitCode != 0 && when != QLatin1String("connecting") ? 0 : -1);
    // Yes starts a new link, which runs the one-unit script written above and connects.
    if (answer == QMessageBox::Yes)
        TIMED_COMPARE(statusText(*window), QStringLiteral("Connected to fake 2.1 [5.3]"), waitMs);
    else
        verifyStopped(*window);
}

// Columns: the first driver's script and the boxes its loss must show, toast excluded.
void TestConnection::lossOfTheOldLinkSparesTheNewLink_data()
{
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QStringList>("boxes");

    // Both losses wait when the driver exits right after finding no NCB.
    QTest::newRow("exit after no NCB found")
        << greeterAndChannel() + QStringList{eventLine("init_done", QJsonObject()), "exit 0"}
        << QStringList{"No NCB's found", "Try again?"};
    // The second exception waits behind the first one's boxes, or comes during the shutdown.
    QTest::newRow("two fatal exceptions")
        << oneNcbConnection() + QStringList{frameLine({{"exception", "boom"}, {"erc", 4096}, {"ch", -1}}),
                                            frameLine({{"exception", "bang"}, {"erc", 4096}, {"ch", -1}})}
        << QStringList{"System error\nboom", "System error\nboom", "Try again?"};
}

// What the old link told, drained once "Try again?" has started a new link, must not end that one.
void TestConnection::lossOfTheOldLinkSparesTheNewLink()
{
    QFETCH(QStringList, script);
    QFETCH(QStringList, boxes);

    qputenv("FAKEDRIVER_SCRIPT", writeScript(script).toUtf8());
    loadSettings(TestPaths::fakeDriver());
    ModalAnswerer answerer(QMessageBox::Yes);
    window->start();
    // The script is swapped after the start, so only the link that "Try again?" starts finds it.
    qputenv("FAKEDRIVER_SCRIPT", writeScript(oneNcbConnection()).toUtf8());
    TIMED_VERIFY(answerer.texts().contains(QStringLiteral("Try again?")), waitMs);
    TIMED_COMPARE(statusText(*window), QStringLiteral("Connected to fake 2.1 [5.3]"), waitMs);
    // The new link's toast is the last box, so nothing from the old link came after it.
    TIMED_COMPARE(answerer.texts().last(), QStringLiteral("Connected to fake 2.1 [5.3]"), waitMs);
    // Exactly the old link's boxes, each shown once.
    QCOMPARE(withoutConnectedToast(answerer.texts()), boxes);
    QCOMPARE(statusText(*window), QStringLiteral("Connected to fake 2.1 [5.3]"));
}

void TestConnection::noNcbFoundAsksToTryAgain_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("finalStatus");
    QTest::newRow("no") << int(QMessageBox::No) << "Not connected";
    QTest::newRow("yes") << int(QMessageBox::Yes) << "Connected to fake 2.1 [5.3]";
}

void TestConnection::noNcbFoundAsksToTryAgain()
{
    QFETCH(int, answer);
    QFETCH(QString, finalStatus);

    // The first driver reports init_done without any unit, which the window treats as a lost
    // connection.
    qputenv("FAKEDRIVER_SCRIPT",
            writeScript(greeterAndChannel() + QStringList{eventLine("init_done", QJsonObject())}).toUtf8());
    loadSettings(TestPaths::fakeDriver());
    ModalAnswerer answerer{QMessageBox::StandardButton(answer)};
    window->start();
    // Only a second driver started after "Try again?" finds an NCB.
    qputenv("FAKEDRIVER_SCRIPT", writeScript(oneNcbConnection()).toUtf8());
    // The lost-connection box and the enquiry come first, whatever the answer.
    TIMED_VERIFY(answerer.count() >= 2, waitMs);
    QCOMPARE(answerer.titles().mid(0, 2), (QStringList{"Connection lost", "Enquiry"}));
    QCOMPARE(answerer.texts().mid(0, 2), (QStringList{"No NCB's found", "Try again?"}));
    TIMED_COMPARE(statusText(*window), finalStatus, waitMs);
    if (answer == QMessageBox::No)
        verifyStopped(*window);
    else
        TIMED_COMPARE(answerer.titles().value(2), QStringLiteral("Connection established"), waitMs);
}

// A scenario indication from a connected driver shows one Message box beside the toast and leaves
// the link connected.
void TestConnection::scenarioSwitchIsToasted()
{
    const QJsonObject payload{{"addr", QJsonArray{5, 3, 2}}, {"br", 128}, {"ntx", 4}};
    const QJsonObject indication{{"time", "2024-03-01 18:05:00"}, {"what", "scen_ind"}, {"payload", payload}};
    ModalAnswerer answerer;
    connectByScript(oneNcbConnection() + QStringList{eventLine("indication", indication)}, answerer);
    TIMED_COMPARE(answerer.count(), 2, waitMs);
    QCOMPARE(withoutConnectedToast(answerer.titles()), QStringList{"Message"});
    // The expected text is the exact rendering of this payload.
    QCOMPARE(withoutConnectedToast(answerer.texts()),
             QStringList{"Scenario switch at: 18:05:00 for group: 3.2,\n  brightness: 50, sent 4 times"});
    QCOMPARE(connectStyle(*window), connectedStyle);
}

// A fatal exception arrives while a getMaxBr request waits for its answer.
void TestConnection::fatalExceptionDuringTransactionFailsIt()
{
    ModalAnswerer answerer(QMessageBox::No);
    connectByScript(oneNcbConnection()
                        + QStringList{"await getMaxBr", frameLine({{"exception", "boom"}, {"erc", 4096}, {"ch", -1}})},
                    answerer);
    IO_Dialog dialog(window.get(), window->link(), nullptr);
    ModalDeadline deadline(dialog, waitMs);
    QJsonObject request{{"cmd", "getMaxBr"}};
    // The notice ends the link while the dialog waits for its answer.
    QCOMPARE(dialog.transmit(request, 0), 0);
    // The boxes come in order: toast, error, lost connection, and the enquiry answered No.
    QCOMPARE(answerer.titles(), (QStringList{"Connection established", "Error", "Connection lost", "Enquiry"}));
    verifyStopped(*window);
    // Ending the link also clears the pending request.
    QVERIFY(!requestPending);
}

void TestConnection::noticesDuringOpenBoxKeepTheLink()
{
    {
        // This scoped answerer handles the connection's toast and is gone before the user answerer
        // below sees any box.
        ModalAnswerer answerer;
        connectByScript(oneNcbConnection(), answerer);
    }
    ModalAnswerer user;
    bool burstSent = false;
    // While the first box is open, the driver reports three more errors; that box is closed
    // before the timer they armed fires, so their drain is the one the first box belongs to.
    user.answerEach<QMessageBox>([&](QMessageBox*) {
        if (!burstSent) {
            burstSent = true;
            // Calls on_error directly, as the window's own error slot.
            for (const char* text : {"second", "third", "fourth"})
                window->on_error(QString::fromLatin1(text), QString());
        }
        return false;
    });
    window->on_error(QStringLiteral("first"), QString());
    TIMED_COMPARE(user.texts().size(), 4, waitMs);
    // Longer than the timer needs to find the queue empty.
    QTest::qWait(200);
    // All four errors are shown in the order they were raised, and errors alone do not end the
    // link.
    QCOMPARE(user.texts(), (QStringList{"first", "second", "third", "fourth"}));
    QVERIFY(window->link() != nullptr);
    QCOMPARE(connectStyle(*window), connectedStyle);
    QCOMPARE(statusText(*window), QStringLiteral("Connected to fake 2.1 [5.3]"));
}

void TestConnection::lossDuringToastIsShownAfterIt()
{
    qputenv("FAKEDRIVER_SCRIPT", writeScript(oneNcbConnection()).toUtf8());
    loadSettings(TestPaths::fakeDriver());
    ModalAnswerer user;
    QPointer<QMessageBox> toast;
    // Stays -1 until the loss is queued, then counts the info timer's ticks.
    int ticksSinceLoss = -1;
    connect(child<QTimer>(*window, "infoTimer"), &QTimer::timeout, this, [&] {
        if (ticksSinceLoss >= 0)
            ++ticksSinceLoss;
    });
    // The link is lost while its toast is open; the toast is closed once the window's timer
    // has ticked twice with that notice waiting.
    bool toastOpenAtLoss = false;
    user.answerEach<QMessageBox>([&](QMessageBox* box) {
        if (box->text() == QLatin1String("gone"))
            toastOpenAtLoss = toast && toast->isVisible();
        if (box->text() == QLatin1String("Try again?"))
            user.setAnswer(QMessageBox::Yes);
        // Only the first toast is kept open (returning true); the closer timer closes it later.
        if (box->windowTitle() != QLatin1String("Connection established") || toast)
            return false;
        toast = box;
        // Queues the loss from the event loop while the toast is still open.
        QTimer::singleShot(0, window.get(), [&] {
            window->events().send(Event::ConnectionLost, "gone");
            ticksSinceLoss = 0;
        });
        return true;
    });
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [&] {
        // The toast closes only after two ticks with the notice waiting, so showing the loss on
        // top of the toast would be caught.
        if (toast && ticksSinceLoss >= 2)
            toast->done(0);
    });
    closer.start(20);
    window->start();
    // The next driver reports nothing, so the link that "Try again?" starts stays waiting.
    qputenv("FAKEDRIVER_SCRIPT", writeScript({}).toUtf8());

    TIMED_VERIFY(user.texts().contains(QStringLiteral("Try again?")), waitMs);
    QVERIFY(toast.isNull());
    // The "gone" box appeared only after the toast had closed.
    QVERIFY(!toastOpenAtLoss);
    QCOMPARE(user.texts(), (QStringList{"Connected to fake 2.1 [5.3]", "gone", "Try again?"}));
    // The link started by the answer waits for its driver, with requests blocked.
    TIMED_VERIFY(window->link() != nullptr, waitMs);
    verifyWaiting(*window);
}

void TestConnection::stopInsideUnitButtonClickKeepsButtonUntilClickEnds()
{
    ModalAnswerer answerer;
    connectByScript(oneNcbConnection(), answerer);
    // The first unit button, which the handler below clicks through.
    QPushButton* button = unitButtons(*window).value(0);
    QVERIFY(button != nullptr);
    QPointer<QPushButton> clicked = button;
    bool aliveAfterStop = false;
    // Anything a click runs may end the link, a lost connection in a nested loop among others.
    connect(button, &QPushButton::clicked, this, [&] {
        // Stopping removes the unit buttons while the clicked one is still in its own click
        // handler.
        window->stop();
        // The button still exists at this point, within its own click.
        aliveAfterStop = !clicked.isNull();
    });

    QTest::mouseClick(button, Qt::LeftButton);

    QVERIFY(aliveAfterStop);
    QVERIFY(unitButtons(*window).isEmpty());
    // Held by the window: a window that ends before its loop gets to the holder takes it along.
    QPointer<DeferredDeletion> doomed = window->findChild<DeferredDeletion*>();
    QVERIFY(doomed);
    // The button goes once the event loop reaches its deferred deletion, and its holder goes with
    // it.
    TIMED_VERIFY(clicked.isNull(), waitMs);
    QVERIFY(doomed.isNull());
    verifyStopped(*window);
}

void TestConnection::storedAreaWithoutCornersIsNoArea()
{
    // An area record with an empty polygon.
    const QJsonObject empty{{"group", 1}, {"labelOffset", QJsonObject{{"x", 5}, {"y", 5}}}, {"polygon", QJsonArray()}};
    writeSite({record(5, 3, {empty})});
    ModalAnswerer answerer;
    connectByScript(oneNcbConnection(), answerer);
    QVERIFY(areasOnMap(*window).empty());
    Group& group = ncbs.units.at(0).getGroup(0);
    QVERIFY(!group.area);

    // A new area can still be made for that group without the "already set" complaint.
    group.newArea(&sceneOf(*window), QPointF(1000, 1000));

    QCOMPARE(areasOnMap(*window), std::set<int>{groupId(5, 3, 0)});
    QVERIFY(!answerer.texts().contains(QStringLiteral("Area is already set")));
}

void TestConnection::missingMarkerMidRunOpensNoWizardAndWritesNothing()
{
    // Every unit of the simulated site has its record: linking has nothing to add.
    writeSite({record(1, 1, {areaOf(1, 100)}), record(2, 2), record(2, 3), record(2, 4)});
    loadSettings(TestPaths::simulator());
    ModalAnswerer answerer;
    answerer.answerEach<QWizard>([](QWizard* wizard) {
        wizard->reject();
        return true;
    });
    window->start();
    TIMED_COMPARE(answerer.titles(), QStringList{"Connection established"}, waitMs);
    // all.cnf is removed between two starts. The second start must open no wizard and change no
    // file in the data folder.
    QVERIFY(QFile::remove(dataDir + QStringLiteral("/all.cnf")));
    // Snapshot of the data folder, compared after the second connection.
    const FolderFiles before = filesIn(dataDir);

    window->start();
    TIMED_COMPARE(answerer.titles(), (QStringList{"Connection established", "Connection established"}), waitMs);

    // The wizard handler above never ran.
    QCOMPARE(answerer.answered(), 0);
    QCOMPARE(filesIn(dataDir), before);
    QCOMPARE(areasOnMap(*window), std::set<int>{groupId(1, 1, 0)});
}

void TestConnection::missingSitePictureKeepsEveryArea()
{
    writeSite({record(1, 1, {areaOf(1, 100), areaOf(2, 1000)}), record(2, 2, {areaOf(3, 2000)}), record(2, 3),
               record(2, 4)});
    const QString picture = home->filePath(QStringLiteral("gone.png"));
    // gen.cnf names a picture that does not exist.
    writeFile(dataDir + QStringLiteral("/gen.cnf"),
              QJsonDocument(QJsonObject{{"driver", ""}, {"language", "en"}, {"picture", picture}}).toJson());
    ModalAnswerer answerer;
    loadSettings(TestPaths::simulator());
    // Loading the settings reports the missing picture once, in one box.
    QCOMPARE(answerer.texts(),
             QStringList{QStringLiteral("Unable to read the site picture \"%1\": it does not exist").arg(picture)});
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->start();
    TIMED_COMPARE(answerer.titles().last(), QStringLiteral("Connection established"), waitMs);
    // Editing waits until the link has no request outstanding.
    TIMED_VERIFY(!requestPending, waitMs);

    // Drag the lower right knee of the first area, then save it.
    Scene& scene = sceneOf(*window);
    auto* view = child<QGraphicsView>(*window, "graphicsView");
    const auto at = [&](const QPointF& p) { return view->viewport()->mapTo(window.get(), view->mapFromScene(p)); };
    const int id = groupId(1, 1, 0);
    scene.setEditGroup(id, true);
    // Drags the knee at scene point (400, 400) to (480, 480) in two moves.
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, at(QPointF(400, 400)));
    QTest::mouseMove(window->windowHandle(), at(QPointF(440, 440)));
    QTest::mouseMove(window->windowHandle(), at(QPointF(480, 480)));
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, at(QPointF(480, 480)));
    // Storing posts the save, which the posted events sent next carry out.
    scene.storeGroup();
    // The map's edit is saved once its handler has returned.
    QCoreApplication::sendPostedEvents();

    // Each stored area as "address group: lower right knee".
    QStringList stored;
    for (const QJsonValue& entry : readJson(dataDir + QStringLiteral("/ncb.cnf")).value("ncbs").toArray()) {
        const QJsonObject record = entry.toObject();
        const QJsonArray ip = record.value("ip").toArray();
        for (const QJsonValue& area : record.value("areas").toArray()) {
            // The third corner, rounded to tens so that small mapping offsets do not matter: for
            // example, 478.6 becomes 480.
            const QJsonObject knee = area.toObject().value("polygon").toArray().at(2).toObject();
            stored << QStringLiteral("%1.%2 g%3: %4,%5")
                          .arg(ip.at(0).toInt())
                          .arg(ip.at(1).toInt())
                          .arg(area.toObject().value("group").toInt())
                          .arg(qRound(knee.value("x").toDouble() / 10) * 10)
                          .arg(qRound(knee.value("y").toDouble() / 10) * 10);
        }
    }
    // Only the dragged knee moved; the other areas are stored unchanged despite the missing
    // picture.
    QCOMPARE(stored, (QStringList{"1.1 g1: 480,480", "1.1 g2: 1300,400", "2.2 g3: 2300,400"}));
}

QTEST_MAIN(TestConnection)
#include "tst_connection.moc"
