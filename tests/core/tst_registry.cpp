/*
 * Exercises the global unit registry ncbs, its shared null objects and how an NCB unit owns its
 * groups and widgets. RegistryFixture::fill seeds units from channel, address bytes and a flag,
 * and RegistryFixture::empty stops the registry again. cleanup() calls empty() after every test,
 * so each test starts from an empty registry. Lookups by channel or by address key return
 * references, either into ncbs.units or to NCB::Null and NCB_Info::Null. The later tests check
 * that a unit's button and action survive a vector move, are deleted with their last owner, and
 * are not deleted twice once their Qt parent is gone.
 */
#include "globals.h"
#include "group.h"
#include "registryfixture.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWidgetAction>
#include <QWidget>

class TestRegistry : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void unitLookups_data();
    void unitLookups();
    void recordLookups_data();
    void recordLookups();
    void unitAddressText_data();
    void unitAddressText();
    void registryAddressList_data();
    void registryAddressList();

    void nullObjects();
    void newUnitHasSixteenGroups();
    void stoppedRegistryYieldsNullObjects();
    void delGroupsKeepsGroupsHeldElsewhere();

    void growingVectorKeepsEveryMember();
    void unitDeletesItsWidgets();
    void unitWithoutWidgetsDeletesNothing();
    void clearingAfterWindowIsGoneDeletesNothingTwice();
};

// QtTest calls this after every test function and data row, even one that failed midway, so no
// units or records leak into the next test.
void TestRegistry::cleanup()
{
    RegistryFixture::empty();
}

void TestRegistry::unitLookups_data()
{
    QTest::addColumn<bool>("byAddress");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expectedChannel");

    QTest::newRow("channel 0") << false << 0 << 0;
    QTest::newRow("channel of an unaddressed unit") << false << 3 << 3;
    QTest::newRow("unknown channel") << false << 4 << -1;
    QTest::newRow("negative channel") << false << -1 << -1;
    // The key holds the first address byte high and the second low, so 0x0201 is address 2.1,
    // found on channel 1.
    QTest::newRow("address 2.1") << true << 0x0201 << 1;
    QTest::newRow("address 2.3") << true << 0x0203 << 2;
    QTest::newRow("address without unit") << true << 0x0202 << -1;
    // The unit on channel 3 has address 0.0, yet key 0 finds nothing, so an unaddressed unit can
    // only be reached by channel.
    QTest::newRow("address 0.0 is never registered") << true << 0 << -1;
}

void TestRegistry::unitLookups()
{
    QFETCH(bool, byAddress);
    QFETCH(int, key);
    QFETCH(int, expectedChannel);
    // The fourth unit keeps address 0.0, the row cases above rely on it.
    RegistryFixture::fill({{0, 1, 1, true}, {1, 2, 1, true}, {2, 2, 3, false}, {3, 0, 0, false}});

    // Neither lookup returns null. A miss gives NCB::Null, whose channel is -1, so the channel
    // check alone tells a hit from a miss.
    const NCB& found = byAddress ? ncbs.unitByAddress(std::uint16_t(key)) : ncbs.unitByChannel(key);

    QCOMPARE(found.channel, expectedChannel);
    // A hit must be the very element of ncbs.units, not a copy of it.
    if (expectedChannel < 0)
        QCOMPARE(&found, &NCB::Null);
    else
        QCOMPARE(&found, &ncbs.units[unsigned(expectedChannel)]);
}

void TestRegistry::recordLookups_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expectedFirstByte");

    QTest::newRow("stored record") << 0x0101 << 1;
    // The 5.3 record is stored by hand with no unit behind it, so records are found by key on
    // their own.
    QTest::newRow("record of a unit that is not connected") << 0x0503 << 5;
    // Unit 2.3 exists, but no record was stored for it, so the lookup must give NCB_Info::Null,
    // whose first byte is 0.
    QTest::newRow("connected unit without record") << 0x0203 << 0;
    QTest::newRow("no unit, no record") << 0x0909 << 0;
}

void TestRegistry::recordLookups()
{
    QFETCH(int, key);
    QFETCH(int, expectedFirstByte);
    RegistryFixture::fill({{0, 1, 1, true}, {1, 2, 3, false}});
    NCB_Info offline{};
    offline.ip[0] = 5;
    offline.ip[1] = 3;
    // The key 0x0503 agrees with the bytes 5 and 3 set above.
    ncbs.infos.emplace(0x0503, offline);

    const NCB_Info& record = ncbs.infoByAddress(std::uint16_t(key));

    QCOMPARE(int(record.ip[0]), expectedFirstByte);
    if (expectedFirstByte == 0)
        QCOMPARE(&record, &NCB_Info::Null);
}

void TestRegistry::unitAddressText_data()
{
    QTest::addColumn<int>("ip0");
    QTest::addColumn<int>("ip1");
    QTest::addColumn<QString>("expected");

    // A unit with no address yet still prints "0.0".
    QTest::newRow("no address yet") << 0 << 0 << "0.0";
    QTest::newRow("12.5") << 12 << 5 << "12.5";
    QTest::newRow("1.200") << 1 << 200 << "1.200";
    QTest::newRow("255.255") << 255 << 255 << "255.255";
}

void TestRegistry::unitAddressText()
{
    QFETCH(int, ip0);
    QFETCH(int, ip1);
    QFETCH(QString, expected);
    NCB unit(0);
    unit.ip[0] = std::uint8_t(ip0);
    unit.ip[1] = std::uint8_t(ip1);

    QCOMPARE(QString::fromStdString(unit.toString()), expected);
    // Trace: 12.5 gives 12 << 8 | 5 = 3077.
    QCOMPARE(int(unit.addressKey()), ip0 << 8 | ip1);
}

void TestRegistry::registryAddressList_data()
{
    QTest::addColumn<bool>("withUnits");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty") << false << "[]";
    // The four units on channels 0 to 3 hold 5.3, 0.0, 1.200 and 2.1. The list is in ascending key
    // order and leaves out the 0.0 unit.
    QTest::newRow("ascending address, not channel order") << true << "[1.200,2.1,5.3]";
}

void TestRegistry::registryAddressList()
{
    QFETCH(bool, withUnits);
    QFETCH(QString, expected);
    if (withUnits)
        RegistryFixture::fill({{0, 5, 3, false}, {1, 0, 0, false}, {2, 1, 200, false}, {3, 2, 1, false}});

    QCOMPARE(QString::fromStdString(ncbs.toString()), expected);
}

void TestRegistry::nullObjects()
{
    // This runs after earlier tests and their cleanup, so empty() must leave currentNCB on the
    // null unit, never on nullptr.
    QCOMPARE(currentNCB, &NCB::Null);
    QCOMPARE(NCB::Null.channel, -1);
    // The null unit has no groups of its own: every index gives the shared Group::Null.
    for (unsigned i = 0; i < 16; ++i)
        QCOMPARE(&NCB::Null.getGroup(i), &Group::Null);
    QCOMPARE(int(NCB_Info::Null.ip[0]), 0);
    for (const auto& area : NCB_Info::Null.areas)
        QVERIFY(!area);
    QVERIFY(!requestPending.load());
    QVERIFY(!developerMode);
}

void TestRegistry::newUnitHasSixteenGroups()
{
    // A new unit makes all 16 groups, each tagged with the unit's channel 7 and its own index 0 to
    // 15.
    const NCB unit(7);

    for (unsigned i = 0; i < 16; ++i) {
        QCOMPARE(unit.getGroup(i).channel, 7);
        QCOMPARE(unit.getGroup(i).index, i);
    }
    QCOMPARE(unit.currentGroup, 0u);
    QCOMPARE(unit.ntx, 0);
    // since must be null, which is more than just empty.
    QVERIFY(unit.since.isNull());
    QVERIFY(!unit.button && !unit.action);
}

void TestRegistry::stoppedRegistryYieldsNullObjects()
{
    RegistryFixture::fill({{0, 1, 1, true}, {1, 2, 1, true}});
    // currentNCB points into ncbs.units. After empty() it must not dangle, so reading channel
    // through it gives -1.
    currentNCB = &ncbs.units[1];

    RegistryFixture::empty();

    QCOMPARE(&ncbs.unitByChannel(0), &NCB::Null);
    QCOMPARE(&ncbs.unitByAddress(0x0201), &NCB::Null);
    QCOMPARE(&ncbs.infoByAddress(0x0101), &NCB_Info::Null);
    QCOMPARE(currentNCB->channel, -1);
}

void TestRegistry::delGroupsKeepsGroupsHeldElsewhere()
{
    NCB unit(0);
    // This copy of the shared pointer is held outside the unit.
    const std::shared_ptr<Group> held = unit.groups[4];

    // delGroups puts Group::Null into all 16 slots and drops the unit's shares.
    unit.delGroups();

    for (unsigned i = 0; i < 16; ++i)
        QCOMPARE(&unit.getGroup(i), &Group::Null);
    // Only the test's copy is left, so the group outlived the unit's release, with its index still
    // 4.
    QCOMPARE(held.use_count(), 1L);
    QCOMPARE(held->index, 4u);
}

void TestRegistry::growingVectorKeepsEveryMember()
{
    std::vector<NCB> units;
    // With capacity 1, the next emplace_back must reallocate and move the first unit.
    units.reserve(1);
    NCB& first = units.emplace_back(0);
    first.button = new QPushButton;
    first.action = new QWidgetAction(nullptr);
    first.name = "COM1";
    first.scenarios[3].push_back(Scenario());
    first.powerInfo[5] = PowerConsumptionInfo();
    // QPointer turns null once its object is deleted, so these two detect any deletion.
    const QPointer<QPushButton> button = first.button.data();
    const QPointer<QWidgetAction> action = first.action.data();
    const Group* group7 = first.groups[7].get();

    units.emplace_back(1);
    units.emplace_back(2);

    // The moved-from unit was destroyed during reallocation. The widgets must live on, because
    // ownership went with the move.
    QVERIFY2(button && action, "the moved-from unit deleted widgets it no longer owns");
    const NCB& moved = units.front();
    QCOMPARE(moved.button.data(), button.data());
    QCOMPARE(moved.action.data(), action.data());
    QCOMPARE(moved.groups[7].get(), group7);
    QCOMPARE(moved.name, std::string("COM1"));
    QCOMPARE(moved.scenarios[3].size(), std::size_t(1));
    QCOMPARE(moved.powerInfo.size(), std::size_t(1));
    // The units added later start without widgets.
    QVERIFY(!units[1].button && !units[2].button);

    // Destroying their last owner deletes both widgets, which have no parent.
    units.clear();
    QVERIFY(!button && !action);
}

void TestRegistry::unitDeletesItsWidgets()
{
    // The tool bar would delete its children at the end of the test, but the checks run while it
    // still exists, so only the unit can have deleted them.
    QWidget toolBar;
    QPointer<QPushButton> button;
    QPointer<QWidgetAction> action;
    {
        NCB unit(0);
        unit.button = new QPushButton(&toolBar);
        unit.action = new QWidgetAction(&toolBar);
        button = unit.button.data();
        action = unit.action.data();
    }
    QVERIFY(!button);
    QVERIFY(!action);
}

void TestRegistry::unitWithoutWidgetsDeletesNothing()
{
    QWidget toolBar;
    // This widget is never handed to the unit. A unit without widgets must not delete other
    // children of the same parent.
    const QPointer<QPushButton> foreign = new QPushButton(&toolBar);
    {
        NCB unit(0);
    }
    QVERIFY(foreign);
}

void TestRegistry::clearingAfterWindowIsGoneDeletesNothingTwice()
{
    RegistryFixture::fill({{0, 1, 1, true}, {1, 2, 1, true}});
    // The window is the Qt parent of every button and action, so deleting it deletes them too.
    auto* window = new QWidget;
    for (NCB& unit : ncbs.units) {
        unit.button = new QPushButton(window);
        unit.action = new QWidgetAction(window);
    }

    // Both members turn null when Qt deletes their objects, as the checks below show, so the unit
    // has nothing left to delete.
    delete window;

    for (const NCB& unit : ncbs.units)
        QVERIFY(!unit.button && !unit.action);
    // Emptying now destroys units whose widgets are already gone. It must not delete them a second
    // time.
    RegistryFixture::empty();
}

QTEST_MAIN(TestRegistry)
#include "tst_registry.moc"
