// The main window's side of the driver events: the units and buttons it makes of them, the
// linking with the stored site records and the notices it queues. What each event's data reads
// as, and which data is refused with which text, is tested without a window in
// tests/core/tst_drivereventchecks.cpp; the notice queue in tst_noticequeue.cpp, the choice of
// unit and group in tst_unitselection.cpp.
#include "constrainedsave.h"
#include "driver.h"
#include "globals.h"
#include "group.h"
#include "mainwindow.h"
#include "silentlinktesting.h"
#include "timedwait.h"
#include "unittoolbar.h"
#include "windowtesting.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolBar>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

// The most tool-bar actions added or removed within one turn of the event loop.
class ToolBarWorkPerTurn : public QObject
{
public:
    // Counts actions through an event filter on the tool bar. A zero-interval timer fires on each
    // idle turn of the event loop and closes that turn's count.
    explicit ToolBarWorkPerTurn(QToolBar* toolBar)
        : toolBar(toolBar)
    {
        toolBar->installEventFilter(this);
        QObject::connect(&turn, &QTimer::timeout, [this] { endTurn(); });
        turn.start(0);
    }

    ~ToolBarWorkPerTurn() override { toolBar->removeEventFilter(this); }

    // Closes the current turn first, so actions counted since the last timeout are included.
    int most()
    {
        endTurn();
        return mostInOneTurn;
    }

protected:
    // Returns false so the tool bar still receives every event.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::ActionAdded || event->type() == QEvent::ActionRemoved)
            ++inThisTurn;
        return false;
    }

private:
    void endTurn()
    {
        mostInOneTurn = std::max(mostInOneTurn, inThisTurn);
        inThisTurn = 0;
    }

    // Not owned. The destructor removes the filter from it, so the tool bar must outlive this
    // object.
    QToolBar* toolBar;
    QTimer turn;
    int inThisTurn = 0;
    int mostInOneTurn = 0;
};

} // namespace

class TestDriverEvents : public SilentLinkTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void greeterStoresNameAndVersion();
    void noticeDelayTellsHandledFromFailed_data();
    void noticeDelayTellsHandledFromFailed();
    void channelsGiveGreyButtonsInListOrder();
    void badChannelsKeepWhatWasMade_data();
    void badChannelsKeepWhatWasMade();
    void badChannelPastFirstBatchKeepsButtonsAndConnects();
    void channelNamedTwiceKeepsOneButton();
    void channelListBeyondAddressesIsRefused_data();
    void channelListBeyondAddressesIsRefused();
    void infosAfterLongChannelListWaitForItsButtons();
    void longChannelListWithOneAnsweringUnitKeepsWindowAnswering();
    void connectIndicationAddressesUnit();
    void badConnectIndicationChangesNothing_data();
    void badConnectIndicationChangesNothing();
    void initDoneOrdersButtonsAndSelectsLowest();
    void initDoneWithoutAddressFindsNoNcb();
    void sameAddressTwiceKeepsFirstUnit();
    void linkingAddsMissingRecordsAndReadsSince();
    void linkingFailuresAreNotices_data();
    void linkingFailuresAreNotices();
    void linkingSaveThatDoesNotFitKeepsTheSite_data();
    void linkingSaveThatDoesNotFitKeepsTheSite();
    void linkingKeepsRecordsReadAtStart();
    void scenarioSwitchText();
    void linkErrorsAndFatalsAreQueued();
};

void TestDriverEvents::init()
{
    openWindow();
}

void TestDriverEvents::cleanup()
{
    closeWindow();
}

void TestDriverEvents::greeterStoresNameAndVersion()
{
    startSilentLink();
    window->on_info(info("greeter", QJsonObject{{"name", "drv"}, {"version", "2.1"}}));
    QCOMPARE(window->link()->name, std::string("drv"));
    QCOMPARE(window->link()->version, std::string("2.1"));
    // No notice is queued, and the pending tick interval reads -1, unlike the 10 or 100 that
    // follow events which queue a notice.
    QVERIFY(window->events().empty());
    QCOMPARE(pendingTickInterval(*window), -1);
}

void TestDriverEvents::noticeDelayTellsHandledFromFailed_data()
{
    QTest::addColumn<QJsonObject>("object");
    // A notice of the link waits already.
    QTest::addColumn<bool>("waiting");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("delay");

    const QJsonObject unknownWhat = info("indication", QJsonObject{{"what", "power"}});
    // An event without an event type, or of an unknown type, leaves an interval of 100. An
    // indication with an unknown "what" leaves 10. A notice already waiting changes neither.
    QTest::newRow("no event") << QJsonObject{{"data", 1}} << false << "Received info event without event type" << 100;
    QTest::newRow("no event, a notice waiting")
        << QJsonObject{{"data", 1}} << true << "Received info event without event type" << 100;
    QTest::newRow("other case") << info("Greeter") << false << "Received event with unknown type \"Greeter\"" << 100;
    QTest::newRow("unknown what") << unknownWhat << false << "Received indication with unknown what \"power\"" << 10;
    QTest::newRow("unknown what, a notice waiting")
        << unknownWhat << true << "Received indication with unknown what \"power\"" << 10;
}

void TestDriverEvents::noticeDelayTellsHandledFromFailed()
{
    QFETCH(QJsonObject, object);
    QFETCH(bool, waiting);
    QFETCH(QString, text);
    QFETCH(int, delay);

    startSilentLink();
    QList<Notice> notices;
    if (waiting) {
        // Queues an error first. takeNotices must return it ahead of the warning.
        window->on_error(QStringLiteral("earlier"), QString());
        notices << Notice{Event::Error, "earlier"};
    }
    window->on_info(object);
    QCOMPARE(pendingTickInterval(*window), delay);
    QCOMPARE(takeNotices(), (notices << Notice{Event::Warning, text}));
}

void TestDriverEvents::channelsGiveGreyButtonsInListOrder()
{
    startSilentLink();
    // Units keep list order: each has its channel number and is named by its port.
    window->on_info(info("channels", QJsonArray{channel(0, "COM3"), channel(1, "COM4"), channel(2, "COM7")}));
    QCOMPARE(int(ncbs.units.size()), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(ncbs.units[i].channel, i);
    QCOMPARE(ncbs.units[2].name, std::string("COM7"));
    QCOMPARE(buttonTexts(*window), (QStringList{"COM3", "COM4", "COM7"}));
    QCOMPARE(buttonStyles(*window), (QStringList{"lightGray", "lightGray", "lightGray"}));
    // The connect button stays first.
    QCOMPARE(child<QToolBar>(*window, "mainToolBar")->actions().size(), 4);
    QVERIFY(takeNotices().isEmpty());
}

void TestDriverEvents::badChannelsKeepWhatWasMade_data()
{
    QTest::addColumn<QJsonArray>("list");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("buttons");

    // The refused element stops the buttons: only COM3, made before it, gets one.
    QTest::newRow("unknown channel") << QJsonArray{channel(0, "COM3"), channel(5, "COM4"), channel(2, "COM7")}
                                     << "Channel 5 not found" << QStringList{"COM3"};
    QTest::newRow("no port") << QJsonArray{QJsonObject{{"channel", 0}}} << "Missing port in info indication"
                             << QStringList();
}

void TestDriverEvents::badChannelsKeepWhatWasMade()
{
    QFETCH(QJsonArray, list);
    QFETCH(QString, text);
    QFETCH(QStringList, buttons);

    startSilentLink();
    window->on_info(info("channels", list));
    QCOMPARE(takeNotices(), (QList<Notice>{Notice{Event::Error, text}}));
    // A unit is made for every list element, even past the refused one.
    QCOMPARE(int(ncbs.units.size()), list.size());
    QCOMPARE(buttonTexts(*window), buttons);
    // The error leaves an interval of 100.
    QCOMPARE(pendingTickInterval(*window), 100);

    // A second list is refused and changes neither the units nor the tool bar.
    window->on_info(info("channels", QJsonArray{channel(0, "COM9")}));
    QCOMPARE(takeNotices(), (QList<Notice>{Notice{Event::Error, "Unable to register NCB object"}}));
    QCOMPARE(int(ncbs.units.size()), list.size());
    QCOMPARE(buttonTexts(*window), buttons);
}

// The refused element lies in the queued part of the list: the queued buttons before it are
// still made, and the infos that follow are handled once they are there.
void TestDriverEvents::badChannelPastFirstBatchKeepsButtonsAndConnects()
{
    // Four elements past UnitToolBar::batchSize, so the refused element lies after the first batch
    // of buttons.
    constexpr int named = UnitToolBar::batchSize + 4;
    startSilentLink();
    QJsonArray list;
    QStringList expected;
    for (int i = 0; i < named; ++i) {
        list.append(channel(i, QStringLiteral("COM%1").arg(i)));
        // COM0 is left out of the expected list. Unit 0 gets address 5.3, and its button ends last
        // under that name.
        if (i > 0)
            expected << QStringLiteral("COM%1").arg(i);
    }
    expected << QStringLiteral("5.3");
    // Channel number named + 10 lies beyond the list, so this element is refused.
    list.append(channel(named + 10, QStringLiteral("COMX")));
    window->on_info(info("channels", list));
    const QString refusal = QStringLiteral("Channel %1 not found").arg(named + 10);
    QCOMPARE(takeNotices(), (QList<Notice>{Notice{Event::Error, refusal}}));
    window->on_info(info("connect_indication", indication(0, QJsonArray{5, 3})));
    window->on_info(info("init_done"));

    auto* status = child<QLabel>(*window, "statusLabel");
    // Waits up to 10 s for the queued buttons and the infos after them to be handled.
    TIMED_VERIFY(status->text().startsWith(QLatin1String("Connected to")), 10000);
    QCOMPARE(buttonTexts(*window), expected);
    QCOMPARE(currentNCB, &ncbs.units[0]);
}

void TestDriverEvents::channelNamedTwiceKeepsOneButton()
{
    startSilentLink();
    // Two elements name channel 0. The second renames unit 0 instead of adding a button, and no
    // notice results.
    window->on_info(info("channels", QJsonArray{channel(0, "COM3"), channel(0, "COM5")}));
    QVERIFY(takeNotices().isEmpty());
    QCOMPARE(buttonTexts(*window), QStringList{"COM5"});
    QCOMPARE(ncbs.units[0].name, std::string("COM5"));
    // Stopping the link removes all unit buttons.
    window->stop();
    QVERIFY(unitButtons(*window).isEmpty());
}

void TestDriverEvents::channelListBeyondAddressesIsRefused_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("units");
    QTest::addColumn<QString>("notice");

    // 10000 elements are all taken. 65537, one more than the 65536 values two bytes can hold, is
    // refused as a whole and no unit is made.
    QTest::newRow("large network") << 10000 << 10000 << QString();
    QTest::newRow("one more") << 65537 << 0 << "Malformed channel list in info indication";
}

void TestDriverEvents::channelListBeyondAddressesIsRefused()
{
    QFETCH(int, count);
    QFETCH(int, units);
    QFETCH(QString, notice);

    startSilentLink();
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(channel(i, QStringLiteral("COM%1").arg(i)));
    window->on_info(info("channels", list));
    QCOMPARE(takeNotices(), notice.isEmpty() ? QList<Notice>() : (QList<Notice>{Notice{Event::Error, notice}}));
    QCOMPARE(int(ncbs.units.size()), units);
    // The window keeps answering while the buttons of a long list are made.
    int buttonsWhenAnswered = -1;
    QTimer::singleShot(0, [&] { buttonsWhenAnswered = unitButtons(*window).size(); });
    QTRY_VERIFY(buttonsWhenAnswered >= 0);
    if (units > 0)
        QVERIFY(buttonsWhenAnswered < units);
    TIMED_COMPARE(unitButtons(*window).size(), units, 60000);
}

void TestDriverEvents::infosAfterLongChannelListWaitForItsButtons()
{
    // Stores a record for 5.3 with one area. The map check below expects groupId(5, 3, 2) for it
    // once linked.
    writeSite({record(5, 3, {areaOf(3, 100)})});
    startSilentLink();
    QJsonArray list;
    for (int i = 0; i < 2000; ++i)
        list.append(channel(i, QStringLiteral("COM%1").arg(i)));
    window->on_info(info("channels", list));
    // Names the last channel, 1999, whose button may not exist yet. The test expects the
    // indication to be handled once the buttons are made.
    window->on_info(info("connect_indication", indication(1999, QJsonArray{5, 3})));
    window->on_info(info("init_done"));
    QVERIFY(takeNotices().isEmpty());

    TIMED_COMPARE(unitButtons(*window).size(), 2000, 60000);
    QVERIFY(statusText(*window).startsWith(QLatin1String("Connected to")));
    QCOMPARE(unitButtons(*window).last()->text(), QString::fromStdString(ncbs.units[1999].toString()));
    QCOMPARE(currentNCB, &ncbs.units[1999]);
    QCOMPARE(areasOnMap(*window), (std::set<int>{groupId(5, 3, 2)}));
}

// A long channel list, the first one answering: its button goes to the end without the others
// being moved, and no turn of the event loop does more than a few batches of buttons. The list
// is longer than those few batches; the longest list two address bytes can name is measured in
// the benchmarks.
void TestDriverEvents::longChannelListWithOneAnsweringUnitKeepsWindowAnswering()
{
    // Upper bound for tool-bar actions added or removed in one turn. The list is three times as
    // long: 6144 channels.
    constexpr int mostPerTurn = 2048;
    constexpr int count = 3 * mostPerTurn;
    startSilentLink();
    QJsonArray list;
    QStringList expected;
    for (int i = 0; i < count; ++i) {
        list.append(channel(i, QStringLiteral("COM%1").arg(i)));
        if (i > 0)
            expected << QStringLiteral("COM%1").arg(i);
    }
    expected << QStringLiteral("5.3");
    // Installed before the list arrives, so every action added for it is counted.
    ToolBarWorkPerTurn work(child<QToolBar>(*window, "mainToolBar"));
    window->on_info(info("channels", list));
    window->on_info(info("connect_indication", indication(0, QJsonArray{5, 3})));
    window->on_info(info("init_done"));

    auto* status = child<QLabel>(*window, "statusLabel");
    TIMED_VERIFY(status->text().startsWith(QLatin1String("Connected to")), 30000);
    QCOMPARE(buttonTexts(*window), expected);
    // The message shows the measured count when the bound is passed.
    QVERIFY2(work.most() <= mostPerTurn, qPrintable(QString::number(work.most())));
    window->stop();
    QVERIFY(unitButtons(*window).isEmpty());
}

void TestDriverEvents::connectIndicationAddressesUnit()
{
    startSilentLink();
    window->on_info(info("channels", QJsonArray{channel(0, "COM3"), channel(1, "COM4")}));
    // Address [5, 300]: the second byte keeps 300 - 256 = 44. The unit prints as 5.44, and its key
    // is 5 * 256 + 44 = 0x052c. The MAC has four bytes, and the flag makes the unit remote.
    window->on_info(info("connect_indication", indication(1, QJsonArray{5, 300}, QJsonArray{1, 2, 3, 4}, true)));
    QVERIFY(takeNotices().isEmpty());
    const NCB& unit = ncbs.units[1];
    QCOMPARE(QString::fromStdString(unit.toString()), QStringLiteral("5.44"));
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(unit.mac), 4), QByteArray("\x01\x02\x03\x04", 4));
    QVERIFY(unit.remote);
    QCOMPARE(ncbs.byAddress.size(), std::size_t(1));
    QCOMPARE(int(ncbs.byAddress.begin()->first), 0x052c);
    // byAddress maps the address key to the unit's index in units, here 1.
    QCOMPARE(ncbs.byAddress.begin()->second, 1u);
    QCOMPARE(buttonTexts(*window), (QStringList{"COM3", "5.44"}));
}

void TestDriverEvents::badConnectIndicationChangesNothing_data()
{
    QTest::addColumn<QJsonObject>("data");
    QTest::addColumn<QString>("text");

    // A five-byte MAC is refused.
    QTest::newRow("long MAC") << indication(0, QJsonArray{5, 3}, QJsonArray{1, 2, 3, 4, 5})
                              << "Malformed MAC address in info indication";
    QTest::newRow("unknown channel") << indication(4, QJsonArray{5, 3}) << "Channel 4 not found";
}

void TestDriverEvents::badConnectIndicationChangesNothing()
{
    QFETCH(QJsonObject, data);
    QFETCH(QString, text);

    startSilentLink();
    window->on_info(info("channels", QJsonArray{channel(0, "COM3")}));
    window->on_info(info("connect_indication", data));
    QCOMPARE(takeNotices(), (QList<Notice>{Notice{Event::Error, text}}));
    // ip[0] is still 0: no part of a refused indication is applied.
    QCOMPARE(ncbs.units[0].ip[0], std::uint8_t(0));
    QVERIFY(ncbs.byAddress.empty());
    QCOMPARE(buttonTexts(*window), QStringList{"COM3"});
}

void TestDriverEvents::initDoneOrdersButtonsAndSelectsLowest()
{
    startSilentLink();
    window->on_info(info("greeter", QJsonObject{{"name", "drv"}, {"version", "2.1"}}));
    window->on_info(info("channels", QJsonArray{channel(0, "COM3"), channel(1, "COM4"), channel(2, "COM7")}));
    // Channel 2 becomes 1.200 and channel 0 becomes 5.3, while channel 1 stays unaddressed.
    window->on_info(info("connect_indication", indication(2, QJsonArray{1, 200})));
    window->on_info(info("connect_indication", indication(0, QJsonArray{5, 3})));
    window->on_info(info("init_done"));

    const QString text = QStringLiteral("Connected to drv 2.1 [1.200,5.3]");
    QCOMPARE(takeNotices(), (QList<Notice>{Notice{Event::Connected, text}}));
    // The unaddressed button comes first. The addressed ones follow in address order, 1.200 before
    // 5.3, as in the status text.
    QCOMPARE(buttonTexts(*window), (QStringList{"COM4", "1.200", "5.3"}));
    // Only the current unit, the lowest address, is yellow.
    QCOMPARE(buttonStyles(*window), (QStringList{"lightGray", "yellow", "lightGray"}));
    QCOMPARE(currentNCB, &ncbs.units[2]);
    QCOMPARE(child<QLineEdit>(*window, "groupField_1")->text(), QStringLiteral("G 200.*"));
    QCOMPARE(statusText(*window), text);
    // Once connected, the connect button turns Tomato and the cursor is back to the arrow.
    QCOMPARE(child<QPushButton>(*window, "connectButton")->styleSheet(), QStringLiteral("background-color:Tomato"));
    QCOMPARE(window->cursor().shape(), Qt::ArrowCursor);
}

void TestDriverEvents::initDoneWithoutAddressFindsNoNcb()
{
    writeSite({record(5, 3)});
    startSilentLink();
    window->on_info(info("channels", QJsonArray{channel(0, "COM3")}));
    // An event without an event type queues a warning before init_done.
    window->on_info(QJsonObject{{"data", 1}});
    window->on_info(info("init_done"));
    // The queue was cleared first: the earlier warning is gone.
    QCOMPARE(takeNotices(), (QList<Notice>{Notice{Event::ConnectionLost, "No NCB's found"}}));
    QCOMPARE(statusText(*window), QStringLiteral("Waiting for connection"));
    QCOMPARE(child<QPushButton>(*window, "connectButton")->styleSheet(), QStringLiteral("background-color:yellow"));
    QCOMPARE(window->cursor().shape(), Qt::ArrowCursor);
    // The site section was read all the same.
    QCOMPARE(ncbs.infos.size(), std::size_t(1));
}

void TestDriverEvents::sameAddressTwiceKeepsFirstUnit()
{
    writeSite({record(5, 3, {areaOf(1, 100)})});
    startSilentLink();
    window->on_info(info("greeter", QJsonObject{{"name", "drv"}, {"version", "2.1"}}));
    window->on_info(info("channels", QJsonArray{channel(0, "COM3"), channel(1, "COM4"), channel(2, "COM7")}));
    window->on_info(info("connect_indication", indication(1, QJsonArray{5, 3})));
    // Channel 2 reports the same 5.3 as channel 1.
    window->on_info(info("connect_indication", indication(2, QJsonArray{5, 3})));
    window->on_info(info("connect_indication", indication(0, QJsonArray{0, 7})));
    window->on_info(info("init_done"));

    QCOMPARE(takeNotices(), (QList<Notice>{Notice{Event::Connected, "Connected to drv 2.1 [0.7,5.3]"}}));
    // The second 5.3 keeps its place; the unaddressed-looking 0.7 is moved and listed.
    QCOMPARE(buttonTexts(*window), (QStringList{"5.3", "0.7", "5.3"}));
    // 0x0503 is 5 * 256 + 3. Its entry still points at unit 1, the first to report it.
    QCOMPARE(ncbs.byAddress.at(0x0503), 1u);
    QCOMPARE(currentNCB, &ncbs.units[1]);
    // Both units at 5.3 share the stored record and with it the area.
    QVERIFY(ncbs.units[1].getGroup(0).area != nullptr);
    QCOMPARE(ncbs.units[2].getGroup(0).area, ncbs.units[1].getGroup(0).area);
    // 0.7 is not linked: no record was made for it.
    QCOMPARE(ncbs.infos.size(), std::size_t(1));
}

void TestDriverEvents::linkingAddsMissingRecordsAndReadsSince()
{
    // The fourth argument is a stored time, read back below as unit 0's since in local time.
    writeSite({record(5, 3, {}, "202301150830")});
    startSilentLink();
    window->on_info(info("channels", QJsonArray{channel(0, "COM3"), channel(1, "COM4")}));
    window->on_info(info("connect_indication", indication(0, QJsonArray{5, 3})));
    window->on_info(info("connect_indication", indication(1, QJsonArray{1, 200})));
    window->on_info(info("init_done"));

    QCOMPARE(ncbs.units[0].since, QDateTime(QDate(2023, 1, 15), QTime(8, 30), Qt::LocalTime));
    QVERIFY(ncbs.units[1].since.isNull());
    // Linking rewrote ncb.cnf with a record added for 1.200.
    const QJsonArray stored = readJson(dataDir + QStringLiteral("/ncb.cnf")).value("ncbs").toArray();
    QCOMPARE(stored.size(), 2);
    // 0x01c8 is 1 * 256 + 200, the key of 1.200.
    const NCB_Info& added = ncbs.infoByAddress(0x01c8);
    QCOMPARE(added.ip[1], std::uint8_t(200));
    QVERIFY(added.since.empty());
    // The added record has no area set in any slot.
    for (const auto& area : added.areas)
        QVERIFY(area == nullptr);
}

void TestDriverEvents::linkingFailuresAreNotices_data()
{
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QString>("text");

    QTest::newRow("unreadable") << QByteArray("{ no json") << "Unable to parse configuration file";
}

void TestDriverEvents::linkingFailuresAreNotices()
{
    QFETCH(QByteArray, section);
    QFETCH(QString, text);

    startSilentLink();
    // Written after the link started, so the unreadable file is only met when init_done links.
    writeFile(dataDir + QStringLiteral("/ncb.cnf"), section);
    window->on_info(info("channels", QJsonArray{channel(0, "COM3")}));
    window->on_info(info("connect_indication", indication(0, QJsonArray{5, 3})));
    window->on_info(info("init_done"));
    const QList<Notice> notices = takeNotices();
    // The connection is still reported, and the parse error follows it.
    QCOMPARE(notices.size(), 2);
    QCOMPARE(notices.at(0).type, int(Event::Connected));
    QCOMPARE(notices.at(1).type, int(Event::Error));
    // Compared by prefix, as the error text may carry more after it.
    QVERIFY2(notices.at(1).text.startsWith(text), qPrintable(notices.at(1).text));
    QCOMPARE(pendingTickInterval(*window), 100);
}

void TestDriverEvents::linkingSaveThatDoesNotFitKeepsTheSite_data()
{
    ConstrainedSave::addStandardRows();
}

void TestDriverEvents::linkingSaveThatDoesNotFitKeepsTheSite()
{
    CONSTRAINED_SAVE_CHILD(constrained);
    QFETCH(bool, written);
    QFETCH(QString, reason);
    // The window is destroyed first, so the new one is built with its data folder inside the
    // constrained folder.
    window.reset();
    // XDG_DATA_HOME moves the location QStandardPaths returns on Linux.
    qputenv("XDG_DATA_HOME", QFile::encodeName(constrained.folder() + QStringLiteral("/data")));
    dataDir = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    QVERIFY(QDir().mkpath(dataDir));
    writeSite({record(5, 3, {areaOf(3, 100)})});
    window = std::make_unique<MainWindow>();
    startSilentLink();
    QMap<QString, QByteArray> previous;
    // Takes a copy of each file before linking, to compare with afterwards.
    for (const QString& name : QDir(dataDir).entryList(QDir::Files)) {
        QFile file(dataDir + QLatin1Char('/') + name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        previous.insert(name, file.readAll());
    }
    QCOMPARE(previous.size(), 4);
    // The record added for 1.200 makes the new file larger than the old one.
    QVERIFY(constrained.constrain(previous.value(QStringLiteral("ncb.cnf")).size()));

    window->on_info(info("channels", QJsonArray{channel(0, "COM3"), channel(1, "COM4")}));
    window->on_info(info("connect_indication", indication(0, QJsonArray{5, 3})));
    window->on_info(info("connect_indication", indication(1, QJsonArray{1, 200})));
    window->on_info(info("init_done"));

    const QList<Notice> notices = takeNotices();
    // When written, only the connection notice appears. Otherwise an error with the path and
    // reason follows it.
    QCOMPARE(notices.size(), written ? 1 : 2);
    QCOMPARE(notices.at(0).type, int(Event::Connected));
    if (!written) {
        QCOMPARE(notices.at(1).type, int(Event::Error));
        QCOMPARE(notices.at(1).text, QStringLiteral("Unable to write file \"%1/ncb.cnf\": %2").arg(dataDir, reason));
    }
    // The unit with the lowest address is current, also after a failed save.
    QCOMPARE(currentNCB->toString(), std::string("1.200"));
    for (auto it = previous.begin(); it != previous.end(); ++it) {
        QFile file(dataDir + QLatin1Char('/') + it.key());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        // Every file except a written ncb.cnf must be byte for byte as before.
        if (!written || it.key() != QLatin1String("ncb.cnf")) {
            QCOMPARE(content, it.value());
            continue;
        }
        // The new record of 1.200 beside that of 5.3 with its area.
        const QJsonArray records = QJsonDocument::fromJson(content).object().value("ncbs").toArray();
        QCOMPARE(records.size(), 2);
        QCOMPARE(records.at(0).toObject().value("ip").toArray(), (QJsonArray{1, 200}));
        QCOMPARE(records.at(1).toObject().value("areas").toArray().size(), 1);
    }
    // The folder holds exactly the files it held before, hidden ones included.
    QCOMPARE(QDir(dataDir).entryList(QDir::Files | QDir::Hidden), previous.keys());
}

void TestDriverEvents::linkingKeepsRecordsReadAtStart()
{
    writeSite({record(5, 3, {areaOf(3, 100)})});
    startSilentLink();
    // Blanks of the same size and time: read again, the file would not parse.
    const QString path = dataDir + QStringLiteral("/ncb.cnf");
    const QDateTime modified = QFileInfo(path).lastModified();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.write(QByteArray(int(file.size()), ' ')) > 0);
    QVERIFY(file.flush());
    // Restores the modification time, so both size and time match what was read at start.
    QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
    file.close();

    const auto link = [&] {
        window->on_info(info("channels", QJsonArray{channel(0, "COM3")}));
        window->on_info(info("connect_indication", indication(0, QJsonArray{5, 3})));
        window->on_info(info("init_done"));
    };
    link();
    QCOMPARE(takeNotices().size(), 1);
    QCOMPARE(areasOnMap(*window), (std::set<int>{groupId(5, 3, 2)}));
    // A second "init_done" links the same records again.
    window->on_info(info("init_done"));
    QCOMPARE(takeNotices().size(), 1);
    QCOMPARE(areasOnMap(*window), (std::set<int>{groupId(5, 3, 2)}));

    // The file changed while disconnected: the next link reads it.
    window->stop();
    // A different area for 5.3, which the map shows as groupId(5, 3, 3) after the next link.
    writeSite({record(5, 3, {areaOf(4, 100)})});
    window->start();
    link();
    QCOMPARE(takeNotices().size(), 1);
    QCOMPARE(areasOnMap(*window), (std::set<int>{groupId(5, 3, 3)}));
}

void TestDriverEvents::scenarioSwitchText()
{
    // Expected to read as group 3.2, brightness 50 and 4 sends.
    const QJsonObject payload{{"addr", QJsonArray{5, 3, 2}}, {"br", 128}, {"ntx", 4}};
    startSilentLink();
    window->on_info(info("indication", QJsonObject{{"what", "scen_ind"}, {"time", "2024-03-01 18:05:00"}, {"payload", payload}}));
    const QString text = QStringLiteral("Scenario switch at: 18:05:00 for group: 3.2,\n  brightness: 50, sent 4 times");
    QCOMPARE(takeNotices(), (QList<Notice>{Notice{Event::Message, text}}));
    // A message notice leaves an interval of 10.
    QCOMPARE(pendingTickInterval(*window), 10);
}

void TestDriverEvents::linkErrorsAndFatalsAreQueued()
{
    startSilentLink();
    // The second argument of on_error does not appear in the notice.
    window->on_error(QStringLiteral("broken"), QStringLiteral("{some-id}"));
    window->on_fatal(QStringLiteral("gone"));
    QCOMPARE(takeNotices(), (QList<Notice>{Notice{Event::Error, "broken"}, Notice{Event::Fatal, "gone"}}));
    // An error and a fatal leave an interval of 10.
    QCOMPARE(pendingTickInterval(*window), 10);
}

QTEST_MAIN(TestDriverEvents)
#include "tst_driverevents.moc"
