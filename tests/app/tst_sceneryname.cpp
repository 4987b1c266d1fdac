/*
 * Checks how a scenario's title is built from its group's name and either its day mask or its
 * date, how day and month indices map to names, and how SceneryListModel mirrors a SceneryList.
 * registerUnit puts one unit into the global ncbs tables once for the whole run, so that the group
 * resolves to "G 5.3", and cleanupTestCase empties those tables again. Each title row builds a
 * Scenario of that group and compares the text from getSceneryName. The model tests set a list,
 * drop it and set it again, to show that the model reads the list only when setScenarios is
 * called.
 */
#include "globals.h"
#include "group.h"
#include "sceneryeditor.h"
#include "scenerylist.h"
#include "scenerylistmodel.h"

#include <QtTest>

namespace {

// Group 3 of a unit at address 1.5 on channel 0: its name is "G 5.3".
const int groupId = (1 << 16) | (5 << 8) | 2;

void registerUnit()
{
    // The unit is entered in all three tables, the unit list, the channel map and the address map,
    // and both maps point to index 0, so every lookup finds the same unit.
    NCB unit(0);
    unit.ip[0] = 1;
    unit.ip[1] = 5;
    ncbs.units.push_back(std::move(unit));
    ncbs.byChannel[0] = 0;
    ncbs.byAddress[ncbs.units.back().addressKey()] = 0;
}

// Month and day of month default to 0, which the title rows show as having no date.
Scenario scenario(unsigned char days, unsigned char month = 0, unsigned char dom = 0)
{
    return Scenario(groupId, days, month, dom);
}

} // namespace

class TestSceneryName : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerUnit(); }
    void cleanupTestCase()
    {
        ncbs.byAddress.clear();
        ncbs.byChannel.clear();
        ncbs.units.clear();
    }

    void title_data();
    void title();
    void names_data();
    void names();
    void modelShowsNothingWithoutList();
    void modelFollowsListOrderWhenSetAgain();
};

void TestSceneryName::title_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("dom");
    QTest::addColumn<QString>("expected");

    // Bit 0 is Monday and bit 6 is Sunday, as the single-day rows show.
    QTest::newRow("never") << 0x00 << 0 << 0 << "G 5.3: Never";
    QTest::newRow("always") << 0x7f << 0 << 0 << "G 5.3: Always";
    QTest::newRow("work days") << 0x1f << 0 << 0 << "G 5.3: Work days";
    QTest::newRow("weekend") << 0x60 << 0 << 0 << "G 5.3: Weekend";
    QTest::newRow("monday") << 0x01 << 0 << 0 << "G 5.3: Monday";
    // Two days are listed, while three or more in a row become a range; for example, 0x3b sets
    // bits 0, 1, 3, 4 and 5 and reads "Monday, Tuesday, Thursday - Saturday".
    QTest::newRow("two days") << 0x03 << 0 << 0 << "G 5.3: Monday, Tuesday";
    QTest::newRow("three days") << 0x07 << 0 << 0 << "G 5.3: Monday - Wednesday";
    QTest::newRow("monday to thursday") << 0x0f << 0 << 0 << "G 5.3: Monday - Thursday";
    QTest::newRow("single days") << 0x15 << 0 << 0 << "G 5.3: Monday, Wednesday, Friday";
    QTest::newRow("saturday") << 0x20 << 0 << 0 << "G 5.3: Saturday";
    QTest::newRow("pair and range") << 0x3b << 0 << 0 << "G 5.3: Monday, Tuesday, Thursday - Saturday";
    QTest::newRow("monday and weekend") << 0x61 << 0 << 0 << "G 5.3: Monday, Saturday, Sunday";
    QTest::newRow("friday to sunday") << 0x70 << 0 << 0 << "G 5.3: Friday - Sunday";
    QTest::newRow("tuesday to sunday") << 0x7e << 0 << 0 << "G 5.3: Tuesday - Sunday";
    // Bit 7 is not a day: with it set, the mask no longer counts as "Always", and on its own it
    // leaves the day part empty.
    QTest::newRow("bit 7 spoils always") << 0xff << 0 << 0 << "G 5.3: Monday - Sunday";
    QTest::newRow("bit 7 alone") << 0x80 << 0 << 0 << "G 5.3: ";
    // A date is used only when both month and day are nonzero, and it then wins over the days; a
    // month past 12 is shown as its number.
    QTest::newRow("date") << 0x00 << 12 << 24 << "G 5.3: 24. December";
    QTest::newRow("date with days set") << 0x1f << 1 << 1 << "G 5.3: 1. January";
    QTest::newRow("month without day") << 0x1f << 5 << 0 << "G 5.3: Work days";
    QTest::newRow("day without month") << 0x60 << 0 << 7 << "G 5.3: Weekend";
    QTest::newRow("month beyond december") << 0x00 << 13 << 2 << "G 5.3: 2. 13";
}

void TestSceneryName::title()
{
    QFETCH(int, days);
    QFETCH(int, month);
    QFETCH(int, dom);
    QFETCH(QString, expected);

    const Scenario s = scenario(days, month, dom);
    QCOMPARE(SceneryEditor::getSceneryName(&s), expected);
}

void TestSceneryName::names_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("month");

    // Day names run from index 0 to 6 and month names from 0 to 11; any other index gives an empty
    // string.
    QTest::newRow("first") << 0 << "Monday" << "January";
    QTest::newRow("last day") << 6 << "Sunday" << "July";
    QTest::newRow("last month") << 11 << "" << "December";
    QTest::newRow("below") << -1 << "" << "";
    QTest::newRow("above") << 12 << "" << "";
}

void TestSceneryName::names()
{
    QFETCH(int, index);
    QFETCH(QString, day);
    QFETCH(QString, month);

    QCOMPARE(SceneryEditor::getDayName(index), day);
    QCOMPARE(SceneryEditor::getMonthName(index), month);
}

void TestSceneryName::modelShowsNothingWithoutList()
{
    SceneryList list;
    list.push_back(scenario(0x1f));
    SceneryListModel model(nullptr);
    // A model built without a list has no rows, and setting nullptr drops the list again.
    QCOMPARE(model.rowCount(), 0);
    model.setScenarios(&list);
    QCOMPARE(model.rowCount(), 1);
    model.setScenarios(nullptr);
    QCOMPARE(model.rowCount(), 0);
}

void TestSceneryName::modelFollowsListOrderWhenSetAgain()
{
    SceneryList list;
    list.push_back(scenario(0x1f));
    list.push_back(scenario(0x60));
    list.push_back(scenario(0x00, 12, 24));
    SceneryListModel model(nullptr);
    model.setScenarios(&list);
    QCOMPARE(model.stringList(), (QStringList{"G 5.3: Work days", "G 5.3: Weekend", "G 5.3: 24. December"}));

    // The model keeps its three rows after the list shrinks; it picks up the removal only when
    // setScenarios is called again.
    list.pop_front();
    QCOMPARE(model.rowCount(), 3);
    model.setScenarios(&list);
    QCOMPARE(model.stringList(), (QStringList{"G 5.3: Weekend", "G 5.3: 24. December"}));
}

QTEST_MAIN(TestSceneryName)
#include "tst_sceneryname.moc"
