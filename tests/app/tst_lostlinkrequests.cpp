// Every request path of the main window's pages and menus while the driver ends the link with a
// fatal exception during the request and "Try again?" is answered Yes. The new link is connected
// before the request returns, so its units and groups may sit where the old ones were: nothing of
// the old link may be shown or written then, and nothing of the old request sent to the new link.
#include "lostlinkuser.h"
#include "scenariopagetesting.h"
#include "simulatortesting.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

#include <functional>

using namespace LinkTesting;

namespace {

const QString fatalLine = frameLine({{"exception", "boom"}, {"erc", 4096}, {"ch", -1}});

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

QStringList answer(const QString& command, const QByteArray& resultJson)
{
    return {QStringLiteral("await ") + command, replyLine(resultJson)};
}

// Answers the next request with sixteen power records of lamps of watt each.
QStringList answerWithPower(const QString& command, int watt)
{
    QJsonArray records;
    for (int i = 0; i < 16; ++i)
        records.append(QStringLiteral("000000000078;000000000050;00000000000a;000000000005;%1;ff")
                           .arg(watt, 4, 16, QLatin1Char('0')));
    return answer(command, QJsonDocument(records).toJson(QJsonDocument::Compact));
}

// Selects the group G 3.1 on the site map.
void selectFirstGroup(MainWindow& window)
{
    static_cast<Scene*>(child<QGraphicsView>(window, "graphicsView")->scene())->setSelectGroup(groupId(5, 3, 0), true);
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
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

// What is left once the request has returned: the new link's own refresh of the power page
// downloads and shows its records, nothing else is sent to it.
struct Afterwards
{
    QStringList sentToNewLink;
    QString powerShown;
    QStringList dialogs;
};

const Afterwards powerPageOfNewLink{{"PCdownload"}, QString::number(16 * newWatt), {}};
Q_DECLARE_METATYPE(Afterwards)

class TestLostLinkRequests : public SimulatorWindowTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { closeSimulatorWindow(); }

    void nothingOfTheOldLinkRemains_data();
    void nothingOfTheOldLinkRemains();
};

void TestLostLinkRequests::init()
{
    openSimulatorWindow();
    // Each controller's first group has an area, so the power table lists both.
    writeSite({record(5, 3, {areaOf(1, 100)}), record(5, 4, {areaOf(1, 600)})});
}

void TestLostLinkRequests::nothingOfTheOldLinkRemains_data()
{
    QTest::addColumn<RequestPath>("path");
    QTest::addColumn<Afterwards>("afterwards");
    const auto add = [](const char* name, const RequestPath& path, const Afterwards& afterwards = {}) {
        QTest::newRow(name) << path << afterwards;
    };
    const auto press = [](const char* button) {
        return [button](MainWindow& window) { ScenarioPageTesting::press(window, button); };
    };
    const auto menu = [](const char* action) {
        return [action](MainWindow& window) { child<QAction>(window, action)->trigger(); };
    };
    const QStringList pageDownload = answerWithPower("PCdownload", oldWatt);

    add("scenario download", {"scenariosPage", {}, "SceneryDownload", press("downloadSceneryButton")});
    add("scenario upload", {"scenariosPage", {}, "SceneryUpload", press("uploadSceneryButton")});

    add("power download", {"powerPage", pageDownload, "PCdownload", press("pc_query_button")}, powerPageOfNewLink);
    add("wattage",
        {"powerPage", pageDownload, "setPC",
         [](MainWindow& window) {
             selectFirstGroup(window);
             child<QLineEdit>(window, "pc_A")->setText("7");
             ScenarioPageTesting::press(window, "setPowerButton");
         }},
        powerPageOfNewLink);
    // The table opens all the same, without a record of the old link.
    add("power table", {"powerPage", pageDownload, "PCdownload", press("pc_table_button")},
        {powerPageOfNewLink.sentToNewLink, powerPageOfNewLink.powerShown, {"PowerConsumptionDialog with 0 rows"}});
    // The table, still open after its Clear, fetches its records again, now from the new link.
    add("new period",
        {"powerPage", pageDownload + pageDownload + pageDownload, "PCclear", press("pc_table_button"),
         "PowerConsumptionDialog", "clearButton"},
        {{"PCdownload", "PCdownload", "PCdownload"}, powerPageOfNewLink.powerShown, {}});

    add("live brightness", {"livePage", answer("getCS", "\"AKC\""), "setBR", [](MainWindow& window) {
                                selectFirstGroup(window);
                                QSlider* slider = child<QSlider>(window, "liveSlider");
                                slider->setValue(50);
                                emit slider->sliderReleased();
                            }});
    add("live control source", {"livePage", {}, "getCS", selectFirstGroup});

    add("information sheet", {"scenariosPage", {}, "getMaxBr", menu("action_Information")});
    add("maximum brightness, fetch", {"scenariosPage", {}, "getMaxBr", menu("actionMaxBrightness")});
    add("maximum brightness, set", {"scenariosPage", answer("getMaxBr", "80"), "setMaxBr", menu("actionMaxBrightness"),
                                    "maxBrDialog", "pushButton"});
    add("control source, fetch", {"scenariosPage", {}, "getCS", menu("actionMode")});
    add("control source, set", {"scenariosPage", answer("getCS", "\"ASC\""), "setCS", menu("actionMode"),
                                "ncbModeDialog", "pushButton"});
    add("TX attempts, fetch", {"scenariosPage", {}, "getNTX", menu("actionTXAttempts")});
    add("TX attempts, set", {"scenariosPage", answer("getNTX", "2"), "setNTX", menu("actionTXAttempts"), "ntxDialog",
                             "pushButton"});
    add("reboot", {"scenariosPage", {}, "reboot", menu("action_Reboot_NCB")});
    add("debug output",
        {"scenariosPage", {}, "debugOn", [](MainWindow& window) { window.debugOn(); }});
    add("clock", {"scenariosPage", {}, "getRTC", menu("actionSetRealtimeClock")});
}

void TestLostLinkRequests::nothingOfTheOldLinkRemains()
{
    QFETCH(RequestPath, path);
    QFETCH(Afterwards, afterwards);

    connectFakeScript(twoNcbConnection() + path.answered + QStringList{QStringLiteral("await ") + path.failing, fatalLine});
    // The link that "Try again?" starts answers whatever it is asked.
    QStringList newLink = twoNcbConnection();
    for (int request = 0; request < 8; ++request)
        newLink += answerWithPower("*", newWatt);
    const QString newScript = home->filePath(QStringLiteral("new-link.txt"));
    writeFile(newScript, newLink.join(QLatin1Char('\n')).toUtf8());
    qputenv("FAKEDRIVER_SCRIPT", newScript.toUtf8());
    answerer.reset();
    showPage(path.page);
    const QByteArray siteBefore = fileBytes(dataDir + QStringLiteral("/ncb.cnf"));

    LostLinkUser user(*window, QMessageBox::Yes);
    user.beforeLoss = [&path](QDialog& dialog) {
        if (dialog.objectName() != path.dialog || dialog.property("confirmed").toBool())
            return;
        dialog.setProperty("confirmed", true);
        // From the dialog's own loop, not from inside this poll.
        QPointer<QDialog> confirmed(&dialog);
        QTimer::singleShot(0, &dialog, [confirmed, button = path.button] {
            emit confirmed->findChild<QPushButton*>(button)->pressed();
            if (confirmed && confirmed->isVisible())
                confirmed->reject();
        });
    };
    std::unique_ptr<SentRequests> newRequests;
    user.onReconnect = [&] { newRequests = std::make_unique<SentRequests>(window->link()); };
    path.start(*window);

    QCOMPARE(user.givenUp, QStringList());
    QVERIFY2(user.reconnected(), qPrintable(sent->commands().join(" ") + " / " + user.boxes.join(" / ")));
    QCOMPARE(sent->commands().mid(sent->commands().size() - 2), (QStringList{path.failing, "quit"}));
    const QStringList boxes = user.boxes.mid(user.boxes.indexOf(QStringLiteral("Error: System error\nboom")));
    QCOMPARE(boxes, (QStringList{"Error: System error\nboom", "Connection lost: System error\nboom",
                                 "Enquiry: Try again?", "Information: " + LostLinkUser::heldNotice,
                                 "Connection established: Connected to fake 2.1 [5.3,5.4]"}));
    QCOMPARE(user.dialogsAfterLoss, afterwards.dialogs);
    QCOMPARE(newRequests->commands(), afterwards.sentToNewLink);
    QCOMPARE(child<QLineEdit>(*window, "pc_A")->text(), afterwards.powerShown);
    QVERIFY(!child<QWidget>(*window, "livePage")->isEnabled());
    QCOMPARE(fileBytes(dataDir + QStringLiteral("/ncb.cnf")), siteBefore);
    QCOMPARE(currentNCB->toString(), std::string("5.3"));
}

QTEST_MAIN(TestLostLinkRequests)
#include "tst_lostlinkrequests.moc"
