/*
 * Tests the numeric group ids built from a unit's two address bytes and a group index, the labels
 * shown for groups, and how newArea, delArea, copying and setEdit create, share and release an
 * area and its scene items. RegistryFixture fills the global ncbs registry in each test and
 * empties it afterwards, and sceneOfSize supplies a Scene with a chosen frame. An area is shared
 * between a group and the unit's stored NCB_Info record, and the scene items are shared between
 * copies of a group. The null group, null unit and null record must stay untouched whatever is
 * called on them.
 */
#include "globals.h"
#include "group.h"
#include "grouparea.h"
#include "modalanswerer.h"
#include "registryfixture.h"
#include "scene.h"

#include <QPixmap>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using Knees = QList<QPointF>;

namespace {
// Copies an area's stored corners into points so they can be compared with expected lists and
// polygons.
Knees kneesOf(const Settings::Area& area)
{
    Knees knees;
    for (const Settings::Coord2& knee : area.knees)
        knees << QPointF(knee.x, knee.y);
    return knees;
}

// A scene whose frame is width x height, with a small picture so that area items have a parent.
std::unique_ptr<Scene> sceneOfSize(double width, double height)
{
    auto scene = std::make_unique<Scene>(nullptr);
    scene->setSceneRect(0, 0, 16, 16);
    QPixmap tiny(16, 16);
    tiny.fill(Qt::white);
    scene->setPixmap(&tiny);
    // This last call sets the frame the tests measure against, replacing the 16 x 16 rect used
    // while the picture was set.
    scene->setSceneRect(0, 0, width, height);
    return scene;
}
}

class TestGroup : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void idOfUnit_data();
    void idOfUnit();
    void idOfChannel_data();
    void idOfChannel();
    void fromId_data();
    void fromId();
    void unitOfId_data();
    void unitOfId();
    void labels_data();
    void labels();

    void newAreaPlacesSquare_data();
    void newAreaPlacesSquare();
    void newAreaSharesAreaWithStoredRecord();
    void newAreaGivesUnitWithoutRecordItsRecord();
    void newAreaForUnitWithoutAddressStoresNoRecord();
    void newAreaEndsUnselected();
    void secondNewAreaWarnsAndKeepsCorners();
    void newAreaAfterDelAreaAppendsToFreshArea();
    void delAreaReleasesItemsButRecordKeepsArea();
    void copySharesAreaAndItems();
    void setEditShowsAndRemovesHandles();
    void nullGroupIsNeverWritten();
};

void TestGroup::cleanup()
{
    // Empties the global registry so each row fills it afresh.
    RegistryFixture::empty();
}

void TestGroup::idOfUnit_data()
{
    QTest::addColumn<int>("ip0");
    QTest::addColumn<int>("ip1");
    QTest::addColumn<unsigned>("index");
    QTest::addColumn<int>("expected");

    // The id packs the first byte, the second byte and the index: 5 * 65536 + 3 * 256 + 3 =
    // 328451.
    QTest::newRow("5.3 group 3") << 5 << 3 << 3u << 5 * 65536 + 3 * 256 + 3;
    QTest::newRow("1.1 group 0") << 1 << 1 << 0u << 0x010100;
    // The largest address and index give 0xffff0f, which is still a positive int.
    QTest::newRow("255.255 group 15") << 255 << 255 << 15u << 0xffff0f;
}

void TestGroup::idOfUnit()
{
    QFETCH(int, ip0);
    QFETCH(int, ip1);
    QFETCH(unsigned, index);
    QFETCH(int, expected);
    NCB unit(2);
    unit.ip[0] = std::uint8_t(ip0);
    unit.ip[1] = std::uint8_t(ip1);

    QCOMPARE(Group::idOf(unit, index), expected);
    QCOMPARE(Group::indexOf(expected), index);
    // A null unit has no id, whatever the index.
    QCOMPARE(Group::idOf(NCB::Null, index), -1);
}

void TestGroup::idOfChannel_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("expected");

    // Channel 1 holds unit 5.3, so its id for group 2 equals the fixture's id for 5.3 group 2.
    QTest::newRow("registered") << 1 << RegistryFixture::idOf(5, 3, 2);
    QTest::newRow("unknown channel") << 9 << -1;
    // Both an unregistered channel and channel -1 give -1.
    QTest::newRow("null channel") << -1 << -1;
}

void TestGroup::idOfChannel()
{
    QFETCH(int, channel);
    QFETCH(int, expected);
    RegistryFixture::fill({{0, 1, 1, true}, {1, 5, 3, true}});

    QCOMPARE(Group::idOf(channel, 2), expected);
}

void TestGroup::fromId_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("expectedChannel");
    QTest::addColumn<unsigned>("expectedIndex");

    // Id -1 yields the null group: channel -1 and index 16, one past the last of the 16 groups.
    QTest::newRow("none") << -1 << -1 << 16u;
    QTest::newRow("group 4 of 5.3") << RegistryFixture::idOf(5, 3, 4) << 1 << 4u;
    // With a low byte of 17 the expected index is 1, that is 17 - 16.
    QTest::newRow("low byte 17 is group 1") << (RegistryFixture::idOf(5, 3, 0) | 17) << 1 << 1u;
    // Address 5.4 has no registered unit, so it also yields the null group.
    QTest::newRow("address without unit") << RegistryFixture::idOf(5, 4, 0) << -1 << 16u;
}

void TestGroup::fromId()
{
    QFETCH(int, id);
    QFETCH(int, expectedChannel);
    QFETCH(unsigned, expectedIndex);
    RegistryFixture::fill({{0, 1, 1, true}, {1, 5, 3, true}});

    const Group& group = Group::fromId(id);

    QCOMPARE(group.channel, expectedChannel);
    QCOMPARE(group.index, expectedIndex);
    // A group that is found is the unit's own object, so changes made through the reference reach
    // the registry.
    if (expectedChannel >= 0)
        QCOMPARE(&group, &ncbs.units[unsigned(expectedChannel)].getGroup(expectedIndex));
}

void TestGroup::unitOfId_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("expectedChannel");

    QTest::newRow("negative") << -5 << -1;
    QTest::newRow("address without unit") << RegistryFixture::idOf(7, 7, 1) << -1;
    // Index 15, the last group, still maps to the unit on channel 1.
    QTest::newRow("5.3") << RegistryFixture::idOf(5, 3, 15) << 1;
}

void TestGroup::unitOfId()
{
    QFETCH(int, id);
    QFETCH(int, expectedChannel);
    RegistryFixture::fill({{0, 1, 1, true}, {1, 5, 3, true}});

    QCOMPARE(Group::getNCB(id).channel, expectedChannel);
    QCOMPARE(Group::getCh(id), expectedChannel);
}

void TestGroup::labels_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<unsigned>("index");
    QTest::addColumn<QString>("expected");

    // The label is G, the address's second byte, a dot, and the index plus one: unit 5.3 with
    // index 2 gives G 3.3.
    QTest::newRow("unit 5.3 index 2") << 0 << 2u << "G 3.3";
    QTest::newRow("unit 7.12 index 15") << 1 << 15u << "G 12.16";
    // An unregistered channel, or a unit at address 0.0, shows 0 for the byte.
    QTest::newRow("unregistered unit") << 4 << 0u << "G 0.1";
    QTest::newRow("unit without address") << 2 << 9u << "G 0.10";
}

void TestGroup::labels()
{
    QFETCH(int, channel);
    QFETCH(unsigned, index);
    QFETCH(QString, expected);
    RegistryFixture::fill({{0, 5, 3, true}, {1, 7, 12, true}, {2, 0, 0, false}});

    QCOMPARE(Group(channel, index).getQName(), expected);
    // The null group's index 16 shows as 17.
    QCOMPARE(Group::Null.getQName(), QString("G 0.17"));
}

void TestGroup::newAreaPlacesSquare_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<Knees>("expected");

    QTest::newRow("inside") << 4096.0 << 4096.0 << QPointF(1000, 1500)
                            << Knees{{800, 1300}, {1200, 1300}, {1200, 1700}, {800, 1700}};
    QTest::newRow("near the left and bottom border") << 4096.0 << 4096.0 << QPointF(10, 5000)
                                                     << Knees{{0, 3696}, {400, 3696}, {400, 4096}, {0, 4096}};
    QTest::newRow("fractional frame is truncated") << 1000.7 << 800.7 << QPointF(999.9, 799.9)
                                                   << Knees{{600, 400}, {1000, 400}, {1000, 800}, {600, 800}};
    QTest::newRow("scene narrower than the square") << 300.0 << 4096.0 << QPointF(50, 1000)
                                                    << Knees{{-100, 800}, {300, 800}, {300, 1200}, {-100, 1200}};
}

void TestGroup::newAreaPlacesSquare()
{
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(QPointF, point);
    QFETCH(Knees, expected);
    RegistryFixture::fill({{0, 1, 1, true}});
    auto scene = sceneOfSize(width, height);
    Group& group = ncbs.units[0].getGroup(0);

    group.newArea(scene.get(), point);

    QVERIFY(group.area && group.groupArea);
    QCOMPARE(kneesOf(*group.area), expected);
    // The label offset starts at the first corner.
    QCOMPARE(group.area->labelOffset.x, expected.first().x());
    QCOMPARE(group.area->labelOffset.y, expected.first().y());
    // The scene item's polygon holds the same corners as the stored area.
    QCOMPARE(group.groupArea->polygon, QPolygonF(expected.toVector()));
}

void TestGroup::newAreaSharesAreaWithStoredRecord()
{
    RegistryFixture::fill({{0, 1, 1, true}});
    auto scene = sceneOfSize(4096, 4096);
    Group& group = ncbs.units[0].getGroup(5);

    group.newArea(scene.get(), QPointF(1000, 1000));

    // The record for 1.1 (key 0x0101) points at the same area object, so corner changes reach what
    // is stored.
    QCOMPARE(ncbs.infoByAddress(0x0101).areas[5].get(), group.area.get());
}

void TestGroup::newAreaGivesUnitWithoutRecordItsRecord()
{
    // Unit 2.3 on channel 1 starts without a record.
    RegistryFixture::fill({{0, 1, 1, true}, {1, 2, 3, false}});
    auto scene = sceneOfSize(4096, 4096);
    Group& group = ncbs.units[1].getGroup(2);

    group.newArea(scene.get(), QPointF(1000, 1000));

    const NCB_Info& record = ncbs.infoByAddress(0x0203);
    QVERIFY2(&record != &NCB_Info::Null, "the area would only live in memory");
    QCOMPARE(int(record.ip[0]), 2);
    QCOMPARE(int(record.ip[1]), 3);
    // The new record has the unit's address, no since value, and only slot 2 filled.
    QVERIFY(record.since.empty());
    QCOMPARE(record.areas[2].get(), group.area.get());
    for (unsigned i = 0; i < 16; ++i)
        if (i != 2)
            QVERIFY(!record.areas[i]);
}

void TestGroup::newAreaForUnitWithoutAddressStoresNoRecord()
{
    // A unit with address 0.0 gets an area in memory, but no record is stored anywhere, not even
    // in NCB_Info::Null.
    RegistryFixture::fill({{0, 0, 0, false}});
    auto scene = sceneOfSize(4096, 4096);
    Group& group = ncbs.units[0].getGroup(0);

    group.newArea(scene.get(), QPointF(1000, 1000));

    QVERIFY(group.area);
    QVERIFY(ncbs.infos.empty());
    QVERIFY(!NCB_Info::Null.areas[0]);
}

void TestGroup::newAreaEndsUnselected()
{
    RegistryFixture::fill({{0, 1, 1, true}});
    auto scene = sceneOfSize(4096, 4096);
    QSignalSpy changes(scene.get(), &Scene::groupChange);
    QSignalSpy edits(scene.get(), &Scene::groupEdited);

    ncbs.units[0].getGroup(2).newArea(scene.get(), QPointF(3000, 3000));
    // Building alone selects nothing, so nothing reports a change.
    QCOMPARE(changes.count(), 0);

    // A selection on the map ends when another area is built.
    scene->setSelectGroup(RegistryFixture::idOf(1, 1, 2), true);
    // Only the signals from the second build are counted.
    changes.clear();
    ncbs.units[0].getGroup(3).newArea(scene.get(), QPointF(1000, 1000));

    QCOMPARE(changes.count(), 1);
    // The single change reports -1, meaning no group is selected; no edit is reported.
    QCOMPARE(changes.at(0).at(0).toInt(), -1);
    QCOMPARE(edits.count(), 0);
}

void TestGroup::secondNewAreaWarnsAndKeepsCorners()
{
    RegistryFixture::fill({{0, 1, 1, true}});
    auto scene = sceneOfSize(4096, 4096);
    Group& group = ncbs.units[0].getGroup(0);
    group.newArea(scene.get(), QPointF(1000, 1000));
    const Knees before = kneesOf(*group.area);
    const GroupArea* items = group.groupArea.get();
    // The answerer catches the error box that a second newArea on the same group opens.
    ModalAnswerer answerer;

    group.newArea(scene.get(), QPointF(3000, 2000));

    QCOMPARE(answerer.titles(), QStringList{"error"});
    QCOMPARE(answerer.texts(), QStringList{"Area is already set"});
    // The first corners and the same scene items remain.
    QCOMPARE(kneesOf(*group.area), before);
    QCOMPARE(group.groupArea.get(), items);
}

void TestGroup::newAreaAfterDelAreaAppendsToFreshArea()
{
    RegistryFixture::fill({{0, 1, 1, true}});
    auto scene = sceneOfSize(4096, 4096);
    Group& group = ncbs.units[0].getGroup(0);
    group.newArea(scene.get(), QPointF(1000, 1000));
    group.delArea();
    // Resetting the record's slot as well leaves no area anywhere, so the next newArea starts from
    // nothing.
    ncbs.infos.at(0x0101).areas[0].reset();

    group.newArea(scene.get(), QPointF(2000, 1000));

    // There are four corners, which are only the new square, with nothing carried over from the
    // deleted area.
    QCOMPARE(group.area->knees.size(), std::size_t(4));
    QCOMPARE(ncbs.infoByAddress(0x0101).areas[0].get(), group.area.get());
}

void TestGroup::delAreaReleasesItemsButRecordKeepsArea()
{
    RegistryFixture::fill({{0, 1, 1, true}});
    auto scene = sceneOfSize(4096, 4096);
    Group& group = ncbs.units[0].getGroup(0);
    group.newArea(scene.get(), QPointF(1000, 1000));
    // The scene's item count with the area in place, used to measure what delArea removes.
    const int itemsWithArea = scene->items().size();

    group.delArea();

    QVERIFY(!group.area);
    QVERIFY(!group.groupArea);
    // delArea takes two items out of the scene.
    QCOMPARE(scene->items().size(), itemsWithArea - 2);
    const auto& stored = ncbs.infoByAddress(0x0101).areas[0];
    QVERIFY(stored);
    // The record is now the only owner of the area, so the group has given up its share.
    QCOMPARE(stored.use_count(), 1L);
    QCOMPARE(stored->knees.size(), std::size_t(4));
}

void TestGroup::copySharesAreaAndItems()
{
    RegistryFixture::fill({{0, 1, 1, true}});
    auto scene = sceneOfSize(4096, 4096);
    Group& group = ncbs.units[0].getGroup(0);
    group.newArea(scene.get(), QPointF(1000, 1000));
    const int itemsWithArea = scene->items().size();

    {
        // A copy shares both the area and the scene items instead of duplicating them.
        const Group copy = group;
        QCOMPARE(copy.area.get(), group.area.get());
        QCOMPARE(copy.groupArea.get(), group.groupArea.get());
        group.delArea();
        // While the copy lives, the items stay in the scene even after the original's delArea.
        QCOMPARE(scene->items().size(), itemsWithArea);
    }
    // Once the copy is destroyed, the two items leave the scene.
    QCOMPARE(scene->items().size(), itemsWithArea - 2);
}

void TestGroup::setEditShowsAndRemovesHandles()
{
    RegistryFixture::fill({{0, 1, 1, true}});
    auto scene = sceneOfSize(4096, 4096);
    Group& group = ncbs.units[0].getGroup(0);
    // setEdit is called here before the area exists.
    group.setEdit(true);
    group.newArea(scene.get(), QPointF(1000, 1000));

    group.setEdit(true);
    group.setEdit(true);
    // Repeated setEdit(true) calls keep one handle per corner, four in all, not more.
    QCOMPARE(group.groupArea->handles.size(), std::size_t(4));

    group.setEdit(false);
    // setEdit(false) removes every handle.
    QVERIFY(group.groupArea->handles.empty());
}

void TestGroup::nullGroupIsNeverWritten()
{
    RegistryFixture::fill({{0, 1, 1, true}});
    auto scene = sceneOfSize(4096, 4096);

    // Each call targets the null group, a group reached through an unknown id, or a group of the
    // null unit; none may change the shared null objects.
    Group::Null.newArea(scene.get(), QPointF(1000, 1000));
    Group::Null.newArea(scene.get());
    Group::Null.setEdit(true);
    Group::fromId(RegistryFixture::idOf(9, 9, 0)).newArea(scene.get(), QPointF(1000, 1000));
    NCB::Null.getGroup(3).newArea(scene.get(), QPointF(1000, 1000));

    QVERIFY(!Group::Null.area);
    QVERIFY(!Group::Null.groupArea);
    QCOMPARE(Group::Null.channel, -1);
    QCOMPARE(Group::Null.index, 16u);
    for (const auto& area : NCB_Info::Null.areas)
        QVERIFY(!area);
    // Only the record from fill remains, so none of the calls added one.
    QCOMPARE(int(ncbs.infos.size()), 1);
}

QTEST_MAIN(TestGroup)
#include "tst_group.moc"
