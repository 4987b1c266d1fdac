// Every request path of the main window's pages and menus while the driver ends the link with a
// fatal exception (on some paths also by exiting) during the request, or while a dialog of the
// path is open, and "Try again?" is answered Yes. The new link is connected before the request or the dialog returns, so its units
// and groups may sit where the old ones were: nothing of the old link may be shown or written
// then, and nothing of the old path sent to the new link.
#include "dialogcanceller.h"
#include "lostlinkuser.h"
#include "modaldeadline.h"
#include "scenariopagetesting.h"
#include "setrealtimeclockdialog.h"
#include "simulatortesting.h"
#include "terminationsignal.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

#include <csignal>
#include <functional>

using namespace FakeDriverScript;
using namespace LinkTesting;

namespace {

const QString fatalLine = frameLine({{"exception", "boom"}, {"erc", 4096}, {"ch", -1}});
// The exception of the request awaited last, which ends that request only.
const QString refusalLine = QStringLiteral(R"(out {"id":"$id","ch":$ch,"exception":"busy","erc":4096}\0)");

// How the driver ends the link: the lines of its script after the failing request, the boxes the
// user is shown about it before "Try again?", and what the old link sends after that request.
struct LinkEnd
{
    QString line;
    QStringList boxes;
    QStringList sentAfter;
};

const LinkEnd fatalEnd{fatalLine, {"Error: System error\nboom", "Connection lost: System error\nboom"}, {"quit"}};
// The program is asked to end (SIGTERM): the driver's script has nothing to do.
const LinkEnd terminationEnd{QString(), {}, {"quit"}};

// The driver exits: an error code is shown before the loss, and nothing goes to the dead child.
LinkEnd exitEnd(int code)
{
    const QString text =
        QStringLiteral("The driver program \"%1\" ended with exit code %2").arg(TestPaths::fakeDriver()).arg(code);
    QStringList boxes{"Connection lost: " + text};
    if (code != 0)
        boxes.prepend("Information: " + text);
    return {QStringLiteral("exit %1").arg(code), boxes, {}};
}

// The driver sends a second "init_done", then ends the link that way.
LinkEnd afterInitDone(const LinkEnd& end)
{
    return {eventLine("init_done", QJsonObject()) + QLatin1Char('\n') + end.line, end.boxes, end.sentAfter};
}

// The controllers 5.3 on channel 0 and 5.4 on channel 1.
QStringList twoNcbConnection()
{
    const auto indication = [](int channel, int ip1) {
        return eventLine("connect_indication", QJsonObject{{"ch", channel},
                                                           {"ip", QJsonArray{5, ip1}},
                                                           {"mac", QJsonArray{1, 2, 3, ip1}},
                                                           {"rm", false}});
    };
    return {eventLine("greeter", QJsonObject{{"name", "fake"}, {"version", "2.1"}}),
            eventLine("channels", QJsonArray{channel(0, "COM4"), channel(1, "COM5")}), indication(0, 3),
            indication(1, 4), eventLine("init_done", QJsonObject())};
}

// What the old link's units report on the power page, and what the new link's report.
const int oldWatt = 100;
const int newWatt = 7;

// Selects the group G 3.1 on the site map.
void selectFirstGroup(MainWindow& window)
{
    static_cast<Scene*>(child<QGraphicsView>(window, "graphicsView")->scene())->setSelectGroup(groupId(5, 3, 0), true);
    // The page follows the map's choice from the event loop.
    QCoreApplication::sendPostedEvents();
}

std::function<void(MainWindow&)> pressing(const char* button)
{
    return [button](MainWindow& window) { ScenarioPageTesting::press(window, button); };
}

std::function<void(MainWindow&)> triggering(const char* action)
{
    return [action](MainWindow& window) { child<QAction>(window, action)->trigger(); };
}

// Asks the driver for the second "init_done" of its script.
void askForInitDone(MainWindow& window)
{
    window.link()->send({{"cmd", "again"}});
}

QMessageBox* visibleBox(const QString& text)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box != nullptr && box->isVisible() && box->text() == text)
            return box;
    }
    return nullptr;
}

} // namespace

// A request path: the page on view, the requests answered before the one that fails, and how the
// user starts it; a dialog that the path opens before the request is confirmed by its button.
struct RequestPath
{
    const char* page;
    QStringList answered;
    QString failing;
    std::function<void(MainWindow&)> start;
    QString dialog = QString();
    QString button = QString();
};
Q_DECLARE_METATYPE(RequestPath)

// What is left once the path has returned: the new link's own refresh of the power page
// downloads and shows its records, nothing else is sent to it.
struct Afterwards
{
    QStringList sentToNewLink;
    QString powerShown;
    QStringList dialogs;
};
Q_DECLARE_METATYPE(Afterwards)
Q_DECLARE_METATYPE(LinkEnd)

const Afterwards powerPageOfNewLink{{"PCdownload"}, QString::number(16 * newWatt), {}};

class TestLostLinkRequests : public SimulatorWindowTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { closeSimulatorWindow(); }

    void nothingOfTheOldLinkRemains_data();
    void nothingOfTheOldLinkRemains();
    void dialogConfirmedAfterReconnectSendsNothing_data();
    void dialogConfirmedAfterReconnectSendsNothing();
    void unitClearedBeforeTheLossKeepsItsNewPeriod();
    void clockRefusalOpenWhileTheLinkEnds_data();
    void clockRefusalOpenWhileTheLinkEnds();

private:
    // Connects to a driver whose script answers the path's first requests and ends the link on
    // the request failing; the link that "Try again?" starts answers whatever it is asked.
    void connectFailingOn(const RequestPath& path, const QString& failing, const LinkEnd& end = fatalEnd);
    void confirmPathDialog(LostLinkUser& user, const RequestPath& path);
    void verifyNothingOfTheOldLink(const LostLinkUser& user, const Afterwards& afterwards,
                                   const LinkEnd& end = fatalEnd);

    QByteArray siteBefore;
    std::unique_ptr<SentRequests> newRequests;
};

void TestLostLinkRequests::init()
{
    openSimulatorWindow();
    // Each controller's first group has an area, so the power table lists both.
    writeSite({record(5, 3, {areaOf(1, 100)}), record(5, 4, {areaOf(1, 600)})});
}

void TestLostLinkRequests::connectFailingOn(const RequestPath& path, const QString& failing, const LinkEnd& end)
{
    connectFakeScript(twoNcbConnection() + path.answered + QStringList{QStringLiteral("await ") + failing, end.line});
    QStringList newLink = twoNcbConnection();
    for (int request = 0; request < 8; ++request)
        newLink += answerWithPower("*", newWatt);
    const QString newScript = home->filePath(QStringLiteral("new-link.txt"));
    writeFile(newScript, newLink.join(QLatin1Char('\n')).toUtf8());
    qputenv("FAKEDRIVER_SCRIPT", newScript.toUtf8());
    answerer.reset();
    showPage(path.page);
    siteBefore = fileBytes(dataDir + QStringLiteral("/ncb.cnf"));
    newRequests.reset();
}

void TestLostLinkRequests::confirmPathDialog(LostLinkUser& user, const RequestPath& path)
{
    user.beforeLoss = [&path](QDialog& dialog) {
        if (dialog.objectName() != path.dialog || dialog.property("confirmed").toBool())
            return;
        dialog.setProperty("confirmed", true);
        // From the dialog's own loop, not from inside the user's poll.
        QPointer<QDialog> confirmed(&dialog);
        QTimer::singleShot(0, &dialog, [confirmed, button = path.button] {
            emit confirmed->findChild<QPushButton*>(button)->pressed();
            if (confirmed && confirmed->isVisible())
                confirmed->reject();
        });
    };
    user.onReconnect = [this] { newRequests = std::make_unique<SentRequests>(window->link()); };
}

void TestLostLinkRequests::verifyNothingOfTheOldLink(const LostLinkUser& user, const Afterwards& afterwards,
                                                     const LinkEnd& end)
{
    QCOMPARE(user.givenUp, QStringList());
    QVERIFY2(user.reconnected(), qPrintable(sent->commands().join(" ") + " / " + user.boxes.join(" / ")));
    const QStringList boxes = user.boxes.mid(user.boxes.indexOf(end.boxes.first()));
    QCOMPARE(boxes, end.boxes + QStringList({"Enquiry: Try again?", "Information: " + LostLinkUser::heldNotice,
                                             "Connection established: Connected to fake 2.1 [5.3,5.4]"}));
    QCOMPARE(user.dialogsAfterLoss, afterwards.dialogs);
    QCOMPARE(newRequests->commands(), afterwards.sentToNewLink);
    QCOMPARE(child<QLineEdit>(*window, "pc_A")->text(), afterwards.powerShown);
    QVERIFY(!child<QWidget>(*window, "livePage")->isEnabled());
    QCOMPARE(fileBytes(dataDir + QStringLiteral("/ncb.cnf")), siteBefore);
    QCOMPARE(currentNCB->toString(), std::string("5.3"));
}

void TestLostLinkRequests::nothingOfTheOldLinkRemains_data()
{
    QTest::addColumn<RequestPath>("path");
    QTest::addColumn<Afterwards>("afterwards");
    QTest::addColumn<LinkEnd>("end");
    const auto add = [](const char* name, const RequestPath& path, const Afterwards& afterwards = {},
                        const LinkEnd& end = fatalEnd) { QTest::newRow(name) << path << afterwards << end; };
    const QStringList pageDownload = answerWithPower("PCdownload", oldWatt);

    add("scenario download", {"scenariosPage", {}, "SceneryDownload", pressing("downloadSceneryButton")});
    add("scenario upload", {"scenariosPage", {}, "SceneryUpload", pressing("uploadSceneryButton")});
    // Without an error code nothing but the loss ends the request.
    add("scenario upload, the driver exits", {"scenariosPage", {}, "SceneryUpload", pressing("uploadSceneryButton")},
        {}, exitEnd(0));

    add("power download", {"powerPage", pageDownload, "PCdownload", pressing("pc_query_button")}, powerPageOfNewLink);
    add("power download, the driver exits with an error code",
        {"powerPage", pageDownload, "PCdownload", pressing("pc_query_button")}, powerPageOfNewLink, exitEnd(3));
    add("wattage",
        {"powerPage", pageDownload, "setPC",
         [](MainWindow& window) {
             selectFirstGroup(window);
             child<QLineEdit>(window, "pc_A")->setText("7");
             ScenarioPageTesting::press(window, "setPowerButton");
         }},
        powerPageOfNewLink);
    // The table opens all the same, without a record of the old link.
    add("power table", {"powerPage", pageDownload, "PCdownload", pressing("pc_table_button")},
        {powerPageOfNewLink.sentToNewLink, powerPageOfNewLink.powerShown, {"PowerConsumptionDialog with 0 rows"}});
    // The table, still open after its Clear, fetches its records again, now from the new link.
    add("new period",
        {"powerPage", pageDownload + pageDownload + pageDownload, "PCclear", pressing("pc_table_button"),
         "PowerConsumptionDialog", "clearButton"},
        {{"PCdownload", "PCdownload", "PCdownload"}, powerPageOfNewLink.powerShown, {}});

    add("live brightness", {"livePage", answer("getCS", "\"AKC\""), "setBR", [](MainWindow& window) {
                                selectFirstGroup(window);
                                QSlider* slider = child<QSlider>(window, "liveSlider");
                                slider->setValue(50);
                                emit slider->sliderReleased();
                            }});
    add("live control source", {"livePage", {}, "getCS", selectFirstGroup});

    // A second "init_done" refreshes the page on view, and the page asks the unit again.
    const QStringList secondInitDone{QStringLiteral("await again"), eventLine("init_done", QJsonObject())};
    const QStringList refusedDownload{QStringLiteral("await PCdownload"), refusalLine};
    const RequestPath powerAgain{"powerPage", refusedDownload + secondInitDone, "PCdownload", askForInitDone};
    add("second init_done, power records not valid", powerAgain, powerPageOfNewLink);
    add("second init_done, power records not valid, the driver exits", powerAgain, powerPageOfNewLink, exitEnd(3));
    // Its areas shown again, the map has no group selected: the refresh asks nothing, and the
    // link ends right after the "init_done".
    const RequestPath liveAgain{"livePage", answer("getCS", "\"unknown\""), "again", [](MainWindow& window) {
                                    selectFirstGroup(window);
                                    askForInitDone(window);
                                }};
    add("second init_done, live control source unknown", liveAgain, {}, afterInitDone(fatalEnd));
    add("second init_done, live control source unknown, the driver exits", liveAgain, {}, afterInitDone(exitEnd(3)));

    add("information sheet", {"scenariosPage", {}, "getMaxBr", triggering("action_Information")});
    add("maximum brightness, fetch", {"scenariosPage", {}, "getMaxBr", triggering("actionMaxBrightness")});
    add("maximum brightness, set", {"scenariosPage", answer("getMaxBr", "80"), "setMaxBr",
                                    triggering("actionMaxBrightness"), "maxBrDialog", "pushButton"});
    add("control source, fetch", {"scenariosPage", {}, "getCS", triggering("actionMode")});
    add("control source, set", {"scenariosPage", answer("getCS", "\"ASC\""), "setCS", triggering("actionMode"),
                                "ncbModeDialog", "pushButton"});
    add("TX attempts, fetch", {"scenariosPage", {}, "getNTX", triggering("actionTXAttempts")});
    add("TX attempts, set", {"scenariosPage", answer("getNTX", "2"), "setNTX", triggering("actionTXAttempts"),
                             "ntxDialog", "pushButton"});
    add("reboot", {"scenariosPage", {}, "reboot", triggering("action_Reboot_NCB")});
    add("debug output", {"scenariosPage", {}, "debugOn", [](MainWindow& window) { window.debugOn(); }});
    add("clock", {"scenariosPage", {}, "getRTC", triggering("actionSetRealtimeClock")});
}

void TestLostLinkRequests::nothingOfTheOldLinkRemains()
{
    QFETCH(RequestPath, path);
    QFETCH(Afterwards, afterwards);
    QFETCH(LinkEnd, end);
    connectFailingOn(path, path.failing, end);
    LostLinkUser user(*window, QMessageBox::Yes);
    confirmPathDialog(user, path);

    path.start(*window);
    // An error code ends the request at once; the loss is shown after it.
    TIMED_VERIFY2(user.reconnected() || !user.givenUp.isEmpty(),
                  sent->commands().join(" ") + " / " + user.boxes.join(" / "), waitMs);
    // A path that does not wait for its request leaves the new link's refresh to the event loop.
    TIMED_COMPARE(child<QLineEdit>(*window, "pc_A")->text(), afterwards.powerShown, waitMs);
    const QStringList lastSent = QStringList{path.failing} + end.sentAfter;
    QCOMPARE(sent->commands().mid(sent->commands().size() - lastSent.size()), lastSent);
    verifyNothingOfTheOldLink(user, afterwards, end);
}

void TestLostLinkRequests::dialogConfirmedAfterReconnectSendsNothing_data()
{
    QTest::addColumn<RequestPath>("path");
    // A question by its text, another dialog by its object name.
    QTest::addColumn<QString>("openAtLoss");
    QTest::addColumn<Afterwards>("afterwards");
    const auto add = [](const char* name, const RequestPath& path, const char* openAtLoss,
                        const Afterwards& afterwards = {}) { QTest::newRow(name) << path << openAtLoss << afterwards; };
    const QStringList pageDownload = answerWithPower("PCdownload", oldWatt);

    add("reboot", {"scenariosPage", {}, "reboot", triggering("action_Reboot_NCB")}, "Reboot NCB?");
    add("maximum brightness", {"scenariosPage", answer("getMaxBr", "80"), "setMaxBr", triggering("actionMaxBrightness")},
        "maxBrDialog");
    add("control source", {"scenariosPage", answer("getCS", "\"ASC\""), "setCS", triggering("actionMode")},
        "ncbModeDialog");
    add("TX attempts", {"scenariosPage", answer("getNTX", "2"), "setNTX", triggering("actionTXAttempts")}, "ntxDialog");
    add("new period",
        {"powerPage", pageDownload + pageDownload + pageDownload, "PCclear", pressing("pc_table_button"),
         "PowerConsumptionDialog", "clearButton"},
        "Delete data for this periode?", {{"PCdownload", "PCdownload", "PCdownload"}, powerPageOfNewLink.powerShown, {}});
}

// What the dialog was opened for would go to the new link's controller.
void TestLostLinkRequests::dialogConfirmedAfterReconnectSendsNothing()
{
    QFETCH(RequestPath, path);
    QFETCH(QString, openAtLoss);
    QFETCH(Afterwards, afterwards);
    connectFailingOn(path, QStringLiteral("boom"));
    // A box by its text, another dialog by its name.
    const auto find = [openAtLoss]() -> QWidget* {
        if (QMessageBox* box = visibleBox(openAtLoss))
            return box;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && widget->objectName() == openAtLoss)
                return widget;
        }
        return nullptr;
    };
    const auto confirm = [](QWidget* dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(dialog))
            box->button(QMessageBox::Yes)->click();
        else
            emit dialog->findChild<QPushButton*>("pushButton")->pressed();
        return true;
    };
    LateConfirmation late(*window, QMessageBox::Yes, find, confirm);
    confirmPathDialog(late.user, path);

    path.start(*window);
    QVERIFY(late.confirmed);
    QVERIFY(!sent->commands().contains(path.failing));
    verifyNothingOfTheOldLink(late.user, afterwards);
}

// Each unit's new period is stored as soon as it has one: the site file holds the first unit's
// while the second's is asked for, and keeps it when the link ends there.
void TestLostLinkRequests::unitClearedBeforeTheLossKeepsItsNewPeriod()
{
    const QStringList pageDownload = answerWithPower("PCdownload", oldWatt);
    const RequestPath path{"powerPage", pageDownload + pageDownload + pageDownload + answer("PCclear", "true"),
                           "PCclear", pressing("pc_table_button"), "PowerConsumptionDialog", "clearButton"};
    connectFailingOn(path, path.failing);
    LostLinkUser user(*window, QMessageBox::Yes);
    confirmPathDialog(user, path);
    const auto storedPeriods = [this] {
        QStringList since;
        for (const QJsonValue& entry : readJson(dataDir + QStringLiteral("/ncb.cnf")).value("ncbs").toArray())
            since << entry.toObject().value("since").toString();
        return since;
    };
    QList<QStringList> storedAtClear;
    sent->onRequest = [&](const QJsonObject& request) {
        if (request.value("cmd") == "PCclear")
            storedAtClear << storedPeriods();
    };
    const QDateTime beforeClear = QDateTime::currentDateTime().addSecs(-60);

    path.start(*window);
    QCOMPARE(sent->commands().mid(sent->commands().size() - 3), (QStringList{"PCclear", "PCclear", "quit"}));
    QVERIFY2(user.reconnected(), qPrintable(user.boxes.join(" / ")));
    const QStringList stored = storedPeriods();
    QCOMPARE(stored.size(), 2);
    const QDateTime since = QDateTime::fromString(stored.at(0), QStringLiteral("yyyyMMddhhmm"));
    QVERIFY2(since.isValid() && since >= beforeClear, qPrintable(stored.at(0)));
    QCOMPARE(stored.at(1), QString());
    QCOMPARE(storedAtClear, (QList<QStringList>{{"", ""}, stored}));
    // The new link's unit starts from the stored period.
    QCOMPARE(ncbs.unitByAddress(0x0503).since, since);
}

void TestLostLinkRequests::clockRefusalOpenWhileTheLinkEnds_data()
{
    QTest::addColumn<LinkEnd>("end");
    QTest::addColumn<bool>("tryAgain");
    QTest::newRow("fatal exception, Yes") << fatalEnd << true;
    QTest::newRow("fatal exception, No") << fatalEnd << false;
    QTest::newRow("driver exit, Yes") << exitEnd(3) << true;
    QTest::newRow("SIGTERM") << terminationEnd << false;
}

// The clock dialog's box about a refused time is open when the link ends: the new link connects
// while it is still open, and once it is closed the old dialog sends nothing more.
void TestLostLinkRequests::clockRefusalOpenWhileTheLinkEnds()
{
    QFETCH(LinkEnd, end);
    QFETCH(bool, tryAgain);
    const QJsonObject clock{{"dow", 5}, {"day", 5}, {"month", 3}, {"year", 21}, {"hour", 7}, {"min", 4}, {"sec", 9}};
    const RequestPath path{"scenariosPage",
                           answer("getRTC", compact(clock)) + QStringList{"await setRTC", R"(out {"id":"$id","ch":0}\0)"},
                           "boom", triggering("actionSetRealtimeClock")};
    connectFailingOn(path, path.failing, end);
    // As the program takes a request to end.
    TerminationSignal termination;
    DialogCanceller canceller;
    connect(&termination, &TerminationSignal::received, &canceller, &DialogCanceller::cancelAll);
    connect(&termination, &TerminationSignal::received, window.get(), &MainWindow::endOnRequest);
    const bool terminated = end.line.isEmpty();
    std::function<void()> endLink;
    if (terminated)
        endLink = [&termination] { QTimer::singleShot(0, &termination, [] { std::raise(SIGTERM); }); };
    const QString refusal = QStringLiteral("The NCB refused the new time");
    LateConfirmation late(
        *window, tryAgain ? QMessageBox::Yes : QMessageBox::No, [refusal] { return visibleBox(refusal); },
        [](QWidget* box) {
            static_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click();
            return true;
        },
        endLink);
    late.user.onReconnect = [this] { newRequests = std::make_unique<SentRequests>(window->link()); };
    // Set once the unit's clock is shown.
    ModalAnswerer clockUser(QMessageBox::NoButton);
    clockUser.whileShown<SetRealtimeClockDialog>([](SetRealtimeClockDialog* dialog) {
        if (!dialog->property("setPressed").toBool() && !dialog->findChild<QLineEdit*>("ncbField")->text().isEmpty()) {
            dialog->setProperty("setPressed", true);
            dialog->findChild<QPushButton*>("setButton")->click();
        }
    });
    // A box or the clock dialog left open for good fails the test in time; the dialog outlives
    // its box.
    ModalDeadlines<QMessageBox> boxDeadlines(2 * LostLinkUser::patienceMs);
    ModalDeadlines<SetRealtimeClockDialog> clockDeadlines(3 * LostLinkUser::patienceMs);

    path.start(*window);
    QCOMPARE(late.user.givenUp, QStringList());
    QCOMPARE(late.confirmed, !terminated);
    QStringList sentToOldLink{"getRTC", "setRTC"};
    if (!terminated)
        sentToOldLink << path.failing;
    QCOMPARE(sent->commands(), sentToOldLink + end.sentAfter);
    QCOMPARE(window->findChild<SetRealtimeClockDialog*>(), nullptr);
    if (terminated) {
        TIMED_VERIFY(!window->isVisible(), waitMs);
        QCOMPARE(window->link(), nullptr);
    } else if (tryAgain) {
        QVERIFY(late.user.reconnected());
        const QStringList boxes = late.user.boxes.mid(late.user.boxes.indexOf(end.boxes.first()));
        QCOMPARE(boxes, end.boxes + QStringList({"Enquiry: Try again?", "Information: " + LostLinkUser::heldNotice,
                                                 "Connection established: Connected to fake 2.1 [5.3,5.4]"}));
        QCOMPARE(newRequests->commands(), QStringList());
    } else {
        QVERIFY(window->isVisible());
        QCOMPARE(window->link(), nullptr);
    }
}

QTEST_MAIN(TestLostLinkRequests)
#include "tst_lostlinkrequests.moc"
