/*
 * Checks ScenarioFile against JSON text. Writing is expected to produce an indented object whose
 * "scenarios" array holds one entry per scenario, with either "days" or "month"/"dom", plus an
 * "events" array of hour/minute/brightness objects. Reading is expected to turn such text into
 * scenarios of a given group, cutting values to their low byte and sorting points by time. Results
 * are compared through describe strings, so order and truncation show up in the comparison. Text
 * that does not parse must be refused with a std::runtime_error that carries the parser's message,
 * and withExtension must add ".vsc" unless the name already ends in it.
 */
#include "scenariofile.h"
#include "scenariotesting.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <stdexcept>

namespace {

// "mask:month/day[hour:minute/br ...]" per scenario.
QStringList describe(const std::vector<Scenario>& scenarios)
{
    // Each scenario becomes one string with its mask as two hex digits, then month/day, then its
    // points. For example, mask 0x1F with no date and one point 6:30 at 255 gives
    // "1f:0/0[6:30/255]".
    QStringList parts;
    for (const Scenario& s : scenarios) {
        QStringList points;
        for (const LumiEvent& e : s.events)
            points << QStringLiteral("%1:%2/%3").arg(e.hour).arg(e.minute).arg(e.br);
        // Group and uuid are left out, so two lists compare equal when only those differ.
        parts << QStringLiteral("%1:%2/%3[%4]").arg(s.days, 2, 16, QLatin1Char('0')).arg(s.month).arg(s.dom).arg(points.join(' '));
    }
    return parts;
}

// Only the "scenarios" member is set, so each test row controls exactly what read sees.
QByteArray fileWith(const QJsonArray& scenarios)
{
    return QJsonDocument(QJsonObject{{"scenarios", scenarios}}).toJson();
}

// Takes any JSON value rather than ints, so rows can feed strings, nulls and numbers outside a
// byte.
QJsonObject point(const QJsonValue& hour, const QJsonValue& minute, const QJsonValue& brightness)
{
    return {{"hour", hour}, {"minute", minute}, {"brightness", brightness}};
}

} // namespace

class TestScenarioFile : public QObject
{
    Q_OBJECT
private slots:
    void writesMembersByKind();
    void roundTripIntoAnotherGroup();
    void read_data();
    void read();
    void readsManyPointsInOrder();
    void refused_data();
    void refused();
    void withExtension_data();
    void withExtension();
};

void TestScenarioFile::writesMembersByKind()
{
    SceneryList list;
    // Arguments are group, day mask, month and day of month, as scenarioOf in the list tests also
    // uses them; 0x1F is 31 in the expected JSON.
    Scenario workDays(7, 0x1F, 0, 0);
    workDays.insertLumiEvent(eventAt(6, 30, 255));
    list.insert(workDays);
    list.insert(Scenario(7, 0, 12, 24));

    // The text is parsed back so the comparison does not depend on key order or whitespace.
    const QJsonDocument written = QJsonDocument::fromJson(ScenarioFile::write(list));
    const QJsonArray expected{
        QJsonObject{{"days", 31}, {"events", QJsonArray{point(6, 30, 255)}}},
        QJsonObject{{"month", 12}, {"dom", 24}, {"events", QJsonArray{}}},
    };
    QCOMPARE(written.object(), (QJsonObject{{"scenarios", expected}}));
    // Four-space indentation is expected, not compact JSON.
    QVERIFY(ScenarioFile::write(list).contains("\n    "));
    // An empty list still writes an empty "scenarios" array.
    QCOMPARE(QJsonDocument::fromJson(ScenarioFile::write(SceneryList())).object(),
             (QJsonObject{{"scenarios", QJsonArray{}}}));
}

void TestScenarioFile::roundTripIntoAnotherGroup()
{
    SceneryList list;
    Scenario weekend(7, 0x60, 0, 0);
    weekend.insertLumiEvent(eventAt(0, 0, 1));
    weekend.insertLumiEvent(eventAt(23, 55, 254));
    // Beyond the clock, as a download may bring them.
    weekend.insertLumiEvent(eventAt(3, 75, 9));
    // A point at 255:255 must survive the round trip unchanged.
    weekend.insertLumiEvent(eventAt(255, 255, 8));
    list.insert(weekend);
    Scenario date(7, 0, 1, 31);
    date.insertLumiEvent(eventAt(12, 5, 0));
    list.insert(date);

    // Group 9 is passed to read, and the loop below expects it on every scenario read.
    const std::vector<Scenario> read = ScenarioFile::read(ScenarioFile::write(list), 9);
    QCOMPARE(describe(read), describe(std::vector<Scenario>(list.begin(), list.end())));
    for (const Scenario& s : read) {
        QCOMPARE(s.grId, 9);
        // Read must give each scenario a new, non-null uuid rather than reuse those of the written
        // list.
        QVERIFY(s.uuid != weekend.uuid && s.uuid != date.uuid && !s.uuid.isNull());
    }
}

void TestScenarioFile::read_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("expected");

    // A scenario with neither days nor a date reads as mask 00 and date 0/0.
    QTest::newRow("no days and no date") << fileWith({QJsonObject{{"events", QJsonArray{}}}}) << QStringList{"00:0/0[]"};
    // 300 is 0x12C; only its low byte 0x2C is kept.
    QTest::newRow("days kept in their low byte") << fileWith({QJsonObject{{"days", 300}}}) << QStringList{"2c:0/0[]"};
    QTest::newRow("points put in time order")
        << fileWith({QJsonObject{{"days", 127}, {"events", QJsonArray{point(13, 0, 0), point(2, 0, 200)}}}})
        << QStringList{"7f:0/0[2:0/200 13:0/0]"};
    QTest::newRow("switch points beyond the clock kept")
        << fileWith({QJsonObject{{"events", QJsonArray{point(24, 75, 255), point(3, 60, 1)}}}})
        << QStringList{"00:0/0[3:60/1 24:75/255]"};
    QTest::newRow("switch points kept in their low byte")
        << fileWith({QJsonObject{{"events", QJsonArray{point(300, -1, 256), point(-1, 256, -1)}}}})
        << QStringList{"00:0/0[44:255/0 255:0/255]"};
    QTest::newRow("non-numeric and missing values count as 0")
        << fileWith({QJsonObject{{"days", "x"}, {"events", QJsonArray{point("7", QJsonValue(), 3)}}}})
        << QStringList{"00:0/0[0:0/3]"};
    QTest::newRow("other members ignored") << fileWith({QJsonObject{{"days", 1}, {"grId", 5}, {"uuid", "x"}}})
                                           << QStringList{"01:0/0[]"};
    // A missing or non-array "scenarios" member gives an empty result, not an error.
    QTest::newRow("no scenarios") << QByteArray("{}") << QStringList{};
    QTest::newRow("scenarios not an array") << QByteArray(R"({"scenarios": 3})") << QStringList{};
}

void TestScenarioFile::read()
{
    QFETCH(QByteArray, text);
    QTEST(describe(ScenarioFile::read(text, 9)), "expected");
}

// A sort per point took minutes here; there is no cap on the points of a scenario.
void TestScenarioFile::readsManyPointsInOrder()
{
    // 200000 points in one scenario; the helpers from scenariotesting produce them and the time
    // order they must come back in.
    constexpr int count = 200000;
    QJsonArray events;
    for (int k = 0; k < count; ++k) {
        const LumiEvent e = backwardsPoint(k);
        events.append(point(e.hour, e.minute, e.br));
    }
    const std::vector<Scenario> read = ScenarioFile::read(fileWith({QJsonObject{{"days", 127}, {"events", events}}}), 9);
    QCOMPARE(read.size(), std::size_t(1));
    QVERIFY(holdsInOrder(read.front().events, backwardsPointsInTimeOrder(count)));
}

void TestScenarioFile::refused_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message");

    // Empty text is refused with the JSON parser's message, compared word for word below.
    QTest::newRow("empty text") << QByteArray() << "illegal value";
    QTest::newRow("no JSON") << QByteArray("{\"scenarios\": [") << "unterminated array";
}

void TestScenarioFile::refused()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    try {
        ScenarioFile::read(text, 9);
        // Reached only if read returned instead of throwing.
        QFAIL("not refused");
    } catch (const std::runtime_error& e) {
        QCOMPARE(QString::fromUtf8(e.what()), message);
    }
}

void TestScenarioFile::withExtension_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no extension") << "plan" << "plan.vsc";
    QTest::newRow("already .vsc") << "plan.vsc" << "plan.vsc";
    // The extension check is case-sensitive.
    QTest::newRow("upper case is another extension") << "plan.VSC" << "plan.VSC.vsc";
    QTest::newRow("other extension") << "plan.txt" << "plan.txt.vsc";
    // A trailing dot counts as some other extension, so ".vsc" is still appended.
    QTest::newRow("trailing dot") << "plan." << "plan..vsc";
    // Only the last path component counts, so dots in folder names do not count as an extension.
    QTest::newRow("dot only in a folder name") << "C:/my.dir/plan" << "C:/my.dir/plan.vsc";
    QTest::newRow("folder named like the extension") << "/tmp/x.vsc/plan" << "/tmp/x.vsc/plan.vsc";
}

void TestScenarioFile::withExtension()
{
    QFETCH(QString, path);
    QTEST(ScenarioFile::withExtension(path), "expected");
}

QTEST_GUILESS_MAIN(TestScenarioFile)
#include "tst_scenariofile.moc"
