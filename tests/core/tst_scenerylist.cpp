/*
 * Checks SceneryList, which keeps the scenarios of each group ordered and lets a newly inserted
 * scenario take weekdays or a date from older scenarios of the same group. Each row gives groups,
 * masks and dates in insertion order, along with the expected list order and the masks and dates
 * that remain. insertAll must match repeated insert in both the listed cases and an exhaustive
 * enumeration, and it must not move scenarios already present. Further tests cover merged, which
 * combines several lists, and lookups by position, by equal key, by date or mask and by uuid.
 */
#include "scenerylist.h"

#include <QtTest>

#include <vector>

namespace {

// Plain ints keep the tables readable and allow a negative group; scenarioOf narrows them.
struct Entry
{
    int grId;
    int days;
    int month;
    int dom;
};

Scenario scenarioOf(const Entry& e)
{
    // The casts keep the low byte; every table value here already fits.
    return Scenario(e.grId, static_cast<unsigned char>(e.days), static_cast<unsigned char>(e.month),
                    static_cast<unsigned char>(e.dom));
}

// Each scenario as "group:mask:month/day#tag", tag = position in the order of insertion.
QString describe(const SceneryList& list, const std::vector<QUuid>& insertionOrder)
{
    QStringList parts;
    for (const Scenario& s : list) {
        // The tag is the scenario's index in insertionOrder; a uuid not found there yields
        // insertionOrder.size().
        const auto tag = std::find(insertionOrder.begin(), insertionOrder.end(), s.uuid) - insertionOrder.begin();
        // For example, group 1 with mask 0x1F, no date and tag 1 gives "1:1f:0/0#1".
        parts << QStringLiteral("%1:%2:%3/%4#%5")
                     .arg(s.grId)
                     .arg(s.days, 2, 16, QLatin1Char('0'))
                     .arg(s.month)
                     .arg(s.dom)
                     .arg(tag);
    }
    return parts.join(QLatin1Char(' '));
}

std::vector<Scenario> scenariosOf(const std::vector<Entry>& entries)
{
    std::vector<Scenario> scenarios;
    for (const Entry& e : entries)
        scenarios.push_back(scenarioOf(e));
    return scenarios;
}

std::vector<QUuid> uuidsOf(const std::vector<Scenario>& scenarios)
{
    std::vector<QUuid> uuids;
    for (const Scenario& s : scenarios)
        uuids.push_back(s.uuid);
    return uuids;
}

// Each scenario is inserted in vector order, giving the reference result that insertAll is
// compared against.
SceneryList insertedOneByOne(const std::vector<Scenario>& scenarios)
{
    SceneryList list;
    for (const Scenario& s : scenarios)
        list.insert(s);
    return list;
}

}

// Needed so these vectors can be test data columns.
Q_DECLARE_METATYPE(std::vector<Entry>)
Q_DECLARE_METATYPE(std::vector<std::vector<Entry>>)

class TestSceneryList : public QObject
{
    Q_OBJECT
private slots:
    void insert_data();
    void insert();
    void insertKeepsIteratorsValid();
    void insertAllAsOneByOne_data();
    void insertAllAsOneByOne();
    void insertAllAsOneByOneForEverySequence();
    void merged_data();
    void merged();
    void at();
    void atEqualScenario();
    void findByDate();
    void findByUuid();
};

void TestSceneryList::insert_data()
{
    QTest::addColumn<std::vector<Entry>>("inserted");
    QTest::addColumn<QString>("expected");

    // 0x7F loses the bits of 0x1F and keeps 0x60; the newer scenario is listed first.
    QTest::newRow("workdays take over from every day")
        << std::vector<Entry>{{1, 0x7F, 0, 0}, {1, 0x1F, 0, 0}}
        << "1:1f:0/0#1 1:60:0/0#0";
    // The last 12/24 takes that date from the first scenario, which is left with no day and no
    // date.
    QTest::newRow("newer date scenario replaces the older one's date")
        << std::vector<Entry>{{1, 0, 12, 24}, {1, 0x7F, 0, 0}, {1, 0, 1, 1}, {1, 0, 12, 24}}
        << "1:7f:0/0#1 1:00:0/0#0 1:00:1/1#2 1:00:12/24#3";
    QTest::newRow("other groups untouched, groups ascending")
        << std::vector<Entry>{{2, 0x7F, 0, 0}, {1, 0x7F, 0, 0}}
        << "1:7f:0/0#1 2:7f:0/0#0";
    QTest::newRow("every day inserted twice")
        << std::vector<Entry>{{1, 0x7F, 0, 0}, {1, 0x7F, 0, 0}}
        << "1:7f:0/0#1 1:00:0/0#0";
    QTest::newRow("date leaves weekdays alone")
        << std::vector<Entry>{{1, 0x7F, 0, 0}, {1, 0, 5, 1}}
        << "1:7f:0/0#0 1:00:5/1#1";
    QTest::newRow("weekdays leave dates alone")
        << std::vector<Entry>{{1, 0, 5, 1}, {1, 0x7F, 0, 0}}
        << "1:7f:0/0#1 1:00:5/1#0";
    // The second 0x02 takes bit 1 from the first, which then has no day and is listed last.
    QTest::newRow("weekday order then bit 7, then no day")
        << std::vector<Entry>{{1, 0x80, 0, 0}, {1, 0x40, 0, 0}, {1, 0x02, 0, 0}, {1, 0x02, 0, 0}}
        << "1:02:0/0#3 1:40:0/0#1 1:80:0/0#0 1:00:0/0#2";
    // Groups compare as signed ints.
    QTest::newRow("negative group id sorts first")
        << std::vector<Entry>{{5, 0x7F, 0, 0}, {-1, 0x7F, 0, 0}}
        << "-1:7f:0/0#1 5:7f:0/0#0";
    // 0x03 takes bit 0 from 0x01, leaving it 00.
    QTest::newRow("equal keys keep insertion order")
        << std::vector<Entry>{{1, 0x01, 0, 0}, {1, 0x03, 0, 0}}
        << "1:03:0/0#1 1:00:0/0#0";
}

void TestSceneryList::insert()
{
    QFETCH(std::vector<Entry>, inserted);
    SceneryList list;
    std::vector<QUuid> insertionOrder;
    for (const Entry& e : inserted) {
        const Scenario s = scenarioOf(e);
        insertionOrder.push_back(s.uuid);
        list.insert(s);
    }
    QTEST(describe(list, insertionOrder), "expected");
}

void TestSceneryList::insertKeepsIteratorsValid()
{
    SceneryList list;
    list.insert(Scenario(1, 0x40, 0, 0));
    // The iterator is taken before inserting a scenario that sorts ahead of it.
    const auto sunday = list.begin();
    list.insert(Scenario(1, 0x01, 0, 0));
    QCOMPARE(sunday->days, 0x40);
    // The iterator still refers to the same element, which is now second.
    QCOMPARE(std::next(list.begin()), sunday);
}

void TestSceneryList::insertAllAsOneByOne_data()
{
    QTest::addColumn<std::vector<Entry>>("present");
    QTest::addColumn<std::vector<Entry>>("added");

    // Adding nothing must leave the list as it was.
    QTest::newRow("nothing added") << std::vector<Entry>{{1, 0x02, 0, 0}, {1, 0x01, 0, 0}} << std::vector<Entry>{};
    QTest::newRow("into an empty list") << std::vector<Entry>{}
                                        << std::vector<Entry>{{1, 0x7F, 0, 0}, {2, 0, 12, 24}, {1, 0x1F, 0, 0}};
    QTest::newRow("the same weekdays twice") << std::vector<Entry>{}
                                             << std::vector<Entry>{{1, 0x1F, 0, 0}, {1, 0x1F, 0, 0}};
    QTest::newRow("the same date twice") << std::vector<Entry>{{1, 0, 12, 24}}
                                         << std::vector<Entry>{{1, 0, 12, 24}, {1, 0, 12, 24}};
    // Both end without days; the one that lost its first weekday later is listed first.
    QTest::newRow("days lost against the weekday order")
        << std::vector<Entry>{} << std::vector<Entry>{{1, 0x02, 0, 0}, {1, 0x01, 0, 0}, {1, 0x03, 0, 0}};
    QTest::newRow("dates lost against the file order")
        << std::vector<Entry>{{1, 0, 0, 0}}
        << std::vector<Entry>{{1, 0, 12, 24}, {1, 0, 1, 1}, {1, 0, 1, 1}, {1, 0, 12, 24}};
    // One loses its last day and one its date in the same insert, beside a scenario of no day.
    QTest::newRow("days and date lost at once")
        << std::vector<Entry>{{1, 0, 0, 0}} << std::vector<Entry>{{1, 0, 5, 1}, {1, 0x01, 0, 0}, {1, 0x01, 5, 1}};
    // A scenario with days and a date keeps its date until its last day is gone.
    QTest::newRow("the same weekday and date twice")
        << std::vector<Entry>{} << std::vector<Entry>{{1, 0x01, 12, 24}, {1, 0x01, 12, 24}};
    QTest::newRow("date kept while days are left")
        << std::vector<Entry>{}
        << std::vector<Entry>{{1, 0x01, 12, 24}, {1, 0, 12, 24}, {1, 0x01, 0, 0}, {1, 0, 12, 24}};
    QTest::newRow("first weekday kept while others go")
        << std::vector<Entry>{{1, 0x06, 0, 0}} << std::vector<Entry>{{1, 0x04, 0, 0}, {1, 0x02, 0, 0}, {1, 0x06, 0, 0}};
    // 0x80 keeps bit 7 after 0x01 is added, then loses it to 0x81.
    QTest::newRow("bit 7 alone, then taken")
        << std::vector<Entry>{{1, 0x80, 0, 0}} << std::vector<Entry>{{1, 0x01, 0, 0}, {1, 0x81, 0, 0}};
    QTest::newRow("present scenarios lose days and dates")
        << std::vector<Entry>{{1, 0x7F, 0, 0}, {1, 0, 12, 24}, {2, 0x7F, 0, 0}}
        << std::vector<Entry>{{1, 0x60, 0, 0}, {1, 0, 12, 24}, {1, 0x1F, 0, 0}};
    // Group -1 keeps date 3/3 although group 1 adds the same date.
    QTest::newRow("other groups keep theirs")
        << std::vector<Entry>{{2, 0x7F, 0, 0}, {-1, 0, 3, 3}}
        << std::vector<Entry>{{1, 0x7F, 0, 0}, {1, 0, 3, 3}, {-1, 0x01, 0, 0}};
}

// Same scenarios, same order, same days and dates; the scenarios already there stay where they are.
void TestSceneryList::insertAllAsOneByOne()
{
    QFETCH(std::vector<Entry>, present);
    QFETCH(std::vector<Entry>, added);
    const std::vector<Scenario> before = scenariosOf(present);
    const std::vector<Scenario> scenarios = scenariosOf(added);
    std::vector<QUuid> insertionOrder = uuidsOf(before);
    for (const QUuid& uuid : uuidsOf(scenarios))
        insertionOrder.push_back(uuid);

    // Reference list: the present scenarios, then each added one by one.
    SceneryList oneByOne = insertedOneByOne(before);
    for (const Scenario& s : scenarios)
        oneByOne.insert(s);
    SceneryList together = insertedOneByOne(before);
    // Addresses of the present scenarios are taken before insertAll; the loop at the end expects
    // them unchanged.
    std::vector<const Scenario*> places;
    for (const Scenario& s : before)
        places.push_back(&*together.find(s.uuid));
    together.insertAll(scenarios);

    // Both lists are described with the same insertionOrder, so the tags match.
    QCOMPARE(describe(together, insertionOrder), describe(oneByOne, insertionOrder));
    for (std::size_t i = 0; i < before.size(); ++i)
        QCOMPARE(&*together.find(before[i].uuid), places[i]);
}

// Every sequence of five out of a few scenarios that take from each other, split into the
// scenarios present and those added.
void TestSceneryList::insertAllAsOneByOneForEverySequence()
{
    // Eight letters taken five at a time give 8^5 = 32768 sequences.
    const std::vector<Entry> letters{{1, 0x01, 0, 0}, {1, 0x02, 0, 0}, {1, 0x03, 0, 0}, {1, 0x80, 0, 0},
                                     {1, 0, 12, 24},  {1, 0x01, 12, 24}, {1, 0, 0, 0}, {2, 0x01, 0, 0}};
    const int length = 5;
    int sequences = 1;
    for (int i = 0; i < length; ++i)
        sequences *= int(letters.size());
    for (int n = 0; n < sequences; ++n) {
        std::vector<Entry> entries;
        // n is read as base-8 digits, least significant first. For example, n = 9 gives digits 1,
        // 1, 0, 0, 0, so the sequence is letters[1] twice, then letters[0] three times.
        for (int i = 0, rest = n; i < length; ++i, rest /= int(letters.size()))
            entries.push_back(letters[std::size_t(rest) % letters.size()]);
        const std::vector<Scenario> scenarios = scenariosOf(entries);
        // n % 3 puts 0, 1 or 2 scenarios in the list before insertAll adds the rest.
        const auto split = scenarios.begin() + n % 3;
        SceneryList together = insertedOneByOne({scenarios.begin(), split});
        together.insertAll({split, scenarios.end()});
        const std::vector<QUuid> order = uuidsOf(scenarios);
        const QString expected = describe(insertedOneByOne(scenarios), order);
        const QString actual = describe(together, order);
        // On failure, the message names the sequence number and split so the case can be rerun.
        QVERIFY2(actual == expected, qPrintable(QStringLiteral("sequence %1, split after %2: %3 instead of %4")
                                                    .arg(n)
                                                    .arg(n % 3)
                                                    .arg(actual, expected)));
    }
}

void TestSceneryList::merged_data()
{
    QTest::addColumn<std::vector<std::vector<Entry>>>("lists");
    QTest::addColumn<QString>("expected");

    // Group 2 comes from the second list yet is listed first.
    QTest::newRow("groups ascending, whatever the list")
        << std::vector<std::vector<Entry>>{{{3, 0x60, 0, 0}, {3, 0x1F, 0, 0}}, {{2, 0, 12, 24}, {2, 0x7F, 0, 0}}}
        << "2:7f:0/0#3 2:00:12/24#2 3:1f:0/0#1 3:60:0/0#0";
    // An empty list contributes nothing.
    QTest::newRow("scenarios of no day keep their order")
        << std::vector<std::vector<Entry>>{{{1, 0x01, 0, 0}, {1, 0x01, 0, 0}, {1, 0, 0, 0}}, {}}
        << "1:01:0/0#1 1:00:0/0#0 1:00:0/0#2";
    // The first scenario kept its date while it had a weekday; merging takes the date as
    // inserting one by one does.
    QTest::newRow("date taken at merging")
        << std::vector<std::vector<Entry>>{{{1, 0x01, 12, 24}, {1, 0, 12, 24}, {1, 0x01, 0, 0}}}
        << "1:01:0/0#2 1:00:0/0#0 1:00:12/24#1";
    // Zero lists give an empty list and an empty string.
    QTest::newRow("no lists") << std::vector<std::vector<Entry>>{} << "";
}

void TestSceneryList::merged()
{
    QFETCH(std::vector<std::vector<Entry>>, lists);
    // Each inner table is built into its own list, but the tags count across all of them.
    std::vector<SceneryList> built(lists.size());
    std::vector<QUuid> insertionOrder;
    for (std::size_t i = 0; i < lists.size(); ++i) {
        for (const Entry& e : lists[i]) {
            const Scenario s = scenarioOf(e);
            insertionOrder.push_back(s.uuid);
            built[i].insert(s);
        }
    }
    // merged takes a pointer to the first list and a count.
    const SceneryList all = SceneryList::merged(built.data(), int(built.size()));
    QTEST(describe(all, insertionOrder), "expected");
}

void TestSceneryList::at()
{
    SceneryList list;
    // An empty list has no position 0.
    QVERIFY(list.at(0) == list.end());
    list.insert(Scenario(1, 0x01, 0, 0));
    list.insert(Scenario(1, 0x02, 0, 0));
    // Position 1 is the second in list order: 0x01 sorts before 0x02.
    QCOMPARE(list.at(1)->days, 0x02);
    // A position past the last one gives end.
    QVERIFY(list.at(2) == list.end());
}

void TestSceneryList::atEqualScenario()
{
    SceneryList list;
    // An empty list finds nothing.
    QVERIFY(list.at(Scenario(1)) == list.end());
    list.insert(Scenario(2, 0x7F, 0, 0));
    list.insert(Scenario(1, 0, 12, 24));
    list.insert(Scenario(1, 0x7F, 0, 0));
    // Found by group, days and date, whatever its uuid.
    const auto found = list.at(Scenario(1, 0, 12, 24));
    QVERIFY(found != list.end());
    // Group 1 mask 0x7F comes first, then the 12/24 scenario, then group 2.
    QCOMPARE(found, std::next(list.begin()));
    QCOMPARE(list.at(Scenario(1))->grId, 1);
    // No scenario has mask 0x1F, so nothing is found even though 0x7F holds those bits.
    QVERIFY(list.at(Scenario(1, 0x1F, 0, 0)) == list.end());
    QVERIFY(list.at(Scenario(3)) == list.end());
}

void TestSceneryList::findByDate()
{
    SceneryList list;
    list.insert(Scenario(1, 0, 3, 4));
    list.insert(Scenario(2, 0x7F, 0, 0));
    list.insert(Scenario(3, 0x7F, 0, 0));
    // Arguments are month, day and mask, as the other two calls show; of the two 0x7F scenarios,
    // group 2 comes first in the list.
    const auto found = list.find(0, 0, 0x7F);
    QVERIFY(found != list.end());
    QCOMPARE(found->grId, 2);
    QCOMPARE(list.find(3, 4, 0)->grId, 1);
    // Nothing is dated 3/5.
    QVERIFY(list.find(3, 5, 0) == list.end());
}

void TestSceneryList::findByUuid()
{
    SceneryList list;
    const Scenario wanted(4);
    list.insert(Scenario(1));
    list.insert(wanted);
    // The copy inserted into the list keeps the uuid of wanted.
    QCOMPARE(list.find(wanted.uuid)->grId, 4);
    // A fresh uuid matches no scenario.
    QVERIFY(list.find(QUuid::createUuid()) == list.end());
}

QTEST_GUILESS_MAIN(TestSceneryList)
#include "tst_scenerylist.moc"
