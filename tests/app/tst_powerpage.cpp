// The power-consumption page and its table dialog with the real main window and the real
// simulator as its driver child.
#include "driverid.h"
#include "globals.h"
#include "linktesting.h"
#include "group.h"
#include "io_dialog.h"
#include "mainwindow.h"
#include "modalanswerer.h"
#include "modaldeadline.h"
#include "powerconsumptiondialog.h"
#include "scene.h"
#include "settings.h"
#include "testpaths.h"
#include "timedwait.h"
#include "windowtesting.h"

#include <QApplication>
#include <QGraphicsView>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolBox>
#include <QtTest>

namespace {

const int waitMs = 30000;

// Groups 1 and 2 of 1.1 burn at full brightness, so their counters run; at this speed one
// real second is ten simulated hours. 2.3 refuses every download.
const char simulatorState[] = R"({"timeScale": 36000, "ncbs": {
    "1.1": {"cs": "K", "groups": [{"watt": 100, "br": 255}, {"watt": 100, "br": 255}]},
    "2.2": {"cs": "K"},
    "2.3": {"cs": "K", "fail": {"PCdownload": 4098}}}})";

using FakeDriverScript::frameLine;
using FakeDriverScript::oneNcbConnection;

// The reply to the last request read, with sixteen records of the given lamp power, one of
// them replaced by badText when badIndex is 0 or more, and the last one left out when short.
QStringList downloadReply(int watt, int badIndex = -1, bool shortReply = false)
{
    QJsonArray texts;
    for (int i = 0; i < 16; ++i)
        texts.append(QStringLiteral("000000000078;000000000050;00000000000a;000000000005;%1;ff")
                         .arg(watt, 4, 16, QLatin1Char('0')));
    if (badIndex >= 0)
        texts[badIndex] = QStringLiteral("bad");
    if (shortReply)
        texts.removeLast();
    return {QStringLiteral("await PCdownload"), frameLine({{"id", "$id"}, {"ch", 0}, {"result", texts}})};
}

QString field(MainWindow& window, const char* name)
{
    return child<QLineEdit>(window, name)->text();
}

void press(QWidget* button)
{
    QTest::mousePress(button, Qt::LeftButton);
    QTest::mouseRelease(button, Qt::LeftButton);
}

NCB& unitAt(int ip0, int ip1)
{
    return ncbs.unitByAddress(std::uint16_t(ip0 << 8 | ip1));
}

}

class TestPowerPage : public WindowTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pageFollowsTheSimulator();
    void tableListsGroupsWithAreasAndStartsNewPeriod();
    void refusedDownloadIsNotRepeated();
    void badRepliesKeepTheRecords_data();
    void badRepliesKeepTheRecords();
    void secondInitDoneDownloadsOnce();
    void tableButtonIsUpAfterTheTable_data();
    void tableButtonIsUpAfterTheTable();

private:
    void connectSimulator();
    void connectTo(const QString& driverPath);
    Scene* scene() { return static_cast<Scene*>(child<QGraphicsView>(*window, "graphicsView")->scene()); }

    std::unique_ptr<ModalAnswerer> answerer;
};

void TestPowerPage::initTestCase()
{
    QVERIFY(QDir::setCurrent(TestPaths::runDir()));
}

void TestPowerPage::init()
{
    openWindow();
    const QString networkDir = home->filePath(QStringLiteral("data/veltoncb"));
    QVERIFY(QDir().mkpath(networkDir));
    writeFile(networkDir + QStringLiteral("/veltomoc-state.json"), simulatorState);
    writeSite({record(1, 1, {areaOf(1, 100), areaOf(2, 500)}), record(2, 2, {areaOf(4, 1000)})});
    answerer = std::make_unique<ModalAnswerer>(QMessageBox::Yes);
}

void TestPowerPage::cleanup()
{
    answerer.reset();
    closeWindow();
}

void TestPowerPage::connectSimulator()
{
    connectTo(TestPaths::simulator());
}

void TestPowerPage::connectTo(const QString& driverPath)
{
    settings->load(Settings::settings_t::all);
    settings->driver = driverPath.toStdString();
    window->setSettings(qApp, settings.get());
    window->show();
    auto* toolBox = child<QToolBox>(*window, "toolBox");
    toolBox->setCurrentWidget(child<QWidget>(*window, "powerPage"));
    window->start();
    TIMED_VERIFY(answerer->titles().contains(QStringLiteral("Connection established")), waitMs);
    TIMED_VERIFY(!requestPending, waitMs);
}

void TestPowerPage::pageFollowsTheSimulator()
{
    connectSimulator();
    // No group chosen: the whole of 1.1, sixteen groups of 100 W, two of them burning.
    TIMED_COMPARE(field(*window, "pc_A"), QStringLiteral("1600"), waitMs);
    QCOMPARE(field(*window, "pc_B"), QStringLiteral("200"));
    QVERIFY(child<QLineEdit>(*window, "pc_C")->isHidden());
    QVERIFY(!child<QPushButton>(*window, "setPowerButton")->isEnabled());
    QCOMPARE(child<QLabel>(*window, "pc_since_label")->text(), QStringLiteral("Consumption since ever [kWh]"));

    scene()->setSelectGroup(groupId(1, 1, 0), true);
    // The page follows the map's choice from the event loop.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(field(*window, "pc_A"), QStringLiteral("100"));
    QCOMPARE(field(*window, "pc_B"), QStringLiteral("100"));
    QCOMPARE(field(*window, "pc_C"), QStringLiteral("100"));
    QVERIFY(!child<QLineEdit>(*window, "pc_C")->isHidden());
    QVERIFY(child<QPushButton>(*window, "setPowerButton")->isEnabled());

    // The counters run with the simulated time: downloaded again and again, they soon show more.
    const quint64 before = currentNCB->powerInfo.at(groupId(1, 1, 0)).totalFull;
    const qint64 energyBefore = field(*window, "pc_D").toLongLong();
    const auto downloadShowsMore = [&] {
        press(child<QPushButton>(*window, "pc_query_button"));
        return currentNCB->powerInfo.at(groupId(1, 1, 0)).totalFull > before
               && field(*window, "pc_D").toLongLong() > energyBefore;
    };
    TIMED_VERIFY(downloadShowsMore(), waitMs);
    QCOMPARE(field(*window, "pc_D"), field(*window, "pc_E"));

    const int boxesBefore = answerer->count();
    child<QLineEdit>(*window, "pc_A")->setText(QStringLiteral("70000"));
    press(child<QPushButton>(*window, "setPowerButton"));
    QCOMPARE(answerer->texts().mid(boxesBefore), QStringList{"Invalid wattage (0..65535): \"70000\""});

    child<QLineEdit>(*window, "pc_A")->setText(QStringLiteral("150"));
    press(child<QPushButton>(*window, "setPowerButton"));
    TIMED_COMPARE(field(*window, "pc_A"), QStringLiteral("150"), waitMs);
    QCOMPARE(currentNCB->powerInfo.at(groupId(1, 1, 0)).watt, quint64(150));
    QCOMPARE(answerer->count(), boxesBefore + 1);
}

void TestPowerPage::tableListsGroupsWithAreasAndStartsNewPeriod()
{
    connectSimulator();
    TIMED_VERIFY(!field(*window, "pc_A").isEmpty(), waitMs);

    QStringList rowLabels;
    QStringList labelsAfterClear;
    ModalAnswerer tableUser(QMessageBox::NoButton);
    bool done = false;
    tableUser.answerNext<PowerConsumptionDialog>([&](PowerConsumptionDialog* dialog) {
        done = true;
        auto* table = dialog->findChild<QTableWidget*>("tableWidget");
        for (int row = 0; row < table->rowCount(); ++row)
            rowLabels << table->verticalHeaderItem(row)->text();
        press(dialog->findChild<QPushButton*>("clearButton"));
        for (int row = 0; row < table->rowCount(); ++row)
            labelsAfterClear << table->verticalHeaderItem(row)->text();
        press(dialog->findChild<QPushButton*>("closeButton"));
    });
    const QDateTime beforeClear = QDateTime::currentDateTime().addSecs(-60);
    press(child<QPushButton>(*window, "pc_table_button"));
    QVERIFY(done);

    const QStringList expected{"G 1.1", "G 1.2", "G 2.4"};
    QCOMPARE(rowLabels, expected);
    QCOMPARE(labelsAfterClear, expected);
    QVERIFY(answerer->texts().contains("Delete data for this periode?"));

    // Every unit got the new period; the page and the site file show it.
    const QDateTime since = unitAt(1, 1).since;
    QVERIFY(since >= beforeClear);
    QCOMPARE(unitAt(2, 3).since, since);
    QCOMPARE(child<QLabel>(*window, "pc_since_label")->text(),
             QStringLiteral("Consumption since %1 [kWh]").arg(since.toString("dd.MM.yyyy hh:mm")));
    QStringList stored;
    for (const QJsonValue& entry : readJson(dataDir + QStringLiteral("/ncb.cnf")).value("ncbs").toArray())
        stored << entry.toObject().value("since").toString();
    QCOMPARE(stored.size(), 4);
    for (const QString& text : stored)
        QCOMPARE(text, since.toString("yyyyMMddhhmm"));
    // The period counters started again.
    QVERIFY(unitAt(1, 1).powerInfo.at(groupId(1, 1, 0)).periodFull
            < unitAt(1, 1).powerInfo.at(groupId(1, 1, 0)).totalFull);
    QVERIFY(!settings->pctGeometry.empty());
}

void TestPowerPage::refusedDownloadIsNotRepeated()
{
    connectSimulator();
    TIMED_VERIFY(!field(*window, "pc_A").isEmpty(), waitMs);
    const int boxesBefore = answerer->count();

    window->setCurrentNCB(unitAt(2, 3));
    TIMED_COMPARE(answerer->count(), boxesBefore + 1, waitMs);
    QCOMPARE(answerer->titles().last(), QStringLiteral("Information"));
    // A loop would ask again at once; give it time to show itself.
    QTest::qWait(2000);
    QCOMPARE(answerer->count(), boxesBefore + 1);
    QVERIFY(!unitAt(2, 3).powerValid);
    QCOMPARE(field(*window, "pc_A"), QString());
    QCOMPARE(child<QLabel>(*window, "pc_since_label")->text(), QString());
}

void TestPowerPage::badRepliesKeepTheRecords_data()
{
    QTest::addColumn<QStringList>("reply");
    QTest::addColumn<QString>("text");
    QTest::newRow("sixth record malformed") << downloadReply(7, 5) << "Invalid power consumption info: \"bad\"";
    QTest::newRow("fifteen records") << downloadReply(7, -1, true) << "Invalid number of groups: (15)";
}

// After "setPC" the records are fetched again without clearing their valid flag first: a bad
// reply must leave the complete earlier set, not a part of it marked valid.
void TestPowerPage::badRepliesKeepTheRecords()
{
    QFETCH(QStringList, reply);
    QFETCH(QString, text);

    writeSite({record(5, 3, {areaOf(1, 100)})});
    const QString setReply = frameLine({{"id", "$id"}, {"ch", 0}, {"result", true}});
    const QStringList lines = oneNcbConnection() + downloadReply(100) + QStringList{"await setPC", setReply} + reply;
    const QString script = home->filePath(QStringLiteral("script.txt"));
    writeFile(script, lines.join(QLatin1Char('\n')).toUtf8());
    qputenv("FAKEDRIVER_SCRIPT", script.toUtf8());
    connectTo(TestPaths::fakeDriver());
    TIMED_COMPARE(field(*window, "pc_A"), QStringLiteral("1600"), waitMs);
    scene()->setSelectGroup(groupId(5, 3, 0), true);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(field(*window, "pc_A"), QStringLiteral("100"));
    const int boxesBefore = answerer->count();

    child<QLineEdit>(*window, "pc_A")->setText(QStringLiteral("7"));
    press(child<QPushButton>(*window, "setPowerButton"));
    TIMED_VERIFY(answerer->count() > boxesBefore, waitMs);
    QCOMPARE(answerer->texts().mid(boxesBefore), QStringList{text});
    NCB& unit = unitAt(5, 3);
    QVERIFY(unit.powerValid);
    QCOMPARE(int(unit.powerInfo.size()), 16);
    for (const auto& entry : unit.powerInfo)
        QCOMPARE(entry.second.watt, quint64(100));
    qunsetenv("FAKEDRIVER_SCRIPT");
}

// A second "init_done" while the records are not valid: the refresh asks once, and its reply is
// read at once, not held back beneath the driver's signal.
void TestPowerPage::secondInitDoneDownloadsOnce()
{
    writeSite({record(5, 3, {areaOf(1, 100)})});
    const QString refusal = QStringLiteral(R"(out {"id":"$id","ch":0,"exception":"busy","erc":4096}\0)");
    const QStringList lines = oneNcbConnection()
                              + QStringList{"await PCdownload", refusal, "await again",
                                            FakeDriverScript::eventLine("init_done", QJsonObject())}
                              + downloadReply(100);
    const QString script = home->filePath(QStringLiteral("script.txt"));
    writeFile(script, lines.join(QLatin1Char('\n')).toUtf8());
    qputenv("FAKEDRIVER_SCRIPT", script.toUtf8());
    connectTo(TestPaths::fakeDriver());
    QVERIFY(!unitAt(5, 3).powerValid);
    LinkTesting::SentRequests sent(window->link());
    // A request whose reply is not read would wait for the user, until the fixture's deadline.

    window->link()->send({{"cmd", "again"}});
    TIMED_COMPARE(field(*window, "pc_A"), QStringLiteral("1600"), waitMs);
    TIMED_VERIFY2(answerer->titles().count(QStringLiteral("Connection established")) == 2
                      && window->events().empty() && !window->infoTimerPending(),
                  qPrintable(answerer->titles().join(", ")), waitMs);
    QCOMPARE(sent.commands(), (QStringList{"again", "PCdownload"}));
    qunsetenv("FAKEDRIVER_SCRIPT");
}

void TestPowerPage::tableButtonIsUpAfterTheTable_data()
{
    // Whether the records are downloaded before the table opens; without a link nothing is.
    QTest::addColumn<bool>("connected");
    QTest::newRow("nothing downloaded") << false;
    QTest::newRow("records downloaded") << true;
}

// The table button is up while the table shows, also when nothing was downloaded before it; the
// mouse goes up under the table, which takes the release, and the button is up after it too.
void TestPowerPage::tableButtonIsUpAfterTheTable()
{
    QFETCH(bool, connected);
    if (connected) {
        connectSimulator();
        TIMED_VERIFY(!field(*window, "pc_A").isEmpty(), waitMs);
    } else {
        settings->load(Settings::settings_t::all);
        window->setSettings(qApp, settings.get());
        window->show();
        child<QToolBox>(*window, "toolBox")->setCurrentWidget(child<QWidget>(*window, "powerPage"));
    }
    // Tall enough for the page to show the button.
    window->resize(1000, 1000);
    QWindow* shown = window->windowHandle();
    auto* tableButton = child<QPushButton>(*window, "pc_table_button");
    QVERIFY(window->rect().contains(inWindow(tableButton)));
    bool tableShown = false;
    bool downUnderTable = true;
    ModalAnswerer tableUser(QMessageBox::NoButton);
    tableUser.answerNext<PowerConsumptionDialog>([&](PowerConsumptionDialog* dialog) {
        tableShown = true;
        downUnderTable = tableButton->isDown();
        QTest::mouseRelease(shown, Qt::LeftButton, {}, inWindow(tableButton));
        dialog->reject();
    });
    QSignalSpy presses(tableButton, &QAbstractButton::pressed);

    QTest::mousePress(shown, Qt::LeftButton, {}, inWindow(tableButton));
    QVERIFY(tableShown);
    QVERIFY(!downUnderTable);
    QVERIFY(!tableButton->isDown());
    QCOMPARE(presses.count(), 1);
}

QTEST_MAIN(TestPowerPage)
#include "tst_powerpage.moc"
