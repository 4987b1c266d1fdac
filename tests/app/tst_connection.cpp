// The main window connected to real driver processes: our simulator and the scripted fake
// driver, each started as the window's child.
#include "deferreddeletion.h"
#include "driver.h"
#include "driverid.h"
#include "group.h"
#include "scene.h"
#include "globals.h"
#include "io_dialog.h"
#include "mainwindow.h"
#include "messageboxanswerer.h"
#include "modaldeadline.h"
#include "settings.h"
#include "terminationsignal.h"
#include "testpaths.h"
#include "windowtesting.h"

#include <QAction>
#include <QGraphicsPolygonItem>
#include <QGraphicsView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolBar>
#include <QWidgetAction>
#include <QWizard>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <functional>
#include <memory>
#include <set>

namespace {

const int waitMs = 20000;

const QString stoppedStyle = QStringLiteral("background-color:MediumSeaGreen");
const QString waitingStyle = QStringLiteral("background-color:yellow");
const QString connectedStyle = QStringLiteral("background-color:Tomato");

QByteArray json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// One line of a fake driver script that writes the frame.
QString frameLine(const QJsonObject& frame)
{
    return QStringLiteral("out ") + QString::fromUtf8(json(frame)) + QStringLiteral("\\0");
}

QString infoLine(const QJsonObject& info)
{
    return frameLine({{"id", Driver_ID.toString()}, {"info", info}});
}

QString eventLine(const QString& event, const QJsonValue& data)
{
    return infoLine({{"event", event}, {"data", data}});
}

QJsonObject connectIndication(int ch, int ip0, int ip1)
{
    return {{"ch", ch}, {"ip", QJsonArray{ip0, ip1}}, {"mac", QJsonArray{1, 2, 3, 4}}, {"rm", false}};
}

// A driver named "fake 2.1" with one NCB at 5.3 on channel 0.
const QStringList greeterAndChannel = {
    eventLine("greeter", QJsonObject{{"name", "fake"}, {"version", "2.1"}}),
    eventLine("channels", QJsonArray{channel(0, "COM4")}),
};
const QStringList oneNcbConnection = greeterAndChannel
                                     + QStringList{eventLine("connect_indication", connectIndication(0, 5, 3)),
                                                   eventLine("init_done", QJsonObject())};

QString statusText(MainWindow& window)
{
    return child<QLabel>(window, "statusLabel")->text();
}

QString connectStyle(MainWindow& window)
{
    return child<QPushButton>(window, "connectButton")->styleSheet();
}

QAction* connectEntry(MainWindow& window)
{
    return child<QAction>(window, "actionConnectDriver");
}

QStringList buttonStyles(MainWindow& window)
{
    QStringList styles;
    for (QPushButton* button : unitButtons(window))
        styles << button->styleSheet();
    return styles;
}

void verifyStopped(MainWindow& window)
{
    QCOMPARE(window.link(), nullptr);
    QCOMPARE(statusText(window), QStringLiteral("Not connected"));
    QCOMPARE(connectStyle(window), stoppedStyle);
    QVERIFY(connectEntry(window)->isEnabled());
    QCOMPARE(connectEntry(window)->text(), QStringLiteral("Connect Driver"));
    QCOMPARE(window.cursor().shape(), Qt::ArrowCursor);
    QVERIFY(unitButtons(window).isEmpty());
    QVERIFY(ncbs.units.empty());
    QCOMPARE(currentNCB, &NCB::Null);
    QVERIFY(areasOnMap(window).empty());
    QCOMPARE(child<QLineEdit>(window, "groupField_1")->text(), QString());
}

void verifyWaiting(MainWindow& window)
{
    QVERIFY(window.link() != nullptr);
    QCOMPARE(statusText(window), QStringLiteral("Waiting for connection"));
    QCOMPARE(connectStyle(window), waitingStyle);
    QVERIFY(!connectEntry(window)->isEnabled());
    QCOMPARE(window.cursor().shape(), Qt::WaitCursor);
    QVERIFY(requestPending);
}

// Rejects every wizard as soon as it runs modally, and counts them.
class WizardCounter : public QObject
{
public:
    WizardCounter()
    {
        connect(&timer, &QTimer::timeout, this, [this] {
            auto* wizard = qobject_cast<QWizard*>(QApplication::activeModalWidget());
            if (wizard == nullptr || !wizard->isVisible())
                return;
            ++runs;
            wizard->reject();
        });
        timer.start(20);
    }

    int runs = 0;

private:
    QTimer timer;
};

using Files = QMap<QString, QByteArray>;

Files filesIn(const QString& dir)
{
    Files files;
    for (const QString& name : QDir(dir).entryList(QDir::Files)) {
        QFile file(dir + QLatin1Char('/') + name);
        if (file.open(QIODevice::ReadOnly))
            files.insert(name, file.readAll());
    }
    return files;
}

Scene& sceneOf(MainWindow& window)
{
    return *static_cast<Scene*>(child<QGraphicsView>(window, "graphicsView")->scene());
}

// The titles and texts seen, without the toast of the connection: a notice that arrives while
// the toast is open is shown on top of it.
QStringList withoutConnectedToast(const QStringList& seen)
{
    QStringList rest = seen;
    rest.removeAll(QStringLiteral("Connection established"));
    rest.removeAll(QStringLiteral("Connected to fake 2.1 [5.3]"));
    return rest;
}

// Presses the default or escape button of every message box as soon as it is shown, and runs
// onShown first. Unlike a polling answerer it closes a box before any timer of the window
// can fire.
class ImmediateAnswerer : public QObject
{
public:
    std::function<void(QMessageBox*)> onShown;
    // True for a box that the test closes itself.
    std::function<bool(QMessageBox*)> keepOpen;
    QStringList texts;

    ImmediateAnswerer() { qApp->installEventFilter(this); }
    ~ImmediateAnswerer() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box && event->type() == QEvent::Show) {
            texts << box->text();
            if (onShown)
                onShown(box);
            if (keepOpen && keepOpen(box))
                return false;
            QTimer::singleShot(0, box, [box] {
                QAbstractButton* button = box->defaultButton() ? box->defaultButton() : box->escapeButton();
                if (button == nullptr)
                    button = box->buttons().value(0);
                if (button != nullptr)
                    button->click();
                else
                    box->done(0);
            });
        }
        return false;
    }
};

// Counts the paint events of one widget.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }

    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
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

} // namespace

class TestConnection : public WindowTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void simulatorConnectsDisconnectsAndReconnects();
    void simulatorThatCannotWriteItsFilesSaysWhy();
    void driverMenuStoresPathAndStarts_data();
    void driverMenuStoresPathAndStarts();
    void emptyDriverPathStartsNothing();
    void disconnectAsksFirst();
    void badEventsAreShown_data();
    void badEventsAreShown();
    void fatalExceptionEndsConnection();
    void driverExitingWithErrorIsShown();
    void noNcbFoundAsksToTryAgain_data();
    void noNcbFoundAsksToTryAgain();
    void scenarioSwitchIsToasted();
    void fatalExceptionDuringTransactionFailsIt();
    void noticesDuringOpenBoxKeepTheLink();
    void lossDuringToastIsShownAfterIt();
    void stopInsideUnitButtonClickKeepsButtonUntilClickEnds();
    void driverNeverReadIsNotStarted();
    void storedAreaWithoutCornersIsNoArea();
    void missingMarkerMidRunOpensNoWizardAndWritesNothing();
    void missingSitePictureKeepsEveryArea();
    void frameWithoutEndIsCutOff();
    void errorFloodShowsFewBoxes();
    void steadyFloodShowsOneBoxAtATime_data();
    void steadyFloodShowsOneBoxAtATime();
    void hugeDriverTextIsShownCut();
    void writingDriverIgnoringQuitIsStoppedInTime();
    void endingHungDriverKeepsWindowPainting_data();
    void endingHungDriverKeepsWindowPainting();

private:
    QString writeScript(const QStringList& lines);
    // Settings read from the prepared files, with the given driver program.
    void loadSettings(const QString& driverPath);
    void connectByScript(const QStringList& lines, MessageBoxAnswerer& answerer);

    int scripts = 0;
};

void TestConnection::initTestCase()
{
    // The Driver menu names its programs relative to the run directory.
    QVERIFY(QDir::setCurrent(TestPaths::runDir()));
}

void TestConnection::init()
{
    // The simulator keeps its files in the window's data directories too.
    openWindow();
}

void TestConnection::cleanup()
{
    closeWindow();
}

QString TestConnection::writeScript(const QStringList& lines)
{
    const QString path = home->filePath(QStringLiteral("script%1.txt").arg(++scripts));
    writeFile(path, lines.join(QLatin1Char('\n')).toUtf8());
    return path;
}

void TestConnection::loadSettings(const QString& driverPath)
{
    settings->load(Settings::settings_t::all);
    settings->driver = driverPath.toStdString();
    window->setSettings(qApp, settings.get());
    window->show();
}

void TestConnection::connectByScript(const QStringList& lines, MessageBoxAnswerer& answerer)
{
    qputenv("FAKEDRIVER_SCRIPT", writeScript(lines).toUtf8());
    loadSettings(TestPaths::fakeDriver());
    window->start();
    QTRY_VERIFY_WITH_TIMEOUT(answerer.titles().contains(QStringLiteral("Connection established")), waitMs);
    // Requests are free once the toast has closed.
    QTRY_VERIFY_WITH_TIMEOUT(!requestPending, waitMs);
}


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
    MessageBoxAnswerer answerer(QMessageBox::Yes);
    const QString connectedText = QStringLiteral("Connected to VeltoMOC 1.0 [1.1,5.1,5.2]");
    auto* connectButton = child<QPushButton>(*window, "connectButton");

    for (int round = 0; round < 2; ++round) {
        if (round == 0)
            window->start();
        else
            connectButton->click();
        verifyWaiting(*window);

        QTRY_COMPARE_WITH_TIMEOUT(answerer.count(), 1, waitMs);
        QCOMPARE(answerer.titles(), QStringList{"Connection established"});
        QCOMPARE(answerer.texts(), QStringList{connectedText});
        QCOMPARE(statusText(*window), connectedText);
        QCOMPARE(connectStyle(*window), connectedStyle);
        QVERIFY(connectEntry(*window)->isEnabled());
        QCOMPARE(connectEntry(*window)->text(), QStringLiteral("Disconnect Driver"));
        QCOMPARE(window->cursor().shape(), Qt::ArrowCursor);
        QVERIFY(!requestPending);

        QCOMPARE(buttonTexts(*window), (QStringList{"1.1", "5.1", "5.2"}));
        QCOMPARE(buttonStyles(*window), (QStringList{"background-color:yellow", "background-color:lightGray",
                                                     "background-color:lightGray"}));
        QCOMPARE(QString::fromStdString(currentNCB->toString()), QStringLiteral("1.1"));
        QCOMPARE(currentNCB->name, std::string("COM1"));
        QCOMPARE(child<QLineEdit>(*window, "liveIP1")->text(), QStringLiteral("001"));
        QCOMPARE(child<QLineEdit>(*window, "liveIP2")->text(), QStringLiteral("001"));
        QCOMPARE(areasOnMap(*window), (std::set<int>{groupId(1, 1, 0), groupId(5, 2, 15)}));
        // 5.1 had no record: it got one, and the section was saved with it.
        QCOMPARE(readJson(dataDir + QStringLiteral("/ncb.cnf")).value("ncbs").toArray().size(), 3);

        answerer.clear();
        connectButton->click();
        QCOMPARE(answerer.texts(), QStringList{"Do you really want to disconnect the NCB?"});
        verifyStopped(*window);
        answerer.clear();
    }
}

// Nothing can be written where a file stands in place of the driver folder: the simulator
// runs its built-in site and the window says why its files are missing.
void TestConnection::simulatorThatCannotWriteItsFilesSaysWhy()
{
    const QString networkDir = home->filePath(QStringLiteral("data/veltoncb"));
    writeFile(networkDir, "not a folder");
    loadSettings(TestPaths::simulator());
    MessageBoxAnswerer answerer;
    window->start();
    const QString problem = QStringLiteral("System error\nVeltoMOC: Unable to write %1 \"%2/%3\": "
                                           "a part of its path is not a folder");
    const QStringList told{problem.arg("network file", networkDir, "config.net") + "; simulating the built-in site",
                           problem.arg("state file", networkDir, "veltomoc-state.json")};
    // Each text comes after the driver's clock time.
    const auto shown = [&answerer](const QString& text) {
        const QStringList texts = answerer.texts();
        const auto at = std::find_if(texts.begin(), texts.end(),
                                     [&text](const QString& shownText) { return shownText.endsWith(text); });
        return at == texts.end() ? QString() : answerer.titles().value(int(at - texts.begin()));
    };
    for (const QString& text : told)
        QTRY_COMPARE_WITH_TIMEOUT(shown(text), QStringLiteral("Information"), waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(answerer.texts().contains(QStringLiteral("Connected to VeltoMOC 1.0 [1.1,2.1,2.2,2.3]")),
                             waitMs);
    QCOMPARE(buttonTexts(*window), (QStringList{"1.1", "2.1", "2.2", "2.3"}));
}

void TestConnection::driverMenuStoresPathAndStarts_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("writable");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QStringList>("boxes");

    // One box for one failure, naming its cause.
    const QStringList didNotStart{"The driver program \"./VeltoNCB.exe\" was not found"};
    const QString unwritable = QStringLiteral("Unable to write file");
    QTest::newRow("live") << "actionLive" << true << "./VeltoNCB.exe" << "./VeltoNCB.exe" << didNotStart;
    QTest::newRow("simulation") << "actionSimulation" << true << "./VeltoMOC.exe" << "./VeltoMOC.exe"
                                << QStringList{"Connected to VeltoMOC 1.0 [1.1,2.1,2.2,2.3]"};
    QTest::newRow("live, not saved") << "actionLive" << false << "" << "./VeltoNCB" << didNotStart + QStringList{unwritable};
    QTest::newRow("simulation, not saved") << "actionSimulation" << false << "" << ""
                                           << QStringList{unwritable, "Connected to VeltoMOC 1.0 [1.1,2.1,2.2,2.3]"};
}

void TestConnection::driverMenuStoresPathAndStarts()
{
    QFETCH(QString, action);
    QFETCH(bool, writable);
    QFETCH(QString, stored);
    QFETCH(QString, kept);
    QFETCH(QStringList, boxes);

    QVERIFY(!QFile::exists(QStringLiteral("./VeltoNCB.exe")));
    loadSettings(QString());
    if (!writable)
        settings->dir = home->filePath(QStringLiteral("missing")).toStdString();
    MessageBoxAnswerer answerer;
    child<QAction>(*window, action.toLatin1().constData())->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(answerer.count(), boxes.size(), waitMs);

    // The box texts, the saving one cut after its fixed part.
    QStringList seen;
    for (const QString& text : answerer.texts())
        seen << (text.startsWith("Unable to write file") ? QStringLiteral("Unable to write file") : text);
    seen.sort();
    boxes.sort();
    QCOMPARE(seen, boxes);
    QCOMPARE(QString::fromStdString(settings->driver), kept);
    QCOMPARE(readJson(dataDir + QStringLiteral("/gen.cnf")).value("driver").toString(), stored);
    if (kept.contains("VeltoNCB"))
        verifyStopped(*window);
    else
        QCOMPARE(connectStyle(*window), connectedStyle);
}

void TestConnection::emptyDriverPathStartsNothing()
{
    loadSettings(QString());
    MessageBoxAnswerer answerer;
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

    MessageBoxAnswerer answerer(QMessageBox::No);
    child<QPushButton>(*window, "connectButton")->click();
    QCOMPARE(answerer.texts(), QStringList{"Do you really want to disconnect the NCB?"});
    QVERIFY(window->link() != nullptr);
    QCOMPARE(connectStyle(*window), waitingStyle);

    answerer.setAnswer(QMessageBox::Yes);
    child<QPushButton>(*window, "connectButton")->click();
    QCOMPARE(answerer.count(), 2);
    verifyStopped(*window);
    window->stop();
    verifyStopped(*window);
}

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
        << greeterAndChannel + QStringList{eventLine("connect_indication", QJsonObject{{"ip", QJsonArray{5, 3}}})}
        << information << "Missing channel in info indication";
    QJsonObject shortIp = connectIndication(0, 5, 3);
    shortIp["ip"] = QJsonArray{5};
    QTest::newRow("malformed IP") << greeterAndChannel + QStringList{eventLine("connect_indication", shortIp)}
                                  << information << "Malformed IP address in info indication";
    QJsonObject shortMac = connectIndication(0, 5, 3);
    shortMac["mac"] = QJsonArray{1, 2, 3};
    QTest::newRow("malformed MAC") << greeterAndChannel + QStringList{eventLine("connect_indication", shortMac)}
                                   << information << "Malformed MAC address in info indication";
    QTest::newRow("unknown channel")
        << greeterAndChannel + QStringList{eventLine("connect_indication", connectIndication(7, 5, 3))} << information
        << "Channel 7 not found";
    QTest::newRow("second channels")
        << greeterAndChannel + QStringList{eventLine("channels", QJsonArray{channel(0, "COM5")})} << information
        << "Unable to register NCB object";
    QTest::newRow("unknown event") << QStringList{eventLine("bogus", QJsonObject())} << "Warning"
                                   << "Received event with unknown type \"bogus\"";
    QTest::newRow("no event") << QStringList{infoLine({{"data", 1}})} << "Warning"
                              << "Received info event without event type";
    QTest::newRow("unknown indication")
        << QStringList{eventLine("indication", QJsonObject{{"what", "power"}, {"time", "2024-03-01 18:05:00"}})}
        << "Warning" << "Received indication with unknown what \"power\"";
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
    MessageBoxAnswerer answerer;
    window->start();
    QTRY_COMPARE_WITH_TIMEOUT(answerer.count(), 1, waitMs);
    QCOMPARE(answerer.titles(), QStringList{title});
    QCOMPARE(answerer.texts(), QStringList{text});
    // A bad event ends nothing: the link still waits for the driver.
    QVERIFY(window->link() != nullptr);
    QCOMPARE(statusText(*window), QStringLiteral("Waiting for connection"));
}

void TestConnection::fatalExceptionEndsConnection()
{
    MessageBoxAnswerer answerer(QMessageBox::No);
    connectByScript(oneNcbConnection + QStringList{frameLine({{"exception", "boom"}, {"erc", 4096}, {"ch", -1}})},
                    answerer);
    QTRY_COMPARE_WITH_TIMEOUT(answerer.count(), 4, waitMs);
    QCOMPARE(withoutConnectedToast(answerer.titles()), (QStringList{"Error", "Connection lost", "Enquiry"}));
    QCOMPARE(withoutConnectedToast(answerer.texts()), (QStringList{"System error\nboom", "System error\nboom", "Try again?"}));
    verifyStopped(*window);
}

void TestConnection::driverExitingWithErrorIsShown()
{
    qputenv("FAKEDRIVER_SCRIPT", writeScript(greeterAndChannel + QStringList{"exit 3"}).toUtf8());
    loadSettings(TestPaths::fakeDriver());
    MessageBoxAnswerer answerer;
    window->start();
    QTRY_COMPARE_WITH_TIMEOUT(answerer.count(), 1, waitMs);
    QCOMPARE(answerer.titles(), QStringList{"Information"});
    QCOMPARE(answerer.texts(), QStringList{"The driver program \"" + TestPaths::fakeDriver() + "\" ended with exit code 3"});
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

    qputenv("FAKEDRIVER_SCRIPT", writeScript(greeterAndChannel + QStringList{eventLine("init_done", QJsonObject())}).toUtf8());
    loadSettings(TestPaths::fakeDriver());
    MessageBoxAnswerer answerer{QMessageBox::StandardButton(answer)};
    window->start();
    // Only a second driver started after "Try again?" finds an NCB.
    qputenv("FAKEDRIVER_SCRIPT", writeScript(oneNcbConnection).toUtf8());
    QTRY_VERIFY_WITH_TIMEOUT(answerer.count() >= 2, waitMs);
    QCOMPARE(answerer.titles().mid(0, 2), (QStringList{"Connection lost", "Enquiry"}));
    QCOMPARE(answerer.texts().mid(0, 2), (QStringList{"No NCB's found", "Try again?"}));
    QTRY_COMPARE_WITH_TIMEOUT(statusText(*window), finalStatus, waitMs);
    if (answer == QMessageBox::No)
        verifyStopped(*window);
    else
        QTRY_COMPARE_WITH_TIMEOUT(answerer.titles().value(2), QStringLiteral("Connection established"), waitMs);
}

void TestConnection::scenarioSwitchIsToasted()
{
    const QJsonObject payload{{"addr", QJsonArray{5, 3, 2}}, {"br", 128}, {"ntx", 4}};
    const QJsonObject indication{{"time", "2024-03-01 18:05:00"}, {"what", "scen_ind"}, {"payload", payload}};
    MessageBoxAnswerer answerer;
    connectByScript(oneNcbConnection + QStringList{eventLine("indication", indication)}, answerer);
    QTRY_COMPARE_WITH_TIMEOUT(answerer.count(), 2, waitMs);
    QCOMPARE(withoutConnectedToast(answerer.titles()), QStringList{"Message"});
    QCOMPARE(withoutConnectedToast(answerer.texts()),
             QStringList{"Scenario switch at: 18:05:00 for group: 3.2,\n  brightness: 50, sent 4 times"});
    QCOMPARE(connectStyle(*window), connectedStyle);
}

void TestConnection::fatalExceptionDuringTransactionFailsIt()
{
    MessageBoxAnswerer answerer(QMessageBox::No);
    connectByScript(oneNcbConnection
                        + QStringList{"await getMaxBr", frameLine({{"exception", "boom"}, {"erc", 4096}, {"ch", -1}})},
                    answerer);
    IO_Dialog dialog(window.get(), window->link(), nullptr);
    ModalDeadline deadline(dialog, waitMs);
    QJsonObject request{{"cmd", "getMaxBr"}};
    // The notice ends the link while the dialog waits for its answer.
    QCOMPARE(dialog.transmit(request, 0), 0);
    QCOMPARE(answerer.titles(), (QStringList{"Connection established", "Error", "Connection lost", "Enquiry"}));
    verifyStopped(*window);
    QVERIFY(!requestPending);
}

void TestConnection::noticesDuringOpenBoxKeepTheLink()
{
    {
        MessageBoxAnswerer answerer;
        connectByScript(oneNcbConnection, answerer);
    }
    ImmediateAnswerer user;
    bool burstSent = false;
    // While the first box is open, the driver reports three more errors; that box is closed
    // before the timer they armed fires, so their drain is the one the first box belongs to.
    user.onShown = [&](QMessageBox*) {
        if (burstSent)
            return;
        burstSent = true;
        for (const char* text : {"second", "third", "fourth"})
            window->on_error(QString::fromLatin1(text), QString());
    };
    window->on_error(QStringLiteral("first"), QString());
    QTRY_COMPARE_WITH_TIMEOUT(user.texts.size(), 4, waitMs);
    // Longer than the timer needs to find the queue empty.
    QTest::qWait(200);
    QCOMPARE(user.texts, (QStringList{"first", "second", "third", "fourth"}));
    QVERIFY(window->link() != nullptr);
    QCOMPARE(connectStyle(*window), connectedStyle);
    QCOMPARE(statusText(*window), QStringLiteral("Connected to fake 2.1 [5.3]"));
}

void TestConnection::lossDuringToastIsShownAfterIt()
{
    qputenv("FAKEDRIVER_SCRIPT", writeScript(oneNcbConnection).toUtf8());
    loadSettings(TestPaths::fakeDriver());
    ImmediateAnswerer user;
    QPointer<QMessageBox> toast;
    int ticksSinceLoss = -1;
    connect(child<QTimer>(*window, "infoTimer"), &QTimer::timeout, this, [&] {
        if (ticksSinceLoss >= 0)
            ++ticksSinceLoss;
    });
    // The link is lost while its toast is open; the toast is closed once the window's timer
    // has ticked twice with that notice waiting.
    user.keepOpen = [&](QMessageBox* box) {
        if (box->windowTitle() != QLatin1String("Connection established") || toast)
            return false;
        toast = box;
        QTimer::singleShot(0, window.get(), [&] {
            window->events().send(Event::ConnectionLost, "gone");
            ticksSinceLoss = 0;
        });
        return true;
    };
    bool toastOpenAtLoss = false;
    user.onShown = [&](QMessageBox* box) {
        if (box->text() == QLatin1String("gone"))
            toastOpenAtLoss = toast && toast->isVisible();
        if (box->text() == QLatin1String("Try again?"))
            box->setDefaultButton(QMessageBox::Yes);
    };
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [&] {
        if (toast && ticksSinceLoss >= 2)
            toast->done(0);
    });
    closer.start(20);
    window->start();
    qputenv("FAKEDRIVER_SCRIPT", writeScript({}).toUtf8());

    QTRY_VERIFY_WITH_TIMEOUT(user.texts.contains(QStringLiteral("Try again?")), waitMs);
    QVERIFY(toast.isNull());
    QVERIFY(!toastOpenAtLoss);
    QCOMPARE(user.texts, (QStringList{"Connected to fake 2.1 [5.3]", "gone", "Try again?"}));
    // The link started by the answer waits for its driver, with requests blocked.
    QTRY_VERIFY_WITH_TIMEOUT(window->link() != nullptr, waitMs);
    verifyWaiting(*window);
}

void TestConnection::stopInsideUnitButtonClickKeepsButtonUntilClickEnds()
{
    MessageBoxAnswerer answerer;
    connectByScript(oneNcbConnection, answerer);
    QPushButton* button = unitButtons(*window).value(0);
    QVERIFY(button != nullptr);
    QPointer<QPushButton> clicked = button;
    bool aliveAfterStop = false;
    // Anything a click runs may end the link, a lost connection in a nested loop among others.
    connect(button, &QPushButton::clicked, this, [&] {
        window->stop();
        aliveAfterStop = !clicked.isNull();
    });

    QTest::mouseClick(button, Qt::LeftButton);

    QVERIFY(aliveAfterStop);
    QVERIFY(unitButtons(*window).isEmpty());
    // Held by the window: a window that ends before its loop gets to the holder takes it along.
    QPointer<DeferredDeletion> doomed = window->findChild<DeferredDeletion*>();
    QVERIFY(doomed);
    QTRY_VERIFY_WITH_TIMEOUT(clicked.isNull(), waitMs);
    QVERIFY(doomed.isNull());
    verifyStopped(*window);
}

void TestConnection::driverNeverReadIsNotStarted()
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
    MessageBoxAnswerer answerer;
    QVERIFY_EXCEPTION_THROWN(settings->load(Settings::settings_t::all), std::runtime_error);
    window->setSettings(qApp, settings.get());
    window->show();

    window->start();
    qputenv("PATH", path);

    QCOMPARE(answerer.texts(), QStringList{"No driver configured"});
    verifyStopped(*window);
    QVERIFY(!QFile::exists(marker));
}

void TestConnection::storedAreaWithoutCornersIsNoArea()
{
    const QJsonObject empty{{"group", 1}, {"labelOffset", QJsonObject{{"x", 5}, {"y", 5}}}, {"polygon", QJsonArray()}};
    writeSite({record(5, 3, {empty})});
    MessageBoxAnswerer answerer;
    connectByScript(oneNcbConnection, answerer);
    QVERIFY(areasOnMap(*window).empty());
    Group& group = ncbs.units.at(0).getGroup(0);
    QVERIFY(!group.area);

    group.newArea(&sceneOf(*window), QPointF(1000, 1000));

    QCOMPARE(areasOnMap(*window), std::set<int>{groupId(5, 3, 0)});
    QVERIFY(!answerer.texts().contains(QStringLiteral("Area is already set")));
}

void TestConnection::missingMarkerMidRunOpensNoWizardAndWritesNothing()
{
    // Every unit of the simulated site has its record: linking has nothing to add.
    writeSite({record(1, 1, {areaOf(1, 100)}), record(2, 1), record(2, 2), record(2, 3)});
    loadSettings(TestPaths::simulator());
    MessageBoxAnswerer answerer;
    WizardCounter wizards;
    window->start();
    QTRY_COMPARE_WITH_TIMEOUT(answerer.titles(), QStringList{"Connection established"}, waitMs);
    QVERIFY(QFile::remove(dataDir + QStringLiteral("/all.cnf")));
    const Files before = filesIn(dataDir);

    window->start();
    QTRY_COMPARE_WITH_TIMEOUT(answerer.titles(), (QStringList{"Connection established", "Connection established"}), waitMs);

    QCOMPARE(wizards.runs, 0);
    QCOMPARE(filesIn(dataDir), before);
    QCOMPARE(areasOnMap(*window), std::set<int>{groupId(1, 1, 0)});
}

void TestConnection::missingSitePictureKeepsEveryArea()
{
    writeSite({record(1, 1, {areaOf(1, 100), areaOf(2, 1000)}), record(2, 1, {areaOf(3, 2000)}), record(2, 2),
               record(2, 3)});
    const QString picture = home->filePath(QStringLiteral("gone.png"));
    writeFile(dataDir + QStringLiteral("/gen.cnf"),
              QJsonDocument(QJsonObject{{"driver", ""}, {"language", "en"}, {"picture", picture}}).toJson());
    MessageBoxAnswerer answerer;
    loadSettings(TestPaths::simulator());
    QCOMPARE(answerer.texts(),
             QStringList{QStringLiteral("Unable to read the site picture \"%1\": it does not exist").arg(picture)});
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->start();
    QTRY_COMPARE_WITH_TIMEOUT(answerer.titles().last(), QStringLiteral("Connection established"), waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!requestPending, waitMs);

    // Drag the lower right knee of the first area, then save it.
    Scene& scene = sceneOf(*window);
    auto* view = child<QGraphicsView>(*window, "graphicsView");
    const auto at = [&](const QPointF& p) { return view->viewport()->mapTo(window.get(), view->mapFromScene(p)); };
    const int id = groupId(1, 1, 0);
    scene.setEditGroup(id, true);
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, at(QPointF(400, 400)));
    QTest::mouseMove(window->windowHandle(), at(QPointF(440, 440)));
    QTest::mouseMove(window->windowHandle(), at(QPointF(480, 480)));
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, at(QPointF(480, 480)));
    scene.storeGroup();

    // Each stored area as "address group: lower right knee".
    QStringList stored;
    for (const QJsonValue& entry : readJson(dataDir + QStringLiteral("/ncb.cnf")).value("ncbs").toArray()) {
        const QJsonObject record = entry.toObject();
        const QJsonArray ip = record.value("ip").toArray();
        for (const QJsonValue& area : record.value("areas").toArray()) {
            const QJsonObject knee = area.toObject().value("polygon").toArray().at(2).toObject();
            stored << QStringLiteral("%1.%2 g%3: %4,%5")
                          .arg(ip.at(0).toInt())
                          .arg(ip.at(1).toInt())
                          .arg(area.toObject().value("group").toInt())
                          .arg(qRound(knee.value("x").toDouble() / 10) * 10)
                          .arg(qRound(knee.value("y").toDouble() / 10) * 10);
        }
    }
    QCOMPARE(stored, (QStringList{"1.1 g1: 480,480", "1.1 g2: 1300,400", "2.1 g3: 2300,400"}));
}

QTEST_MAIN(TestConnection)
#include "tst_connection.moc"

void TestConnection::frameWithoutEndIsCutOff()
{
    qputenv("FAKEDRIVER_SCRIPT", writeScript(greeterAndChannel + QStringList{"flood 0123456789abcdef"}).toUtf8());
    loadSettings(TestPaths::fakeDriver());
    MessageBoxAnswerer answerer(QMessageBox::No);
    window->start();
    QTRY_COMPARE_WITH_TIMEOUT(answerer.count(), 3, waitMs);
    const QString dropped = QStringLiteral("The driver sent a frame of more than 64 MB; connection dropped");
    QCOMPARE(answerer.titles(), (QStringList{"Error", "Connection lost", "Enquiry"}));
    QCOMPARE(answerer.texts(), (QStringList{dropped, dropped, "Try again?"}));
    verifyStopped(*window);
}

void TestConnection::errorFloodShowsFewBoxes()
{
    // A burst of equal errors: without merging each frame would wait for a box of its own.
    QStringList burst;
    for (int frame = 0; frame < 3000; ++frame)
        burst.append(frameLine({{"exception", "boom"}, {"erc", 4096}}));
    burst.append(QStringLiteral("await quit"));
    qputenv("FAKEDRIVER_SCRIPT", writeScript(greeterAndChannel + burst).toUtf8());
    loadSettings(TestPaths::fakeDriver());
    MessageBoxAnswerer answerer;
    window->start();
    // The first box comes at once; the frames behind it are merged, not shown one by one.
    QTRY_VERIFY_WITH_TIMEOUT(answerer.count() >= 1, waitMs);
    QTest::qWait(500);
    window->stop();
    QCOMPARE(answerer.texts().at(0).left(17), QStringLiteral("System error\nboom"));
    QVERIFY2(answerer.count() < 50, qPrintable(QString::number(answerer.count())));
}

void TestConnection::steadyFloodShowsOneBoxAtATime_data()
{
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QString>("title");

    const QJsonObject payload{{"addr", QJsonArray{5, 3, 2}}, {"br", 128}, {"ntx", 4}};
    const QJsonObject indication{{"time", "2024-03-01 18:05:00"}, {"what", "scen_ind"}, {"payload", payload}};
    QTest::newRow("driver errors") << frameLine({{"exception", "boom"}, {"erc", 4096}}) << "Information";
    QTest::newRow("scenario switches") << eventLine("indication", indication) << "Message";
}

// Each box is held open until the window's timer has ticked twice with notices waiting: a
// drain inside the box would open a second box on top of it.
void TestConnection::steadyFloodShowsOneBoxAtATime()
{
    QFETCH(QString, frame);
    QFETCH(QString, title);

    qputenv("FAKEDRIVER_SCRIPT", writeScript(oneNcbConnection + QStringList{"flood " + frame.mid(4)}).toUtf8());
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
    QTRY_VERIFY_WITH_TIMEOUT(window->link() == nullptr, waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(probe.open() == 0, waitMs);
    QCOMPARE(probe.deepest(), 1);
    QVERIFY(probe.titles().count(title) >= 3);
}

void TestConnection::hugeDriverTextIsShownCut()
{
    // Megabytes: over a thousand times what a box shows.
    const QString detail(4 * 1024 * 1024, QLatin1Char('z'));
    qputenv("FAKEDRIVER_SCRIPT",
             writeScript(greeterAndChannel + QStringList{frameLine({{"exception", detail}, {"erc", 4096}})}).toUtf8());
    loadSettings(TestPaths::fakeDriver());
    MessageBoxAnswerer answerer;
    window->start();
    QSignalSpy logged(window->link(), &Driver::monitor);
    // The driver alone takes seconds to write that much.
    QTRY_COMPARE_WITH_TIMEOUT(answerer.count(), 1, 3 * waitMs);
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

void TestConnection::writingDriverIgnoringQuitIsStoppedInTime()
{
    const QString monitor = frameLine({{"monitor", "busy"}}).mid(4);
    qputenv("FAKEDRIVER_SCRIPT", writeScript(greeterAndChannel + QStringList{"ignore-quit", "flood " + monitor}).toUtf8());
    loadSettings(TestPaths::fakeDriver());
    MessageBoxAnswerer answerer;
    window->start();
    QTRY_COMPARE_WITH_TIMEOUT(unitButtons(*window).size(), 1, waitMs);
    QElapsedTimer stopping;
    stopping.start();
    window->stop();
    // The wait for the driver to end after "quit" is 30 s; then it is killed.
    QVERIFY2(stopping.elapsed() < 45000, qPrintable(QString::number(stopping.elapsed())));
    verifyStopped(*window);
}

void TestConnection::endingHungDriverKeepsWindowPainting_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("disconnect") << "disconnect";
    QTest::newRow("close") << "close";
    QTest::newRow("close during a disconnect") << "close during a disconnect";
    QTest::newRow("new link during a disconnect") << "start during a disconnect";
    // As in the program, the request closes the window: the new driver must not start then.
    QTest::newRow("driver switch, window closed by the request") << "driver switch";
}

// A driver that ignores "quit" gets its grace, but the window paints meanwhile and drops what
// the user types; here a request to end the program cuts the grace short.
void TestConnection::endingHungDriverKeepsWindowPainting()
{
    QFETCH(QString, how);
    const TerminationSignal termination;
    MessageBoxAnswerer answerer(QMessageBox::Yes);
    connectByScript(oneNcbConnection + QStringList{"ignore-quit"}, answerer);
    auto* typed = new QLineEdit(window.get());
    typed->show();
    PaintCounter paints(window.get());
    const bool switching = how == QLatin1String("driver switch");
    if (switching)
        connect(&termination, &TerminationSignal::received, window.get(), &MainWindow::endOnRequest);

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
            QTimer::singleShot(0, &duringWait, [] { std::raise(SIGTERM); });
            if (how.startsWith(QLatin1String("close")))
                window->close();
            else
                window->start();
        } else {
            std::raise(SIGTERM);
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

    QVERIFY(linkStillEnding);
    QVERIFY(painted);
    QCOMPARE(typedMeanwhile, QString());
    if (how == QLatin1String("start during a disconnect")) {
        // The link started meanwhile is not the one the disconnect ended.
        verifyWaiting(*window);
        window->stop();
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
