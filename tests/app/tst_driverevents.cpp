// The main window's side of the driver events, its notice queue and the NCB and group
// selection. The events are handed to the window directly, over a link to a fake driver that
// reports nothing of its own.
#include "constrainedsave.h"
#include "driver.h"
#include "globals.h"
#include "group.h"
#include "mainwindow.h"
#include "modalanswerer.h"
#include "scene.h"
#include "settings.h"
#include "testpaths.h"
#include "windowtesting.h"

#include <QGraphicsPolygonItem>
#include <QGraphicsView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStandardPaths>
#include <QStringListModel>
#include <QToolBar>
#include <QTimer>
#include <QToolBox>
#include <QWidgetAction>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

struct Notice
{
    int type;
    QString text;
    bool operator==(const Notice& other) const { return type == other.type && text == other.text; }
};

char* toString(const Notice& notice)
{
    return QTest::toString(QStringLiteral("(%1, %2)").arg(notice.type).arg(notice.text));
}

QJsonObject info(const QString& event, const QJsonValue& data = QJsonValue())
{
    return {{"event", event}, {"data", data}};
}

QJsonObject indication(int ch, const QJsonValue& ip, const QJsonValue& mac = QJsonArray{1, 2, 3, 4}, bool remote = false)
{
    return {{"ch", ch}, {"ip", ip}, {"mac", mac}, {"rm", remote}};
}

// The most tool-bar actions added or removed within one turn of the event loop.
class ToolBarWorkPerTurn : public QObject
{
public:
    explicit ToolBarWorkPerTurn(QToolBar* toolBar)
        : toolBar(toolBar)
    {
        toolBar->installEventFilter(this);
        QObject::connect(&turn, &QTimer::timeout, [this] { endTurn(); });
        turn.start(0);
    }

    ~ToolBarWorkPerTurn() override { toolBar->removeEventFilter(this); }

    int most()
    {
        endTurn();
        return mostInOneTurn;
    }

protected:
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

    QToolBar* toolBar;
    QTimer turn;
    int inThisTurn = 0;
    int mostInOneTurn = 0;
};

QStringList buttonStyles(MainWindow& window)
{
    QStringList styles;
    for (QPushButton* button : unitButtons(window))
        styles << button->styleSheet().remove(QStringLiteral("background-color:"));
    return styles;
}

// The info timer, when it is the one timer of the window that runs.
int pendingTickInterval(MainWindow& window)
{
    for (QTimer* timer : window.findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (timer->isActive())
            return timer->interval();
    }
    return -1;
}

int pendingTickRemaining(MainWindow& window)
{
    for (QTimer* timer : window.findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (timer->isActive())
            return timer->remainingTime();
    }
    return -1;
}

QStringList groupFields(MainWindow& window)
{
    return {child<QLineEdit>(window, "groupField_1")->text(), child<QLineEdit>(window, "groupField_2")->text(),
            child<QLineEdit>(window, "groupField_3")->text()};
}

// Enabled by the window itself, whether or not its page is enabled yet.
bool enabledByWindow(QWidget* widget)
{
    return !widget->testAttribute(Qt::WA_ForceDisabled);
}

bool groupButtonsEnabled(MainWindow& window)
{
    const bool add = enabledByWindow(child<QPushButton>(window, "addScenarioButton"));
    const bool power = enabledByWindow(child<QPushButton>(window, "setPowerButton"));
    if (add != power)
        qFatal("group buttons disagree");
    return add;
}

} // namespace

class TestDriverEvents : public WindowTest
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
    void channelNamedTwiceKeepsOneButton();
    void channelListBeyondAddressesIsRefused_data();
    void channelListBeyondAddressesIsRefused();
    void infosAfterLongChannelListWaitForItsButtons();
    void longChannelListWithOneAnsweringUnitKeepsWindowAnswering();
    void connectIndicationAddressesUnit_data();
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
    void scenarioSwitchText_data();
    void scenarioSwitchText();
    void linkErrorsAndFatalsAreQueued();
    void floodOfNoticesIsMergedAndBounded();
    void laterNoticesNeverPostponeWaitingOnes();
    void mergedAndDroppedNoticesAreTold();

    void eventsAreShownInQueueOrder();
    void eventsWhileStoppedAreDropped();
    void connectedShowsAddressAndFreesRequests();
    void refreshIsGuarded_data();
    void refreshIsGuarded();
    void connectionLostAnsweredNoDropsTheRest();
    void emptyTickEndsOnlyAnUnansweredConnection();

    void buttonClickSwitchesUnitAndGroup();
    void areaSelectionSetsGroupFields();
    void unaddressedUnitIsNeverCurrent();
    void withoutUnitsGroupChangeEmptiesFields();
    void groupEditSavesSiteFile_data();
    void groupEditSavesSiteFile();
    void scenarioListPressEnablesRemove();
    void stopForgetsSelectionAndAreas();

private:
    void startSilentLink();
    // Three units on channels 0, 1, 2 at 5.3, 1.200 and 5.4; stored areas for groups 3 of 5.3
    // and 1 and 2 of 1.200.
    void connectThreeUnits();
    QList<Notice> takeNotices();
    Scene* scene();
};

void TestDriverEvents::init()
{
    openWindow();
}

void TestDriverEvents::cleanup()
{
    closeWindow();
}

void TestDriverEvents::startSilentLink()
{
    // As at a program start, which begins without records.
    ncbs.infos.clear();
    settings->load(Settings::settings_t::all);
    settings->driver = TestPaths::fakeDriver().toStdString();
    window->setSettings(qApp, settings.get());
    window->show();
    window->start();
    QVERIFY(window->link() != nullptr);
}

void TestDriverEvents::connectThreeUnits()
{
    writeSite({record(5, 3, {areaOf(3, 100)}), record(1, 200, {areaOf(1, 1000), areaOf(2, 2000)})});
    startSilentLink();
    window->on_info(info("greeter", QJsonObject{{"name", "drv"}, {"version", "2.1"}}));
    window->on_info(info("channels", QJsonArray{channel(0, "COM3"), channel(1, "COM4"), channel(2, "COM7")}));
    window->on_info(info("connect_indication", indication(0, QJsonArray{5, 3})));
    window->on_info(info("connect_indication", indication(1, QJsonArray{1, 200})));
    window->on_info(info("connect_indication", indication(2, QJsonArray{5, 4})));
    window->on_info(info("init_done"));
    takeNotices();
    requestPending = false;
}

QList<Notice> TestDriverEvents::takeNotices()
{
    QList<Notice> notices;
    while (!window->events().empty()) {
        const Event event = window->events().next();
        notices.append({int(event.type), QString::fromStdString(event.text)});
    }
    return notices;
}

Scene* TestDriverEvents::scene()
{
    return static_cast<Scene*>(child<QGraphicsView>(*window, "graphicsView")->scene());
}

void TestDriverEvents::greeterStoresNameAndVersion()
{
    startSilentLink();
    window->on_info(info("greeter", QJsonObject{{"name", "drv"}, {"version", "2.1"}}));
    QCOMPARE(window->link()->name, std::string("drv"));
    QCOMPARE(window->link()->version, std::string("2.1"));
    QVERIFY(window->events().empty());
    QCOMPARE(pendingTickInterval(*window), -1);
}

void TestDriverEvents::noticeDelayTellsHandledFromFailed_data()
{
    QTest::addColumn<QJsonObject>("object");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("delay");

    QTest::newRow("no event") << QJsonObject{{"data", 1}} << "Received info event without event type" << 100;
    QTest::newRow("other case") << info("Greeter") << "Received event with unknown type \"Greeter\"" << 100;
    QTest::newRow("unknown what") << info("indication", QJsonObject{{"what", "power"}})
                                  << "Received indication with unknown what \"power\"" << 10;
}

void TestDriverEvents::noticeDelayTellsHandledFromFailed()
{
    QFETCH(QJsonObject, object);
    QFETCH(QString, text);
    QFETCH(int, delay);

    startSilentLink();
    window->on_info(object);
    QCOMPARE(pendingTickInterval(*window), delay);
    QCOMPARE(takeNotices(), (QList<Notice>{Notice{Event::Warning, text}}));
}

void TestDriverEvents::channelsGiveGreyButtonsInListOrder()
{
    startSilentLink();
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

    QTest::newRow("unknown channel") << QJsonArray{channel(0, "COM3"), channel(5, "COM4"), channel(2, "COM7")}
                                     << "Channel 5 not found" << QStringList{"COM3"};
    QTest::newRow("no channel") << QJsonArray{channel(0, "COM3"), QJsonObject{{"port", QJsonObject{{"name", "COM4"}}}}}
                                << "Missing channel in info indication" << QStringList{"COM3"};
    QTest::newRow("no port") << QJsonArray{QJsonObject{{"channel", 0}}} << "Missing port in info indication"
                             << QStringList();
    QTest::newRow("no name") << QJsonArray{channel(0, "COM3"), QJsonObject{{"channel", 1}, {"port", QJsonObject()}}}
                             << "Missing name in info indication" << QStringList{"COM3"};
}

void TestDriverEvents::badChannelsKeepWhatWasMade()
{
    QFETCH(QJsonArray, list);
    QFETCH(QString, text);
    QFETCH(QStringList, buttons);

    startSilentLink();
    window->on_info(info("channels", list));
    QCOMPARE(takeNotices(), (QList<Notice>{Notice{Event::Error, text}}));
    QCOMPARE(int(ncbs.units.size()), list.size());
    QCOMPARE(buttonTexts(*window), buttons);
    QCOMPARE(pendingTickInterval(*window), 100);

    // A second list is refused and changes neither the units nor the tool bar.
    window->on_info(info("channels", QJsonArray{channel(0, "COM9")}));
    QCOMPARE(takeNotices(), (QList<Notice>{Notice{Event::Error, "Unable to register NCB object"}}));
    QCOMPARE(int(ncbs.units.size()), list.size());
    QCOMPARE(buttonTexts(*window), buttons);
}

void TestDriverEvents::channelNamedTwiceKeepsOneButton()
{
    startSilentLink();
    window->on_info(info("channels", QJsonArray{channel(0, "COM3"), channel(0, "COM5")}));
    QVERIFY(takeNotices().isEmpty());
    QCOMPARE(buttonTexts(*window), QStringList{"COM5"});
    QCOMPARE(ncbs.units[0].name, std::string("COM5"));
    window->stop();
    QVERIFY(unitButtons(*window).isEmpty());
}

void TestDriverEvents::channelListBeyondAddressesIsRefused_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("units");
    QTest::addColumn<QString>("notice");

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
    QTRY_COMPARE_WITH_TIMEOUT(unitButtons(*window).size(), units, 300000);
}

void TestDriverEvents::infosAfterLongChannelListWaitForItsButtons()
{
    writeSite({record(5, 3, {areaOf(3, 100)})});
    startSilentLink();
    QJsonArray list;
    for (int i = 0; i < 2000; ++i)
        list.append(channel(i, QStringLiteral("COM%1").arg(i)));
    window->on_info(info("channels", list));
    window->on_info(info("connect_indication", indication(1999, QJsonArray{5, 3})));
    window->on_info(info("init_done"));
    QVERIFY(takeNotices().isEmpty());

    QTRY_COMPARE_WITH_TIMEOUT(unitButtons(*window).size(), 2000, 120000);
    QVERIFY(child<QLabel>(*window, "statusLabel")->text().startsWith(QLatin1String("Connected to")));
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
    ToolBarWorkPerTurn work(child<QToolBar>(*window, "mainToolBar"));
    window->on_info(info("channels", list));
    window->on_info(info("connect_indication", indication(0, QJsonArray{5, 3})));
    window->on_info(info("init_done"));

    auto* status = child<QLabel>(*window, "statusLabel");
    QTRY_VERIFY_WITH_TIMEOUT(status->text().startsWith(QLatin1String("Connected to")), 30000);
    QCOMPARE(buttonTexts(*window), expected);
    QVERIFY2(work.most() <= mostPerTurn, qPrintable(QString::number(work.most())));
    window->stop();
    QVERIFY(unitButtons(*window).isEmpty());
}

void TestDriverEvents::connectIndicationAddressesUnit_data()
{
    QTest::addColumn<QJsonArray>("ip");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("key");

    QTest::newRow("5.3") << QJsonArray{5, 3} << "5.3" << 0x0503;
    QTest::newRow("low byte") << QJsonArray{5, 300} << "5.44" << 0x052c;
    QTest::newRow("not whole") << QJsonArray{5, 3.5} << "5.0" << 0x0500;
}

void TestDriverEvents::connectIndicationAddressesUnit()
{
    QFETCH(QJsonArray, ip);
    QFETCH(QString, address);
    QFETCH(int, key);

    startSilentLink();
    window->on_info(info("channels", QJsonArray{channel(0, "COM3"), channel(1, "COM4")}));
    window->on_info(info("connect_indication", indication(1, ip, QJsonArray{1, 2, 3, 4}, true)));
    QVERIFY(takeNotices().isEmpty());
    const NCB& unit = ncbs.units[1];
    QCOMPARE(QString::fromStdString(unit.toString()), address);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(unit.mac), 4), QByteArray("\x01\x02\x03\x04", 4));
    QVERIFY(unit.remote);
    QCOMPARE(ncbs.byAddress.size(), std::size_t(1));
    QCOMPARE(int(ncbs.byAddress.begin()->first), key);
    QCOMPARE(ncbs.byAddress.begin()->second, 1u);
    QCOMPARE(buttonTexts(*window), (QStringList{"COM3", address}));
}

void TestDriverEvents::badConnectIndicationChangesNothing_data()
{
    QTest::addColumn<QJsonObject>("data");
    QTest::addColumn<QString>("text");

    QJsonObject noChannel = indication(0, QJsonArray{5, 3});
    noChannel.remove("ch");
    QTest::newRow("no channel") << noChannel << "Missing channel in info indication";
    QTest::newRow("short IP") << indication(0, QJsonArray{5}) << "Malformed IP address in info indication";
    QTest::newRow("IP not a list") << indication(0, "5.3") << "Malformed IP address in info indication";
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
    QCOMPARE(ncbs.units[0].ip[0], std::uint8_t(0));
    QVERIFY(ncbs.byAddress.empty());
    QCOMPARE(buttonTexts(*window), QStringList{"COM3"});
}

void TestDriverEvents::initDoneOrdersButtonsAndSelectsLowest()
{
    startSilentLink();
    window->on_info(info("greeter", QJsonObject{{"name", "drv"}, {"version", "2.1"}}));
    window->on_info(info("channels", QJsonArray{channel(0, "COM3"), channel(1, "COM4"), channel(2, "COM7")}));
    window->on_info(info("connect_indication", indication(2, QJsonArray{1, 200})));
    window->on_info(info("connect_indication", indication(0, QJsonArray{5, 3})));
    window->on_info(info("init_done"));

    const QString text = QStringLiteral("Connected to drv 2.1 [1.200,5.3]");
    QCOMPARE(takeNotices(), (QList<Notice>{Notice{Event::Connected, text}}));
    QCOMPARE(buttonTexts(*window), (QStringList{"COM4", "1.200", "5.3"}));
    QCOMPARE(buttonStyles(*window), (QStringList{"lightGray", "yellow", "lightGray"}));
    QCOMPARE(currentNCB, &ncbs.units[2]);
    QCOMPARE(child<QLineEdit>(*window, "groupField_1")->text(), QStringLiteral("G 200.*"));
    QCOMPARE(child<QLabel>(*window, "statusLabel")->text(), text);
    QCOMPARE(child<QPushButton>(*window, "connectButton")->styleSheet(), QStringLiteral("background-color:Tomato"));
    QCOMPARE(window->cursor().shape(), Qt::ArrowCursor);
}

void TestDriverEvents::initDoneWithoutAddressFindsNoNcb()
{
    writeSite({record(5, 3)});
    startSilentLink();
    window->on_info(info("channels", QJsonArray{channel(0, "COM3")}));
    window->on_info(QJsonObject{{"data", 1}});
    window->on_info(info("init_done"));
    // The queue was cleared first: the earlier warning is gone.
    QCOMPARE(takeNotices(), (QList<Notice>{Notice{Event::ConnectionLost, "No NCB's found"}}));
    QCOMPARE(child<QLabel>(*window, "statusLabel")->text(), QStringLiteral("Waiting for connection"));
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
    window->on_info(info("connect_indication", indication(2, QJsonArray{5, 3})));
    window->on_info(info("connect_indication", indication(0, QJsonArray{0, 7})));
    window->on_info(info("init_done"));

    QCOMPARE(takeNotices(), (QList<Notice>{Notice{Event::Connected, "Connected to drv 2.1 [0.7,5.3]"}}));
    // The second 5.3 keeps its place; the unaddressed-looking 0.7 is moved and listed.
    QCOMPARE(buttonTexts(*window), (QStringList{"5.3", "0.7", "5.3"}));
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
    writeSite({record(5, 3, {}, "202301150830")});
    startSilentLink();
    window->on_info(info("channels", QJsonArray{channel(0, "COM3"), channel(1, "COM4")}));
    window->on_info(info("connect_indication", indication(0, QJsonArray{5, 3})));
    window->on_info(info("connect_indication", indication(1, QJsonArray{1, 200})));
    window->on_info(info("init_done"));

    QCOMPARE(ncbs.units[0].since, QDateTime(QDate(2023, 1, 15), QTime(8, 30), Qt::LocalTime));
    QVERIFY(ncbs.units[1].since.isNull());
    const QJsonArray stored = readJson(dataDir + QStringLiteral("/ncb.cnf")).value("ncbs").toArray();
    QCOMPARE(stored.size(), 2);
    const NCB_Info& added = ncbs.infoByAddress(0x01c8);
    QCOMPARE(added.ip[1], std::uint8_t(200));
    QVERIFY(added.since.empty());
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
    writeFile(dataDir + QStringLiteral("/ncb.cnf"), section);
    window->on_info(info("channels", QJsonArray{channel(0, "COM3")}));
    window->on_info(info("connect_indication", indication(0, QJsonArray{5, 3})));
    window->on_info(info("init_done"));
    const QList<Notice> notices = takeNotices();
    QCOMPARE(notices.size(), 2);
    QCOMPARE(notices.at(0).type, int(Event::Connected));
    QCOMPARE(notices.at(1).type, int(Event::Error));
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
    window.reset();
    qputenv("XDG_DATA_HOME", QFile::encodeName(constrained.folder() + QStringLiteral("/data")));
    dataDir = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    QVERIFY(QDir().mkpath(dataDir));
    writeSite({record(5, 3, {areaOf(3, 100)})});
    window = std::make_unique<MainWindow>();
    startSilentLink();
    QMap<QString, QByteArray> previous;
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
    QCOMPARE(notices.size(), written ? 1 : 2);
    QCOMPARE(notices.at(0).type, int(Event::Connected));
    if (!written) {
        QCOMPARE(notices.at(1).type, int(Event::Error));
        QCOMPARE(notices.at(1).text, QStringLiteral("Unable to write file \"%1/ncb.cnf\": %2").arg(dataDir, reason));
    }
    for (auto it = previous.begin(); it != previous.end(); ++it) {
        QFile file(dataDir + QLatin1Char('/') + it.key());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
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
    writeSite({record(5, 3, {areaOf(4, 100)})});
    window->start();
    link();
    QCOMPARE(takeNotices().size(), 1);
    QCOMPARE(areasOnMap(*window), (std::set<int>{groupId(5, 3, 3)}));
}

void TestDriverEvents::scenarioSwitchText_data()
{
    QTest::addColumn<QJsonObject>("data");
    QTest::addColumn<QString>("text");

    const auto switchAt = [](const QString& time, const QJsonValue& br) {
        return QJsonObject{{"what", "scen_ind"}, {"time", time},
                           {"payload", QJsonObject{{"addr", QJsonArray{5, 3, 2}}, {"br", br}, {"ntx", 4}}}};
    };
    const auto shown = [](const QString& clock, int percent) {
        return QStringLiteral("Scenario switch at: %1 for group: 3.2,\n  brightness: %2, sent 4 times").arg(clock).arg(percent);
    };
    QTest::newRow("half") << switchAt("2024-03-01 18:05:00", 128) << shown("18:05:00", 50);
    QTest::newRow("no date") << switchAt("18:05", 128) << shown("???", 50);
    QTest::newRow("fraction") << switchAt("2024-03-01 18:05:07.250", 128) << shown("18:05:07", 50);
    QTest::newRow("no seconds") << switchAt("2024-03-01 18:05", 128) << shown("???", 50);
    QTest::newRow("single digits") << switchAt("2024-3-1 8:5:0", 128) << shown("08:05:00", 50);
    QTest::newRow("br 1") << switchAt("2024-03-01 18:05:00", 1) << shown("18:05:00", 0);
    QTest::newRow("br 2") << switchAt("2024-03-01 18:05:00", 2) << shown("18:05:00", 1);
    QTest::newRow("br 255") << switchAt("2024-03-01 18:05:00", 255) << shown("18:05:00", 100);
    QTest::newRow("br 300") << switchAt("2024-03-01 18:05:00", 300) << shown("18:05:00", 118);
    QTest::newRow("no payload") << QJsonObject{{"what", "scen_ind"}, {"time", "2024-03-01 18:05:00"}}
                                << "Scenario switch at: 18:05:00 for group: 0.0,\n  brightness: 0, sent 0 times";
}

void TestDriverEvents::scenarioSwitchText()
{
    QFETCH(QJsonObject, data);
    QFETCH(QString, text);

    startSilentLink();
    window->on_info(info("indication", data));
    QCOMPARE(takeNotices(), (QList<Notice>{Notice{Event::Message, text}}));
    QCOMPARE(pendingTickInterval(*window), 10);
}

void TestDriverEvents::linkErrorsAndFatalsAreQueued()
{
    startSilentLink();
    window->on_error(QStringLiteral("broken"), QStringLiteral("{some-id}"));
    window->on_fatal(QStringLiteral("gone"));
    QCOMPARE(takeNotices(), (QList<Notice>{Notice{Event::Error, "broken"}, Notice{Event::Fatal, "gone"}}));
    QCOMPARE(pendingTickInterval(*window), 10);
}

void TestDriverEvents::floodOfNoticesIsMergedAndBounded()
{
    startSilentLink();
    for (int i = 0; i < 3; ++i)
        window->events().send(Event::Error, "same");
    for (int i = 0; i < 100; ++i)
        window->events().send(Event::Error, "error " + std::to_string(i));
    // A state change is kept however full the queue is, once per type.
    window->events().send(Event::Fatal, "gone");
    window->events().send(Event::Fatal, "gone again");

    QStringList kept;
    while (!window->events().empty()) {
        const Event event = window->events().next();
        kept << QStringLiteral("%1 %2 x%3").arg(event.type).arg(QString::fromStdString(event.text)).arg(event.repeats);
    }
    QStringList expected{"2 same x3"};
    for (int i = 0; i < int(EventQueue::maxWaiting) - 1; ++i)
        expected << QStringLiteral("2 error %1 x1").arg(i);
    expected << "3 gone x2";
    QCOMPARE(kept, expected);
    QCOMPARE(window->events().takeDropped(), 100 - int(EventQueue::maxWaiting) + 1);
    QCOMPARE(window->events().takeDropped(), 0);
}

void TestDriverEvents::laterNoticesNeverPostponeWaitingOnes()
{
    startSilentLink();
    window->events().send(Event::Error, "first");
    const int firstRemaining = pendingTickRemaining(*window);
    QTest::qSleep(5);
    window->events().send(Event::Error, "second");
    QVERIFY2(pendingTickRemaining(*window) < firstRemaining, qPrintable(QString::number(firstRemaining)));
    // A failed info object delays only a notice that nothing waits before.
    window->on_info(QJsonObject{{"data", 1}});
    QCOMPARE(pendingTickInterval(*window), 10);

    ModalAnswerer answerer;
    QTRY_COMPARE_WITH_TIMEOUT(answerer.count(), 3, 20000);
    QCOMPARE(answerer.texts(), (QStringList{"first", "second", "Received info event without event type"}));
}

void TestDriverEvents::mergedAndDroppedNoticesAreTold()
{
    startSilentLink();
    ModalAnswerer answerer;
    window->events().send(Event::Warning, "same");
    window->events().send(Event::Warning, "same");
    for (int i = 0; i < 40; ++i)
        window->events().send(Event::Error, "error " + std::to_string(i));
    const int shown = int(EventQueue::maxWaiting);
    QTRY_COMPARE_WITH_TIMEOUT(answerer.count(), shown + 1, 20000);
    QCOMPARE(answerer.texts().first(), QStringLiteral("same\n(received 2 times)"));
    QCOMPARE(answerer.titles().last(), QStringLiteral("Warning"));
    QCOMPARE(answerer.texts().last(), QStringLiteral("%1 further notices were not shown").arg(40 - shown + 1));
}

void TestDriverEvents::eventsAreShownInQueueOrder()
{
    startSilentLink();
    ModalAnswerer answerer;
    window->events().send(Event::Information, "one");
    window->events().send(Event::Warning, "two");
    window->events().send(Event::EventType(9), "nine");
    window->events().send(Event::Error, "three");
    window->events().send(Event::Message, "four");
    QTRY_COMPARE_WITH_TIMEOUT(answerer.count(), 4, 20000);
    QCOMPARE(answerer.titles(), (QStringList{"Information", "Warning", "Information", "Message"}));
    QCOMPARE(answerer.texts(), (QStringList{"one", "two", "three", "four"}));
    QCOMPARE(answerer.seen().at(2).icon, QMessageBox::Critical);
    QVERIFY(window->events().empty());
    QVERIFY(window->link() != nullptr);
}

void TestDriverEvents::eventsWhileStoppedAreDropped()
{
    startSilentLink();
    window->stop();
    ModalAnswerer answerer;
    for (const Event::EventType type : {Event::Error, Event::Fatal, Event::ConnectionLost, Event::Message})
        window->events().send(type, "dropped");
    window->on_infoTimer();
    QVERIFY(window->events().empty());
    QCOMPARE(answerer.count(), 0);
}

void TestDriverEvents::connectedShowsAddressAndFreesRequests()
{
    startSilentLink();
    window->on_info(info("channels", QJsonArray{channel(0, "COM3")}));
    window->on_info(info("connect_indication", indication(0, QJsonArray{5, 3})));
    window->on_info(info("init_done"));
    auto* scenarioPage = child<QWidget>(*window, "scenariosPage");
    QVERIFY(!scenarioPage->isEnabled());
    QVERIFY(requestPending);

    ModalAnswerer answerer;
    window->on_infoTimer();
    QCOMPARE(answerer.titles(), QStringList{"Connection established"});
    QCOMPARE(child<QLineEdit>(*window, "liveIP1")->text(), QStringLiteral("005"));
    QCOMPARE(child<QLineEdit>(*window, "liveIP2")->text(), QStringLiteral("003"));
    QAction* connectEntry = child<QAction>(*window, "actionConnectDriver");
    QVERIFY(connectEntry->isEnabled());
    QCOMPARE(connectEntry->text(), QStringLiteral("Disconnect Driver"));
    QVERIFY(!requestPending);
    QVERIFY(scenarioPage->isEnabled());
}

void TestDriverEvents::refreshIsGuarded_data()
{
    QTest::addColumn<bool>("pending");
    QTest::addColumn<bool>("linked");
    QTest::addColumn<bool>("refreshed");

    QTest::newRow("free") << false << true << true;
    QTest::newRow("request pending") << true << true << false;
    QTest::newRow("no link") << false << false << false;
}

void TestDriverEvents::refreshIsGuarded()
{
    QFETCH(bool, pending);
    QFETCH(bool, linked);
    QFETCH(bool, refreshed);

    startSilentLink();
    if (!linked)
        window->stop();
    requestPending = pending;
    auto* toolBox = child<QToolBox>(*window, "toolBox");
    auto* scenarioPage = child<QWidget>(*window, "scenariosPage");
    // Showing another page and coming back refreshes through the tool box itself.
    toolBox->setCurrentIndex(2);
    toolBox->setCurrentIndex(0);
    QCOMPARE(toolBox->currentWidget(), scenarioPage);
    QCOMPARE(scenarioPage->isEnabled(), refreshed);

    // An update notice refreshes the same way.
    scenarioPage->setEnabled(false);
    window->events().send(Event::Update, std::string());
    window->on_infoTimer();
    QCOMPARE(scenarioPage->isEnabled(), refreshed && linked);
}

void TestDriverEvents::connectionLostAnsweredNoDropsTheRest()
{
    startSilentLink();
    ModalAnswerer answerer(QMessageBox::No);
    window->events().send(Event::ConnectionLost, "line down");
    window->events().send(Event::Error, "behind it");
    window->on_infoTimer();
    QCOMPARE(answerer.titles(), (QStringList{"Connection lost", "Enquiry"}));
    QCOMPARE(answerer.texts(), (QStringList{"line down", "Try again?"}));
    QCOMPARE(window->link(), nullptr);
    QVERIFY(window->events().empty());
    QCOMPARE(child<QLabel>(*window, "statusLabel")->text(), QStringLiteral("Not connected"));
}

void TestDriverEvents::emptyTickEndsOnlyAnUnansweredConnection()
{
    startSilentLink();
    ModalAnswerer answerer(QMessageBox::No);
    // Notices that another drain took were answered by the driver: the tick changes nothing.
    window->events().send(Event::Update, std::string());
    takeNotices();
    window->on_infoTimer();
    QCOMPARE(answerer.count(), 0);
    QVERIFY(window->link() != nullptr);

    // Nothing came since the tick was armed: the driver no longer answers.
    window->events().send(Event::Update, std::string());
    window->events().clear();
    window->on_infoTimer();
    QCOMPARE(answerer.titles(), (QStringList{"Connection lost", "Enquiry"}));
    QCOMPARE(answerer.texts(), (QStringList{"No answer from driver", "Try again?"}));
    QCOMPARE(window->link(), nullptr);
    QCOMPARE(child<QLabel>(*window, "statusLabel")->text(), QStringLiteral("Not connected"));
}

void TestDriverEvents::buttonClickSwitchesUnitAndGroup()
{
    connectThreeUnits();
    NCB& unit53 = ncbs.units[0];
    NCB& unit1200 = ncbs.units[1];
    QCOMPARE(currentNCB, &unit1200);
    QCOMPARE(buttonTexts(*window), (QStringList{"1.200", "5.3", "5.4"}));
    // Linking showed each area once; the last one shown is the group each unit remembers.
    QCOMPARE(unit1200.currentGroup, 1u);

    // The current unit's button changes nothing.
    unitButtons(*window).at(0)->click();
    QVERIFY(window->events().empty());

    // A group of 1.200 is selected; the button of 5.3 deselects it and selects 5.3's group 3.
    scene()->setSelectGroup(groupId(1, 200, 0), true);
    QCOMPARE(groupFields(*window), (QStringList{"G 200.1", "G 200.1", "G 200.1"}));
    unitButtons(*window).at(1)->click();
    QCOMPARE(currentNCB, &unit53);
    QCOMPARE(buttonStyles(*window), (QStringList{"lightGray", "yellow", "lightGray"}));
    QCOMPARE(groupFields(*window), (QStringList{"G 3.3", "G 3.3", "G 3.3"}));
    QCOMPARE(takeNotices(), (QList<Notice>{Notice{Event::Update, QString()}}));

    // 5.4 has no area: its button only makes it current.
    unitButtons(*window).at(2)->click();
    QCOMPARE(currentNCB, &ncbs.units[2]);
    QCOMPARE(groupFields(*window), (QStringList{"G 4.*", "G 4.*", "G 4.*"}));
    QVERIFY(!groupButtonsEnabled(*window));
}

void TestDriverEvents::areaSelectionSetsGroupFields()
{
    connectThreeUnits();
    NCB& unit53 = ncbs.units[0];
    const int id = groupId(5, 3, 2);
    scene()->setSelectGroup(id, true);
    QCOMPARE(groupFields(*window), (QStringList{"G 3.3", "G 3.3", "G 3.3"}));
    QVERIFY(groupButtonsEnabled(*window));
    QCOMPARE(currentNCB, &unit53);
    QCOMPARE(unit53.currentGroup, 2u);

    // Clearing the selection keeps the remembered group of the unit.
    scene()->setSelectGroup(id, false);
    QCOMPARE(groupFields(*window), (QStringList{"G 3.*", "G 3.*", "G 3.*"}));
    QVERIFY(!groupButtonsEnabled(*window));
    QCOMPARE(unit53.currentGroup, 2u);
    QCOMPARE(currentNCB, &unit53);
}

void TestDriverEvents::unaddressedUnitIsNeverCurrent()
{
    startSilentLink();
    window->on_info(info("channels", QJsonArray{channel(0, "COM3"), channel(1, "COM4")}));
    window->on_info(info("connect_indication", indication(1, QJsonArray{5, 3})));
    window->setCurrentNCB(ncbs.units[1]);
    QCOMPARE(currentNCB, &ncbs.units[1]);
    window->setCurrentNCB(ncbs.units[0]);
    QCOMPARE(currentNCB, &ncbs.units[1]);
    window->NCB_ButtonClicked(0);
    QCOMPARE(currentNCB, &ncbs.units[1]);
    QCOMPARE(buttonStyles(*window), (QStringList{"lightGray", "yellow"}));
}

void TestDriverEvents::withoutUnitsGroupChangeEmptiesFields()
{
    startSilentLink();
    auto* model = child<QListView>(*window, "scenariosList")->model();
    static_cast<QStringListModel*>(model)->setStringList({"left over"});
    window->on_groupChange(-1);
    QCOMPARE(groupFields(*window), (QStringList{"", "", ""}));
    QVERIFY(!groupButtonsEnabled(*window));
    QCOMPARE(model->rowCount(), 0);
}

void TestDriverEvents::groupEditSavesSiteFile_data()
{
    QTest::addColumn<int>("groupNo");
    QTest::addColumn<bool>("writable");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QStringList>("boxes");

    QTest::newRow("edited") << groupId(5, 3, 2) << true << true << QStringList();
    QTest::newRow("no group") << -1 << true << false << QStringList();
    QTest::newRow("unwritable") << groupId(5, 3, 2) << false << false << QStringList{"Error"};
}

void TestDriverEvents::groupEditSavesSiteFile()
{
    QFETCH(int, groupNo);
    QFETCH(bool, writable);
    QFETCH(bool, saved);
    QFETCH(QStringList, boxes);

    connectThreeUnits();
    Settings::Area& area = *Group::fromId(groupId(5, 3, 2)).area;
    area.labelOffset = {123, 456};
    if (!writable)
        settings->dir = home->filePath(QStringLiteral("missing")).toStdString();
    ModalAnswerer answerer;
    window->on_groupEdited(groupNo);
    QCOMPARE(answerer.titles(), boxes);
    const QJsonArray records = readJson(dataDir + QStringLiteral("/ncb.cnf")).value("ncbs").toArray();
    const QString text = QString::fromUtf8(QJsonDocument(records).toJson(QJsonDocument::Compact));
    QCOMPARE(text.contains(QStringLiteral("\"x\":123")), saved);
}

void TestDriverEvents::scenarioListPressEnablesRemove()
{
    startSilentLink();
    auto* list = child<QListView>(*window, "scenariosList");
    static_cast<QStringListModel*>(list->model())->setStringList({"G 3.3: Always"});
    auto* remove = child<QPushButton>(*window, "removeScenarioButton");
    window->on_scenariosList_pressed(list->model()->index(0, 0));
    QVERIFY(enabledByWindow(remove));
    window->on_scenariosList_pressed(QModelIndex());
    QVERIFY(!enabledByWindow(remove));
}

void TestDriverEvents::stopForgetsSelectionAndAreas()
{
    connectThreeUnits();
    scene()->setSelectGroup(groupId(5, 3, 2), true);
    QVERIFY(groupButtonsEnabled(*window));
    window->stop();
    QCOMPARE(groupFields(*window), (QStringList{"", "", ""}));
    QVERIFY(!groupButtonsEnabled(*window));
    QVERIFY(unitButtons(*window).isEmpty());
    for (QGraphicsItem* item : scene()->items())
        QVERIFY(!qgraphicsitem_cast<QGraphicsPolygonItem*>(item));

    // A new connection with the same site switches units and their groups as before.
    startSilentLink();
    window->on_info(info("channels", QJsonArray{channel(0, "COM3"), channel(1, "COM4")}));
    window->on_info(info("connect_indication", indication(0, QJsonArray{5, 3})));
    window->on_info(info("connect_indication", indication(1, QJsonArray{1, 200})));
    window->on_info(info("init_done"));
    requestPending = false;
    QCOMPARE(currentNCB, &ncbs.units[1]);
    window->NCB_ButtonClicked(0);
    QCOMPARE(currentNCB, &ncbs.units[0]);
    QCOMPARE(groupFields(*window), (QStringList{"G 3.3", "G 3.3", "G 3.3"}));
    window->NCB_ButtonClicked(1);
    QCOMPARE(currentNCB, &ncbs.units[1]);
    QCOMPARE(groupFields(*window), (QStringList{"G 200.2", "G 200.2", "G 200.2"}));
}

QTEST_MAIN(TestDriverEvents)
#include "tst_driverevents.moc"
