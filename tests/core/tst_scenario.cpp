/*
 * Tests Scenario, a group's list of switch points (LumiEvent with hour, minute and brightness
 * byte) together with its day mask, month and day of month. The helpers build scenarios with
 * points in a chosen order and refer to points by index through nth, where -1 stands for nullptr.
 * The points are compared as text such as "60/50 180/80", minutes since midnight over brightness.
 * The tests cover construction, the day-based order, the rules of normalize, inserting from graph
 * coordinates, the add-or-remove edit and the range it reports, the three lookups, equality and
 * copying. addOrRemove checks its result against a reference built from find, then remove or
 * insert, then normalize.
 */
#include "scenario.h"
#include "scenariotesting.h"

#include <QtTest>

#include <optional>
#include <vector>

namespace {

// time is in minutes since midnight. br is the raw brightness byte, 0 to 255.
struct Point
{
    int time;
    int br;
};

// Trace: time 65 gives hour 1 and minute 5.
LumiEvent eventAt(int time, int br)
{
    LumiEvent e;
    e.hour = static_cast<std::uint8_t>(time / 60);
    e.minute = static_cast<std::uint8_t>(time % 60);
    e.br = static_cast<std::uint8_t>(br);
    return e;
}

// Appends directly, as the scenario file reader does, so the test controls list order.
Scenario scenarioWith(const std::vector<Point>& points)
{
    Scenario s(7);
    for (const Point& p : points)
        s.events.push_back(eventAt(p.time, p.br));
    return s;
}

// n counts from the front of the list. -1 gives nullptr, meaning "no match" or "keep nothing".
LumiEvent* nth(Scenario& s, int n)
{
    return n < 0 ? nullptr : &*std::next(s.events.begin(), n);
}

QString describe(const std::optional<Scenario::Edit>& edit)
{
    if (!edit)
        return QStringLiteral("any");
    // An edit is shown as "from first: removed for added", and a missing edit as "any", the row
    // value for "no edit reported".
    return QStringLiteral("from %1: %2 for %3").arg(edit->first).arg(edit->removed).arg(edit->added);
}

// The points [from, from + count) of s.
QString describe(const Scenario& s, std::size_t from, std::size_t count)
{
    // The copy is cut down to the range so that the whole-scenario describe can be reused. From 1
    // with count 2 of "60/51 120/102 180/153" gives "120/102 180/153".
    Scenario part = s;
    part.events.clear();
    auto first = std::next(s.events.begin(), std::ptrdiff_t(from));
    part.events.insert(part.events.end(), first, std::next(first, std::ptrdiff_t(count)));
    return describe(part);
}

}

// Lets a point list travel through a QTest data column.
Q_DECLARE_METATYPE(std::vector<Point>)

class TestScenario : public QObject
{
    Q_OBJECT
private slots:
    void constructors();
    void order_data();
    void order();
    void normalize_data();
    void normalize();
    void normalizeKeepsPointerValid();
    void insertFromGraph_data();
    void insertFromGraph();
    void insertSameTimeGoesLast();
    void addOrRemove_data();
    void addOrRemove();
    void findLumiEvent_data();
    void findLumiEvent();
    void findLumiRange_data();
    void findLumiRange();
    void findLumiEventAtTime_data();
    void findLumiEventAtTime();
    void equality_data();
    void equality();
    void removeLumiEvent();
    void copyKeepsUuidAndPoints();
};

void TestScenario::constructors()
{
    // The group id is kept as given. A scenario for a group starts on every day with no date, a
    // fresh uuid and no points.
    const Scenario forGroup(0x010203);
    QCOMPARE(forGroup.grId, 0x010203);
    QCOMPARE(forGroup.days, Scenario::everyDay);
    QCOMPARE(forGroup.month, 0);
    QCOMPARE(forGroup.dom, 0);
    QVERIFY(!forGroup.uuid.isNull());
    QVERIFY(forGroup.events.empty());

    // The arguments are group id, day mask, month and day of month, and each scenario gets its own
    // uuid.
    const Scenario downloaded(5, 0, 12, 24);
    QCOMPARE(downloaded.days, 0);
    QCOMPARE(downloaded.month, 12);
    QCOMPARE(downloaded.dom, 24);
    QVERIFY(!downloaded.uuid.isNull());
    QVERIFY(downloaded.uuid != forGroup.uuid);

    // The default scenario has group -1 and a null uuid, yet still runs every day.
    const Scenario none;
    QCOMPARE(none.grId, -1);
    QVERIFY(none.uuid.isNull());
    QCOMPARE(none.days, Scenario::everyDay);
}

void TestScenario::order_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("expected");
    // order is the position of the lowest set day bit plus one, or 9 with no bit set. 0x60 has bit
    // 5 lowest, giving 6; 0x81 has bit 0, giving 1; 0x80 has bit 7, giving 8.
    QTest::newRow("every day") << 0x7F << 1;
    QTest::newRow("weekend") << 0x60 << 6;
    QTest::newRow("Sunday") << 0x40 << 7;
    QTest::newRow("Monday and bit 7") << 0x81 << 1;
    QTest::newRow("bit 7 alone") << 0x80 << 8;
    QTest::newRow("no day") << 0 << 9;
    QTest::newRow("Wednesday to Friday") << 0x1C << 3;
}

void TestScenario::order()
{
    QFETCH(int, days);
    QFETCH(int, expected);
    Scenario s(1, static_cast<unsigned char>(days), 0, 0);
    QCOMPARE(s.order(), expected);
}

void TestScenario::normalize_data()
{
    QTest::addColumn<std::vector<Point>>("points");
    QTest::addColumn<int>("keep");
    QTest::addColumn<QString>("expected");

    // normalize sorts by time and drops a point that repeats the brightness before it. Among
    // points at one time it keeps the one passed in, otherwise the later one.
    QTest::newRow("repeated brightness dropped")
        << std::vector<Point>{{60, 50}, {120, 50}, {180, 80}} << -1 << "60/50 180/80";
    QTest::newRow("same time keeps keep (first)")
        << std::vector<Point>{{60, 50}, {60, 80}} << 0 << "60/50";
    QTest::newRow("same time keeps keep (second)")
        << std::vector<Point>{{60, 50}, {60, 80}} << 1 << "60/80";
    QTest::newRow("same time without keep keeps the later")
        << std::vector<Point>{{60, 50}, {60, 80}} << -1 << "60/80";
    QTest::newRow("three at one time, keep in the middle")
        << std::vector<Point>{{60, 10}, {60, 20}, {60, 30}} << 1 << "60/20";
    // Dropping a repeat wins over keep: 120/50 goes even when it is the point passed in.
    QTest::newRow("repeat is dropped even when it is keep")
        << std::vector<Point>{{60, 50}, {120, 50}} << 1 << "60/50";
    QTest::newRow("unsorted input is sorted first")
        << std::vector<Point>{{180, 80}, {60, 50}} << -1 << "60/50 180/80";
    // Trace: of 60/80 and 60/50, the later 60/50 stays. It now repeats the level of 0/50, but it
    // is not checked again.
    QTest::newRow("no look back after a same-time removal")
        << std::vector<Point>{{0, 50}, {60, 80}, {60, 50}} << -1 << "0/50 60/50";
    QTest::newRow("empty list") << std::vector<Point>{} << -1 << "";
}

void TestScenario::normalize()
{
    QFETCH(std::vector<Point>, points);
    QFETCH(int, keep);
    QFETCH(QString, expected);
    Scenario s = scenarioWith(points);
    // keep is taken from the unsorted list, so it names a point by its place before sorting.
    s.normalize(nth(s, keep));
    QCOMPARE(describe(s), expected);
}

void TestScenario::normalizeKeepsPointerValid()
{
    // kept addresses 300/20, the first point in the list. Sorting moves it behind 60/50, and at
    // time 300 it wins over 300/90 because it is the point passed in.
    Scenario s = scenarioWith({{300, 20}, {60, 50}, {300, 90}});
    LumiEvent* kept = nth(s, 0);
    s.normalize(kept);
    QCOMPARE(describe(s), QStringLiteral("60/50 300/20"));
    // The same pointer must now address the second point, so a caller holding it still sees its
    // own point after normalize.
    QCOMPARE(kept, nth(s, 1));
}

void TestScenario::insertFromGraph_data()
{
    QTest::addColumn<double>("t");
    QTest::addColumn<double>("percent");
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<int>("br");
    // t is in minutes and percent is scaled to 255 with rounding. 719.6 rounds to 720, which is
    // 12:00, and 50 % is 127.5, which gives 128. 90.5 gives 91, which is 1:31, and 20 % gives
    // exactly 51.
    QTest::newRow("rounds up to midnight") << 719.6 << 50.0 << 12 << 0 << 128;
    QTest::newRow("rounds down to noon") << 0.4 << 100.0 << 0 << 0 << 255;
    QTest::newRow("half minute rounds away from zero") << 90.5 << 0.0 << 1 << 31 << 0;
    QTest::newRow("last minute of the day") << 1439.0 << 20.0 << 23 << 59 << 51;
}

void TestScenario::insertFromGraph()
{
    QFETCH(double, t);
    QFETCH(double, percent);
    Scenario s(1);
    s.insertLumiEvent(t, percent);
    QCOMPARE(s.events.size(), std::size_t(1));
    QTEST(int(s.events.front().hour), "hour");
    QTEST(int(s.events.front().minute), "minute");
    QTEST(int(s.events.front().br), "br");
}

void TestScenario::insertSameTimeGoesLast()
{
    Scenario s = scenarioWith({{60, 10}, {120, 20}});
    LumiEvent* existing = nth(s, 0);
    // The new point goes after the existing point at 60, so a lookup at 60 with tolerance 0 still
    // finds the earlier one.
    s.insertLumiEvent(eventAt(60, 99));
    QCOMPARE(describe(s), QStringLiteral("60/10 60/99 120/20"));
    QCOMPARE(s.findLumiEvent(60.0, 0.0), existing);
}

void TestScenario::addOrRemove_data()
{
    QTest::addColumn<std::vector<Point>>("points");
    QTest::addColumn<double>("t");
    QTest::addColumn<double>("percent");
    QTest::addColumn<double>("tolerance");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("edit");

    // Levels of 20, 40 and 60 %.
    const std::vector<Point> three{{60, 51}, {120, 102}, {180, 153}};
    // 60.5 lies within tolerance 1 of 60, so that point is removed: one point taken away at index
    // 0, none added.
    QTest::newRow("remove the first") << three << 60.5 << 0.0 << 1.0 << "120/102 180/153" << "from 0: 1 for 0";
    QTest::newRow("remove in the middle") << three << 120.0 << 0.0 << 1.0 << "60/51 180/153" << "from 1: 1 for 0";
    QTest::newRow("remove the last") << three << 179.0 << 0.0 << 1.0 << "60/51 120/102" << "from 2: 1 for 0";
    QTest::newRow("remove the only one")
        << std::vector<Point>{{60, 51}} << 60.0 << 0.0 << 1.0 << "" << "from 0: 1 for 0";
    // Removing 120/102 makes 180/51 repeat the level of 60/51, so normalize drops it too: two
    // points go from index 1.
    QTest::newRow("removal lets the next repeat the level")
        << std::vector<Point>{{60, 51}, {120, 102}, {180, 51}, {240, 0}} << 120.0 << 0.0 << 1.0 << "60/51 240/0"
        << "from 1: 2 for 0";
    QTest::newRow("add before the first") << three << 30.0 << 80.0 << 1.0 << "30/204 60/51 120/102 180/153"
                                          << "from 0: 0 for 1";
    QTest::newRow("add in the middle") << three << 90.0 << 80.0 << 1.0 << "60/51 90/204 120/102 180/153"
                                       << "from 1: 0 for 1";
    QTest::newRow("add after the last") << three << 300.0 << 80.0 << 1.0 << "60/51 120/102 180/153 300/204"
                                        << "from 3: 0 for 1";
    QTest::newRow("add to none") << std::vector<Point>{} << 0.0 << 0.0 << 1.0 << "0/0" << "from 0: 0 for 1";
    // At 90 the level in force is 51 from 60/51. A new 20 % point would repeat it and is dropped,
    // so nothing changes, and the edit says "0 for 0" at index 1.
    QTest::newRow("add at the level in force") << three << 90.0 << 20.0 << 1.0 << "60/51 120/102 180/153"
                                               << "from 1: 0 for 0";
    // The new 90/102 makes 120/102 a repeat, so one new point takes the place of one old point.
    QTest::newRow("add at the next level") << three << 90.0 << 40.0 << 1.0 << "60/51 90/102 180/153"
                                           << "from 1: 1 for 1";
    QTest::newRow("add before the first at its level") << three << 30.0 << 20.0 << 1.0 << "30/51 120/102 180/153"
                                                       << "from 0: 1 for 1";
    // 62 is 2 minutes from 60, beyond tolerance 1, so a point is added, and it goes before the
    // point that is off the raster.
    QTest::newRow("add next to a point off the raster") << std::vector<Point>{{62, 51}} << 60.0 << 40.0 << 1.0
                                                        << "60/102 62/51" << "from 0: 0 for 1";
    // 60.4 is 0.4 from 60, beyond 0.2, so 60/102 is inserted after 60/51, and normalize keeps the
    // later point of the pair.
    QTest::newRow("add at the time of a point beyond the tolerance")
        << std::vector<Point>{{60, 51}} << 60.4 << 40.0 << 0.2 << "60/102" << "any";
    // When the list already breaks the rules (two points at one time, a repeated level, wrong time
    // order), the points still match the reference, but no edit range is reported.
    QTest::newRow("two at one time") << std::vector<Point>{{60, 51}, {60, 102}, {120, 153}} << 300.0 << 80.0 << 1.0
                                     << "60/102 120/153 300/204" << "any";
    QTest::newRow("a repeated level") << std::vector<Point>{{60, 51}, {120, 51}} << 300.0 << 40.0 << 1.0
                                      << "60/51 300/102" << "any";
    // 120.0 finds 120/51, the first point in the list, and removes it. Normalizing then leaves
    // only 60/102.
    QTest::newRow("out of time order") << std::vector<Point>{{120, 51}, {60, 102}} << 120.0 << 0.0 << 1.0
                                       << "60/102" << "any";
}

// The same points as removing or inserting and then normalising, and an edit that leaves the
// points before and after it as they were.
void TestScenario::addOrRemove()
{
    QFETCH(std::vector<Point>, points);
    QFETCH(double, t);
    QFETCH(double, percent);
    QFETCH(double, tolerance);
    Scenario s = scenarioWith(points);
    const Scenario before = s;
    Scenario reference = s;
    if (LumiEvent* found = reference.findLumiEvent(t, tolerance))
        reference.removeLumiEvent(found);
    else
        reference.insertLumiEvent(t, percent);
    reference.normalize(nullptr);

    const std::optional<Scenario::Edit> edit = s.addOrRemoveLumiEvent(t, percent, tolerance);
    QTEST(describe(s), "expected");
    QCOMPARE(describe(s), describe(reference));
    QTEST(describe(edit), "edit");
    if (edit) {
        // after counts the old points behind the edit. For "remove in the middle" it is 3 - 1 - 1
        // = 1.
        const std::size_t after = before.events.size() - edit->first - edit->removed;
        QCOMPARE(s.events.size(), edit->first + edit->added + after);
        // The points before the edit must be unchanged, and the points after it must be the same,
        // only shifted by added minus removed.
        QCOMPARE(describe(s, 0, edit->first), describe(before, 0, edit->first));
        QCOMPARE(describe(s, edit->first + edit->added, after), describe(before, edit->first + edit->removed, after));
    }
}

void TestScenario::findLumiEvent_data()
{
    QTest::addColumn<std::vector<Point>>("points");
    QTest::addColumn<double>("t");
    QTest::addColumn<double>("tolerance");
    QTest::addColumn<int>("expected");
    // Both points lie within 5 of 65. The first one in the list is returned.
    QTest::newRow("first within tolerance") << std::vector<Point>{{60, 1}, {70, 2}} << 65.0 << 5.0 << 0;
    // A distance equal to the tolerance still counts as a match.
    QTest::newRow("distance equal to tolerance") << std::vector<Point>{{70, 2}} << 65.0 << 5.0 << 0;
    // A negative tolerance still matches here: 70 lies 2 from 68 and 60 lies 8, so only the second
    // point is within 3.
    QTest::newRow("negative tolerance") << std::vector<Point>{{60, 1}, {70, 2}} << 68.0 << -3.0 << 1;
    QTest::newRow("outside tolerance") << std::vector<Point>{{60, 1}} << 70.0 << 5.0 << -1;
    QTest::newRow("empty") << std::vector<Point>{} << 0.0 << 100.0 << -1;
}

void TestScenario::findLumiEvent()
{
    QFETCH(std::vector<Point>, points);
    QFETCH(double, t);
    QFETCH(double, tolerance);
    QFETCH(int, expected);
    Scenario s = scenarioWith(points);
    QCOMPARE(s.findLumiEvent(t, tolerance), nth(s, expected));
}

void TestScenario::findLumiRange_data()
{
    QTest::addColumn<std::vector<Point>>("points");
    QTest::addColumn<double>("t");
    QTest::addColumn<int>("expected");
    // findLumiRange gives the last point strictly before t. A point exactly at t does not count.
    QTest::newRow("point strictly before") << std::vector<Point>{{0, 1}, {60, 2}} << 60.0 << 0;
    QTest::newRow("only a point at t") << std::vector<Point>{{60, 2}} << 60.0 << -1;
    QTest::newRow("last of several before") << std::vector<Point>{{0, 1}, {30, 2}, {90, 3}} << 60.0 << 1;
    QTest::newRow("empty") << std::vector<Point>{} << 60.0 << -1;
}

void TestScenario::findLumiRange()
{
    QFETCH(std::vector<Point>, points);
    QFETCH(double, t);
    QFETCH(int, expected);
    Scenario s = scenarioWith(points);
    QCOMPARE(s.findLumiRange(t), nth(s, expected));
}

void TestScenario::findLumiEventAtTime_data()
{
    QTest::addColumn<std::vector<Point>>("points");
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<int>("expected");
    // The match needs the exact hour and minute. Of two points at 1:05, the first one in the list
    // is returned.
    QTest::newRow("first of two at that time") << std::vector<Point>{{0, 1}, {65, 2}, {65, 3}} << 1 << 5 << 1;
    QTest::newRow("a minute off is no match") << std::vector<Point>{{65, 2}} << 1 << 4 << -1;
    QTest::newRow("same minute, other hour") << std::vector<Point>{{5, 2}} << 1 << 5 << -1;
    // 23 * 60 + 55 = 1435 minutes, which is 23:55.
    QTest::newRow("after midnight") << std::vector<Point>{{0, 1}, {23 * 60 + 55, 2}} << 23 << 55 << 1;
    QTest::newRow("empty") << std::vector<Point>{} << 0 << 0 << -1;
}

void TestScenario::findLumiEventAtTime()
{
    QFETCH(std::vector<Point>, points);
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(int, expected);
    Scenario s = scenarioWith(points);
    // This overload takes hour and minute, not a time in minutes with a tolerance.
    QCOMPARE(s.findLumiEvent(static_cast<unsigned char>(hour), static_cast<unsigned char>(minute)), nth(s, expected));
}

void TestScenario::equality_data()
{
    QTest::addColumn<int>("grId");
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("dom");
    QTest::addColumn<bool>("equal");
    // Compared with group 7, every day, no date.
    QTest::newRow("same keys") << 7 << 0x7F << 0 << 0 << true;
    QTest::newRow("other group") << 8 << 0x7F << 0 << 0 << false;
    QTest::newRow("other days") << 7 << 0x1F << 0 << 0 << false;
    QTest::newRow("other month") << 7 << 0x7F << 12 << 0 << false;
    QTest::newRow("other day of month") << 7 << 0x7F << 0 << 24 << false;
}

void TestScenario::equality()
{
    QFETCH(int, grId);
    QFETCH(int, days);
    QFETCH(int, month);
    QFETCH(int, dom);
    // The reference is group 7 with the defaults: every day and no date.
    Scenario reference = scenarioWith({{60, 10}});
    // A fresh uuid and other switch points do not count.
    const Scenario other(grId, static_cast<unsigned char>(days), static_cast<unsigned char>(month),
                         static_cast<unsigned char>(dom));
    QTEST(reference == other, "equal");
    // Both orders are checked, so the comparison must give the same answer either way.
    QTEST(other == reference, "equal");
}

void TestScenario::removeLumiEvent()
{
    Scenario s = scenarioWith({{0, 1}, {60, 2}});
    // An equal point that is not in the list is not removed: removal goes by address, and nullptr
    // is likewise ignored.
    LumiEvent stranger = eventAt(0, 1);
    s.removeLumiEvent(&stranger);
    s.removeLumiEvent(nullptr);
    QCOMPARE(describe(s), QStringLiteral("0/1 60/2"));
    s.removeLumiEvent(nth(s, 1));
    QCOMPARE(describe(s), QStringLiteral("0/1"));
}

void TestScenario::copyKeepsUuidAndPoints()
{
    const Scenario original = scenarioWith({{0, 1}, {60, 2}});
    // A copy keeps the original's uuid, unlike a newly made scenario, which gets a fresh one.
    const Scenario copy(original);
    QCOMPARE(copy.uuid, original.uuid);
    QCOMPARE(describe(copy), describe(original));
}

// No widgets are involved, so a core application is enough.
QTEST_GUILESS_MAIN(TestScenario)
#include "tst_scenario.moc"
