// The main window against drivers that misbehave: one never read, floods of frames and errors,
// huge texts, one that ignores "quit" or hangs, one that stops reading its requests.
#include "connectiontest.h"
#include "eventcounter.h"
#include "scenariopagetesting.h"
#include "scenariotesting.h"

#include <QToolBox>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

using namespace FakeDriverScript;

namespace {

// Once started, kills every fake driver of this process that runs past the bound, and counts as
// fired then: a wait for a hung driver that the request to end does not cut short would keep
// the test for the driver's whole grace, wait after wait.
class DriverWatchdog : public QObject
{
public:
    explicit DriverWatchdog(int boundMs)
        : boundMs(boundMs)
    {
        connect(&timer, &QTimer::timeout, this, &DriverWatchdog::killDrivers);
    }

    void start() { timer.start(boundMs); }
    bool fired() const { return hasFired; }

private:
    // Running children only: one that ended has no program file any more.
    static QList<pid_t> runningDrivers()
    {
        const QString driver = QFileInfo(TestPaths::fakeDriver()).canonicalFilePath();
        const QString tasks = QStringLiteral("/proc/%1/task").arg(::getpid());
        QList<pid_t> found;
        for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile children(tasks + QLatin1Char('/') + task + QStringLiteral("/children"));
            if (!children.open(QIODevice::ReadOnly))
                continue;
            for (const QByteArray& pid : children.readAll().simplified().split(' ')) {
                const QString program = QStringLiteral("/proc/%1/exe").arg(QString::fromLatin1(pid));
                if (!pid.isEmpty() && QFileInfo(program).canonicalFilePath() == driver)
                    found << pid_t(pid.toInt());
            }
        }
        return found;
    }

    void killDrivers()
    {
        const QList<pid_t> running = runningDrivers();
        hasFired = hasFired || !running.isEmpty();
        for (pid_t pid : running)
            ::kill(pid, SIGKILL);
        timer.start(100);
    }

    const int boundMs;
    QTimer timer;
    bool hasFired = false;
};

// Records how many message boxes are open whenever one is shown; the test closes them.
class BoxDepthProbe : public QObject
{
public:
    std::function<void(QMessageBox*)> onShown;

    BoxDepthProbe() { qApp->installEventFilter(this); }
    ~BoxDepthProbe() override { qApp->removeEventFilter(this); }

    int deepest() const { return maxOpen; }
    const QStringList& titles() const { return shownTitles; }

    int open() const
    {
        int count = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            count += qobject_cast<QMessageBox*>(widget) && widget->isVisible() ? 1 : 0;
        return count;
    }

    void closeAll()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (box && box->isVisible())
                QTimer::singleShot(0, box, [box] { box->done(0); });
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box && event->type() == QEvent::Show) {
            shownTitles << box->windowTitle();
            maxOpen = std::max(maxOpen, open());
            if (onShown)
                onShown(box);
        }
        return false;
    }

private:
    QStringList shownTitles;
    int maxOpen = 0;
};

// The longest time between two ticks of a timer on the GUI thread: how long the window stood still.
class StandstillWatch : public QObject
{
public:
    StandstillWatch()
    {
        connect(&timer, &QTimer::timeout, this, [this] { longest = std::max(longest, sinceTick.restart()); });
        sinceTick.start();
        timer.start(50);
    }

    qint64 longestMs() const { return std::max(longest, sinceTick.elapsed()); }

private:
    QTimer timer;
    QElapsedTimer sinceTick;
    qint64 longest = 0;
};

} // namespace

class TestDriverFaults : public ConnectionTest
{
    Q_OBJECT

private slots:
    // The Driver menu names its programs relative to the run directory.
    void initTestCase() { QVERIFY(QDir::setCurrent(TestPaths::runDir())); }
    // The simulator keeps its files in the window's data directories too.
    void init() { openWindow(); }
    // A watchdog of the test also ends the drivers that the window's close would wait for.
    void cleanup()
    {
        closeWindow();
        graceOverrun.reset();
    }

    void driverNeverReadIsNotStarted();
    void frameWithoutEndIsCutOff();
    void errorFloodShowsFewBoxes();
    void steadyFloodShowsOneBoxAtATime_data();
    void steadyFloodShowsOneBoxAtATime();
    void hugeDriverTextIsShownCut();
    void writingDriverIgnoringQuitIsStoppedInTime();
    void driverNotReadingKeepsWindowGoing_data();
    void driverNotReadingKeepsWindowGoing();
    void endingHungDriverKeepsWindowPainting_data();
    void endingHungDriverKeepsWindowPainting();

private:
    std::unique_ptr<DriverWatchdog> graceOverrun;
};

void TestDriverFaults::driverNeverReadIsNotStarted()
{
    // A program of the default name on the search path must not be run.
    const QString binDir = home->filePath(QStringLiteral("bin"));
    const QString marker = home->filePath(QStringLiteral("started"));
    QVERIFY(QDir().mkpath(binDir));
    writeFile(binDir + QStringLiteral("/Velto-MOC"), ("#!/bin/sh\ntouch '" + marker + "'\n").toUtf8());
    QFile::setPermissions(binDir + QStringLiteral("/Velto-MOC"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", binDir.toUtf8() + ':' + path);
    writeFile(dataDir + QStringLiteral("/gen.cnf"), "{ not json");
    ModalAnswerer answerer;
    QVERIFY_EXCEPTION_THROWN(settings->load(Settings::settings_t::all), std::runtime_error);
    window->setSettings(qApp, settings.get());
    window->show();

    window->start();
    qputenv("PATH", path);

    QCOMPARE(answerer.texts(), QStringList{"No driver configured"});
    verifyStopped(*window);
    QVERIFY(!QFile::exists(marker));
}

void TestDriverFaults::frameWithoutEndIsCutOff()
{
    qputenv("FAKEDRIVER_SCRIPT", writeScript(greeterAndChannel() + QStringList{"flood 0123456789abcdef"}).toUtf8());
    loadSettings(TestPaths::fakeDriver());
    ModalAnswerer answerer(QMessageBox::No);
    window->start();
    TIMED_COMPARE(answerer.count(), 3, waitMs);
    const QString dropped = QStringLiteral("The driver sent a frame of more than 64 MB; connection dropped");
    QCOMPARE(answerer.titles(), (QStringList{"Error", "Connection lost", "Enquiry"}));
    QCOMPARE(answerer.texts(), (QStringList{dropped, dropped, "Try again?"}));
    verifyStopped(*window);
}

void TestDriverFaults::errorFloodShowsFewBoxes()
{
    // A burst of equal errors, then a fatal one, which the full queue does not drop: without
    // merging each frame would wait for a box of its own, and most would be dropped.
    const int burstFrames = 3000;
    QStringList burst;
    for (int frame = 0; frame < burstFrames; ++frame)
        burst.append(frameLine({{"exception", "boom"}, {"erc", 4096}}));
    burst.append(frameLine({{"exception", "last"}, {"ch", -1}}));
    burst.append(QStringLiteral("await quit"));
    qputenv("FAKEDRIVER_SCRIPT", writeScript(greeterAndChannel() + burst).toUtf8());
    loadSettings(TestPaths::fakeDriver());
    ModalAnswerer answerer(QMessageBox::No);
    window->start();
    // "Try again?" comes after every box of the burst.
    TIMED_VERIFY(answerer.titles().contains(QStringLiteral("Enquiry")), waitMs);

    // Merged into few boxes that tell how many frames they stand for: none was dropped.
    const QStringList burstBoxes = answerer.texts().filter(QRegularExpression(R"(^System error\nboom)"));
    const QRegularExpression repeats(R"(\n\(received (\d+) times\)$)");
    int told = 0;
    for (const QString& text : burstBoxes) {
        const QRegularExpressionMatch merged = repeats.match(text);
        told += merged.hasMatch() ? merged.captured(1).toInt() : 1;
    }
    QCOMPARE(told, burstFrames);
    QVERIFY2(burstBoxes.size() < 10, qPrintable(QString::number(burstBoxes.size())));
}

void TestDriverFaults::steadyFloodShowsOneBoxAtATime_data()
{
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QString>("title");

    const QJsonObject payload{{"addr", QJsonArray{5, 3, 2}}, {"br", 128}, {"ntx", 4}};
    const QJsonObject indication{{"time", "2024-03-01 18:05:00"}, {"what", "scen_ind"}, {"payload", payload}};
    QTest::newRow("driver errors") << frameLine({{"exception", "boom"}, {"erc", 4096}}) << "Information";
    QTest::newRow("scenario switches") << eventLine("indication", indication) << "Message";
}

void TestDriverFaults::steadyFloodShowsOneBoxAtATime()
{
    QFETCH(QString, frame);
    QFETCH(QString, title);

    qputenv("FAKEDRIVER_SCRIPT", writeScript(oneNcbConnection() + QStringList{"flood " + frame.mid(4)}).toUtf8());
    loadSettings(TestPaths::fakeDriver());
    BoxDepthProbe probe;
    int ticks = 0;
    connect(child<QTimer>(*window, "infoTimer"), &QTimer::timeout, this, [&] { ++ticks; });
    int ticksAtShow = 0;
    probe.onShown = [&](QMessageBox*) { ticksAtShow = ticks; };
    QTimer closer;
    // The drain goes on as long as the flood does: the test ends the flood from inside it.
    connect(&closer, &QTimer::timeout, this, [&] {
        if (probe.deepest() > 1 || probe.titles().count(title) >= 3) {
            window->stop();
            probe.closeAll();
        } else if (ticks - ticksAtShow >= 2 && !window->events().empty()) {
            probe.closeAll();
        }
    });
    closer.start(20);
    window->start();
    TIMED_VERIFY(window->link() == nullptr, waitMs);
    TIMED_VERIFY(probe.open() == 0, waitMs);
    QCOMPARE(probe.deepest(), 1);
    QVERIFY(probe.titles().count(title) >= 3);
}

void TestDriverFaults::hugeDriverTextIsShownCut()
{
    // Megabytes: over a thousand times what a box shows.
    const QString detail(4 * 1024 * 1024, QLatin1Char('z'));
    const QStringList script = greeterAndChannel() + QStringList{frameLine({{"exception", detail}, {"erc", 4096}})};
    qputenv("FAKEDRIVER_SCRIPT", writeScript(script).toUtf8());
    loadSettings(TestPaths::fakeDriver());
    ModalAnswerer answerer;
    window->start();
    QSignalSpy logged(window->link(), &Driver::monitor);
    // The driver alone takes seconds to write that much.
    TIMED_COMPARE(answerer.count(), 1, 3 * waitMs);
    const QString shown = answerer.texts().at(0);
    QVERIFY2(shown.size() < 3000, qPrintable(QString::number(shown.size())));
    const QString head = QStringLiteral("System error\n");
    QVERIFY(shown.startsWith(head + QStringLiteral("zzz")));
    QVERIFY(shown.endsWith(QStringLiteral("[cut short; the whole text has %1 characters]").arg(head.size() + detail.size())));
    QStringList lines;
    for (const QList<QVariant>& line : logged)
        lines << line.at(0).toString();
    QCOMPARE(lines.filter(head), QStringList{head + detail});
}

void TestDriverFaults::writingDriverIgnoringQuitIsStoppedInTime()
{
    const QString monitor = frameLine({{"monitor", "busy"}}).mid(4);
    qputenv("FAKEDRIVER_SCRIPT",
            writeScript(greeterAndChannel() + QStringList{"ignore-quit", "flood " + monitor}).toUtf8());
    loadSettings(TestPaths::fakeDriver());
    ModalAnswerer answerer;
    window->start();
    TIMED_COMPARE(unitButtons(*window).size(), 1, waitMs);
    QElapsedTimer stopping;
    stopping.start();
    window->stop();
    // The wait for the driver to end after "quit" is 30 s; then it is killed.
    QVERIFY2(stopping.elapsed() < 45000, qPrintable(QString::number(stopping.elapsed())));
    verifyStopped(*window);
}

void TestDriverFaults::driverNotReadingKeepsWindowGoing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("end requested under the upload's dialog") << "end";
    // The dialog closed by the user sends "cancel" behind the upload.
    QTest::newRow("upload cancelled, then end requested") << "cancel";
    // Untaken for the link's time limit, the upload ends the link as a driver that does not
    // answer does.
    QTest::newRow("driver hung") << "hung";
}

// A driver that has stopped reading, its input full, gets an upload larger than a pipe holds:
// the window goes on, and a request to end the program (SIGTERM) ends it at once.
void TestDriverFaults::driverNotReadingKeepsWindowGoing()
{
    QFETCH(QString, how);
    const TerminationSignal termination;
    connect(&termination, &TerminationSignal::received, window.get(), &MainWindow::endOnRequest);
    ModalAnswerer answerer(QMessageBox::No);
    connectByScript(oneNcbConnection() + QStringList{"stop-reading"}, answerer);
    answerer.clear();
    Scenario wholeDay(groupId(5, 3, 0), 0x7f, 0, 0);
    for (int minute = 0; minute < dayMinutes; ++minute)
        wholeDay.insertLumiEvent(backwardsPoint(minute));
    currentNCB->scenarios[0].insert(wholeDay);
    currentNCB->sceneriesLoaded = true;
    child<QToolBox>(*window, "toolBox")->setCurrentWidget(child<QWidget>(*window, "scenariosPage"));
    QStringList sent;
    // Goes before sent does: the link may outlive this function.
    const QObject sentWatch;
    connect(window->link(), &Driver::monitor, &sentWatch, [&sent](const QString& line) {
        if (line.startsWith(QLatin1String("<<TX>>")))
            sent << QJsonDocument::fromJson(line.mid(6).toUtf8()).object().value("cmd").toString();
    });
    // The link's end ends the upload's dialog, once the driver counts as hung.
    requestDeadlines = std::make_unique<ModalDeadlines<IO_Dialog>>(Driver::inputWaitMs + waitMs);
    QElapsedTimer sinceEndRequest;
    ModalAnswerer requestDialogs(QMessageBox::NoButton);
    requestDialogs.answerEach<IO_Dialog>([&](IO_Dialog* dialog) {
        if (how == QLatin1String("cancel"))
            dialog->reject();
        if (how == QLatin1String("end")) {
            sinceEndRequest.start();
            std::raise(SIGTERM);
        }
        return true;
    });
    QElapsedTimer sinceUpload;
    const StandstillWatch standstill;

    sinceUpload.start();
    ScenarioPageTesting::press(*window, "uploadSceneryButton");
    QCOMPARE(requestDialogs.answered(), 1);
    if (how == QLatin1String("cancel")) {
        QCOMPARE(sent, (QStringList{"SceneryUpload", "cancel"}));
        sinceEndRequest.start();
        std::raise(SIGTERM);
        TIMED_VERIFY(!window->isVisible(), waitMs);
    }
    const qint64 windowStoodStill = standstill.longestMs();
    if (how == QLatin1String("hung")) {
        // Killed at once: a hung driver is not given the time to end after "quit".
        QVERIFY2(sinceUpload.elapsed() < Driver::inputWaitMs + Driver::quitWaitMs / 3,
                 qPrintable(QString::number(sinceUpload.elapsed())));
        QCOMPARE(answerer.titles(), (QStringList{"Connection lost", "Enquiry"}));
        QCOMPARE(answerer.texts(), (QStringList{"No answer from driver", "Try again?"}));
        verifyStopped(*window);
    } else {
        // Well under a second on a quiet machine; the bound leaves room for a loaded one and
        // still catches a wait for the driver (30 s).
        QVERIFY2(sinceEndRequest.elapsed() < 3000, qPrintable(QString::number(sinceEndRequest.elapsed())));
        QVERIFY(!window->isVisible());
        QCOMPARE(window->link(), nullptr);
    }
    QVERIFY2(windowStoodStill < 1000, qPrintable(QString::number(windowStoodStill)));
}

void TestDriverFaults::endingHungDriverKeepsWindowPainting_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("disconnect") << "disconnect";
    QTest::newRow("close") << "close";
    QTest::newRow("close during a disconnect") << "close during a disconnect";
    QTest::newRow("new link during a disconnect") << "start during a disconnect";
    // As in the program, the request closes the window: the new driver must not start then.
    QTest::newRow("driver switch, window closed by the request") << "driver switch";
}

void TestDriverFaults::endingHungDriverKeepsWindowPainting()
{
    QFETCH(QString, how);
    const TerminationSignal termination;
    ModalAnswerer answerer(QMessageBox::Yes);
    connectByScript(oneNcbConnection() + QStringList{"ignore-quit"}, answerer);
    auto* typed = new QLineEdit(window.get());
    typed->show();
    EventCounter paints(window.get(), QEvent::Paint);
    const bool switching = how == QLatin1String("driver switch");
    if (switching)
        connect(&termination, &TerminationSignal::received, window.get(), &MainWindow::endOnRequest);
    // Well past the moment's grace that the request leaves the driver, also on a loaded machine.
    graceOverrun = std::make_unique<DriverWatchdog>(10000);
    const auto requestEnd = [this] {
        std::raise(SIGTERM);
        graceOverrun->start();
    };

    bool linkStillEnding = false;
    bool painted = false;
    QString typedMeanwhile;
    QTimer duringWait;
    duringWait.setSingleShot(true);
    connect(&duringWait, &QTimer::timeout, this, [&] {
        linkStillEnding = window->link() != nullptr;
        paints.count = 0;
        window->update();
        painted = QTest::qWaitFor([&] { return paints.count > 0; }, waitMs);
        QTest::keyClicks(typed, QStringLiteral("typed"));
        typedMeanwhile = typed->text();
        if (how.endsWith(QLatin1String("during a disconnect"))) {
            // The second stop waits for the same child's end.
            QTimer::singleShot(0, &duringWait, requestEnd);
            if (how.startsWith(QLatin1String("close")))
                window->close();
            else
                window->start();
        } else {
            requestEnd();
        }
    });
    connect(window->link(), &Driver::monitor, &duringWait, [&](const QString& line) {
        if (line == QLatin1String(R"(<<TX>>{"cmd":"quit"})"))
            duringWait.start(0);
    });
    if (how == QLatin1String("close"))
        window->close();
    else if (switching)
        child<QAction>(*window, "actionSimulation")->trigger();
    else
        child<QPushButton>(*window, "connectButton")->click();

    const char* const overrun = "a driver was still waited for 10 s after the request to end the program";
    QVERIFY2(!graceOverrun->fired(), overrun);
    QVERIFY(linkStillEnding);
    QVERIFY(painted);
    QCOMPARE(typedMeanwhile, QString());
    if (how == QLatin1String("start during a disconnect")) {
        // The link started meanwhile is not the one the disconnect ended.
        verifyWaiting(*window);
        window->stop();
        QVERIFY2(!graceOverrun->fired(), overrun);
    }
    const bool closed = how.startsWith(QLatin1String("close")) || switching;
    QCOMPARE(window->isVisible(), !closed);
    if (closed) {
        QCOMPARE(window->link(), nullptr);
        QVERIFY(readJson(dataDir + QStringLiteral("/gui.cnf")).contains(QStringLiteral("winGeometry")));
    } else {
        verifyStopped(*window);
    }
}

QTEST_MAIN(TestDriverFaults)
#include "tst_driverfaults.moc"
