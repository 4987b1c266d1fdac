/*
 * Checks the conversion between per-group scenario lists and the JSON records a unit exchanges.
 * forUpload turns the lists into one record per point, and addDownloaded merges records back into
 * lists and returns the group numbers it could not place. The lists count hours from noon while
 * the records use the clock, so each point moves by 12 hours, and a point that passes midnight
 * also moves to the next day's bit of the mask. A record names its group by a number one above the
 * list index, and describe flattens lists into strings that can be compared.
 */
#include "sceneryrecords.h"
#include "scenariotesting.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

// Group ids of the unit are this value with the list index in the low byte, so index 3 gives
// 0x050303; describe prints "ok" only where a scenario's grId matches that.
constexpr int firstGroupId = 5 << 16 | 3 << 8;

using Lists = SceneryList[groupsPerUnit];

// Comparing compact JSON text shows the whole differing record when a QCOMPARE fails.
QByteArray compact(const QJsonArray& array)
{
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// Every scenario of the lists as "index:grId-low-byte:mask:month/day[hour:minute/br ...]".
QStringList describe(const Lists& lists)
{
    // The mask is printed as two hex digits, so 0x40 gives "40" and 0x7F gives "7f"; an unexpected
    // grId is printed as its decimal number instead of "ok".
    QStringList parts;
    for (int i = 0; i < groupsPerUnit; ++i) {
        for (const Scenario& s : lists[i]) {
            QStringList points;
            for (const LumiEvent& e : s.events)
                points << QStringLiteral("%1:%2/%3").arg(e.hour).arg(e.minute).arg(e.br);
            parts << QStringLiteral("%1:%2:%3:%4/%5[%6]")
                         .arg(i)
                         .arg(s.grId == (firstGroupId | i) ? QStringLiteral("ok") : QString::number(s.grId))
                         .arg(s.days, 2, 16, QLatin1Char('0'))
                         .arg(s.month)
                         .arg(s.dom)
                         .arg(points.join(QLatin1Char(' ')));
        }
    }
    return parts;
}

} // namespace

class TestSceneryRecords : public QObject
{
    Q_OBJECT
private slots:
    void upload_data();
    void upload();
    void uploadBeyondTheClock_data();
    void uploadBeyondTheClock();
    void download_data();
    void download();
    void uploadThenDownloadGivesTheScenariosBack();
    void downloadOfManyPointsKeepsTheirOrder();
};

void TestSceneryRecords::upload_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("dom");
    QTest::addColumn<QJsonArray>("expected");

    // Sunday's scenario (0x40) has points at 0:00 and 13:30; they go out as 12:00 Sunday and 1:30
    // Monday (0x01) because 13:30 lands past midnight; group number 1 is index 0.
    QTest::newRow("Sunday, 12:00 and 01:00 of Monday")
        << 0 << 0x40 << 0 << 0
        << QJsonArray{wireRecord(12, 0, 0x40, 0, 0, 1, 200), wireRecord(1, 30, 0x01, 0, 0, 1, 0)};
    // With all seven day bits set, the next-day form of the mask is the same 0x7F.
    QTest::newRow("every day on both sides of midnight")
        << 3 << 0x7F << 0 << 0
        << QJsonArray{wireRecord(12, 0, 0x7F, 0, 0, 4, 200), wireRecord(1, 30, 0x7F, 0, 0, 4, 0)};
    // A date scenario has no day bits, so both points keep month 12 and day 24 and only the hour
    // moves.
    QTest::newRow("date scenario")
        << 15 << 0 << 12 << 24
        << QJsonArray{wireRecord(12, 0, 0, 24, 12, 16, 200), wireRecord(1, 30, 0, 24, 12, 16, 0)};
    // Mask 0xC0 sets bit 7 beside Sunday; only 0x40 and its next-day form 0x01 reach the records.
    QTest::newRow("bit 7 never sent")
        << 1 << 0xC0 << 0 << 0
        << QJsonArray{wireRecord(12, 0, 0x40, 0, 0, 2, 200), wireRecord(1, 30, 0x01, 0, 0, 2, 0)};
}

void TestSceneryRecords::upload()
{
    QFETCH(int, index);
    QFETCH(int, days);
    QFETCH(int, month);
    QFETCH(int, dom);
    Lists lists;
    Scenario s(firstGroupId | index, std::uint8_t(days), std::uint8_t(month), std::uint8_t(dom));
    // Points are inserted at 0:00 and 13:30 in every row, so the two expected records per row
    // differ only in mask, date and group number.
    s.insertLumiEvent(eventAt(0, 0, 200));
    s.insertLumiEvent(eventAt(13, 30, 0));
    lists[index].insert(s);
    QFETCH(QJsonArray, expected);
    QCOMPARE(compact(SceneryRecords::forUpload(lists)), compact(expected));
}

void TestSceneryRecords::uploadBeyondTheClock_data()
{
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<QJsonObject>("expected");

    // Monday's scenario; the hours count from noon.
    QTest::newRow("minute above 59") << 3 << 75 << wireRecord(15, 75, 0x01, 0, 0, 1, 9);
    // Hour 30 is at least 12, so it goes out as 30 - 12 = 18 and Monday's 0x01 moves to Tuesday's
    // 0x02; hour 3 in the row above becomes 3 + 12 = 15 and keeps Monday. Minutes pass through
    // unchanged.
    QTest::newRow("hour above 23") << 30 << 0 << wireRecord(18, 0, 0x02, 0, 0, 1, 9);
    // 255 - 12 = 243; the value keeps its byte range and is not wrapped to a clock hour.
    QTest::newRow("largest bytes") << 255 << 255 << wireRecord(243, 255, 0x02, 0, 0, 1, 9);
}

// A file or a unit may bring them; they go out as they came.
void TestSceneryRecords::uploadBeyondTheClock()
{
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(QJsonObject, expected);
    Lists lists;
    Scenario s(firstGroupId, 0x01, 0, 0);
    s.insertLumiEvent(eventAt(hour, minute, 9));
    lists[0].insert(s);
    QCOMPARE(compact(SceneryRecords::forUpload(lists)), compact(QJsonArray{expected}));
}

void TestSceneryRecords::download_data()
{
    QTest::addColumn<QJsonArray>("records");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QVector<int>>("invalid");

    // Wire 0:30 is before noon, so it becomes 0 + 12 = 12:30 of the previous day: Monday's 0x01
    // turns into Sunday's 0x40, and group number 2 lands at index 1.
    QTest::newRow("00:30 Monday is Sunday's period")
        << QJsonArray{wireRecord(0, 30, 1, 0, 0, 2, 255)} << QStringList{"1:ok:40:0/0[12:30/255]"} << QVector<int>{};
    // Wire hours from 12 up lose 12 and keep their day, so 13:00 becomes 1:00 on the unchanged
    // mask 0x1F.
    QTest::newRow("13:00 keeps the mask")
        << QJsonArray{wireRecord(13, 0, 0x1F, 0, 0, 1, 10)} << QStringList{"0:ok:1f:0/0[1:0/10]"} << QVector<int>{};
    // Wire 1:00, 18:00 and 23:00 become 13:00, 6:00 and 11:00 of one every-day scenario, and they
    // are stored in the order 6, 11, 13.
    QTest::newRow("points of one scenario gathered in time order")
        << QJsonArray{wireRecord(1, 0, 0x7F, 0, 0, 1, 0), wireRecord(18, 0, 0x7F, 0, 0, 1, 200),
                      wireRecord(23, 0, 0x7F, 0, 0, 1, 100)}
        << QStringList{"0:ok:7f:0/0[6:0/200 11:0/100 13:0/0]"} << QVector<int>{};
    // Wire 20:00 and 2:00 become 8:00 and 14:00; the date stays 12/24 even where 2:00 moves back
    // across midnight.
    QTest::newRow("date records keep their date")
        << QJsonArray{wireRecord(20, 0, 0, 24, 12, 1, 50), wireRecord(2, 0, 0, 24, 12, 1, 0)}
        << QStringList{"0:ok:00:12/24[8:0/50 14:0/0]"} << QVector<int>{};
    // Group numbers 17 and 0 come back in record order and their records are dropped; the two
    // records of group 3 join one scenario at index 2.
    QTest::newRow("invalid group numbers skipped, the rest kept")
        << QJsonArray{wireRecord(20, 0, 0x7F, 0, 0, 3, 50), wireRecord(20, 0, 0x7F, 0, 0, 17, 1),
                      wireRecord(20, 0, 0x7F, 0, 0, 0, 1), wireRecord(21, 0, 0x7F, 0, 0, 3, 60)}
        << QStringList{"2:ok:7f:0/0[8:0/50 9:0/60]"} << QVector<int>{17, 0};
    // The empty object is dropped without an entry in the invalid list, unlike the explicit group
    // number 0 in the row above.
    QTest::newRow("non-objects and empty objects skipped")
        << QJsonArray{1, QJsonObject(), "x", wireRecord(12, 5, 0x01, 0, 0, 16, 9)}
        << QStringList{"15:ok:01:0/0[0:5/9]"} << QVector<int>{};
    // Download does no range check either: 30 and 255 lose 12 to give 18 and 243, and minute 75
    // stays.
    QTest::newRow("values beyond the clock kept")
        << QJsonArray{wireRecord(30, 75, 0x01, 0, 0, 1, 9), wireRecord(255, 255, 0x01, 0, 0, 1, 8)}
        << QStringList{"0:ok:01:0/0[18:75/9 243:255/8]"} << QVector<int>{};
    // Only grNo is given, so hour 0 becomes 12:00 and the mask, date, minute and brightness read
    // as 0.
    QTest::newRow("missing members count as 0") << QJsonArray{QJsonObject{{"grNo", 1}}}
                                                << QStringList{"0:ok:00:0/0[12:0/0]"} << QVector<int>{};
    QTest::newRow("empty") << QJsonArray{} << QStringList{} << QVector<int>{};
}

void TestSceneryRecords::download()
{
    QFETCH(QJsonArray, records);
    Lists lists;
    // addDownloaded fills the lists it is given and returns the group numbers it could not place;
    // QTEST checks both against the row.
    QTEST(SceneryRecords::addDownloaded(records, firstGroupId, lists), "invalid");
    QTEST(describe(lists), "expected");
}

void TestSceneryRecords::uploadThenDownloadGivesTheScenariosBack()
{
    Lists sent;
    Scenario weekend(firstGroupId | 4, 0x60, 0, 0);
    weekend.insertLumiEvent(eventAt(6, 0, 255));
    weekend.insertLumiEvent(eventAt(14, 30, 40));
    weekend.insertLumiEvent(eventAt(23, 55, 0));
    sent[4].insert(weekend);
    Scenario date(firstGroupId | 4, 0, 12, 24);
    date.insertLumiEvent(eventAt(12, 0, 128));
    sent[4].insert(date);
    Scenario monday(firstGroupId | 9, 0x01, 0, 0);
    monday.insertLumiEvent(eventAt(0, 0, 1));
    sent[9].insert(monday);

    Lists received;
    // An empty invalid list shows that every uploaded record carries a group number that maps
    // back. Index 4 holds two scenarios, one by weekdays and one by date.
    QVERIFY(SceneryRecords::addDownloaded(SceneryRecords::forUpload(sent), firstGroupId, received).isEmpty());
    // describe covers group ids, masks, dates and every point, including 23:55, which crosses
    // midnight on upload (11:55 of the next day) and crosses back on download.
    QCOMPARE(describe(received), describe(sent));
}

// A sort per point took minutes here; there is no cap on the points of a scenario.
void TestSceneryRecords::downloadOfManyPointsKeepsTheirOrder()
{
    constexpr int count = 200000;
    QJsonArray records;
    for (int k = 0; k < count; ++k) {
        // The wire hour is (hour + 12) % 24, which undoes the download shift for hours 0 to 23;
        // mask 0x7F is the same on every day, so each record maps back to its own point.
        const LumiEvent e = backwardsPoint(k);
        records.append(wireRecord((e.hour + 12) % 24, e.minute, 0x7F, 0, 0, 2, e.br));
    }
    Lists lists;
    QVERIFY(SceneryRecords::addDownloaded(records, firstGroupId, lists).isEmpty());
    // All 200000 records of group number 2 merge into one scenario at index 1, and its events must
    // come out in time order.
    QCOMPARE(lists[1].size(), std::size_t(1));
    QVERIFY(holdsInOrder(lists[1].front().events, backwardsPointsInTimeOrder(count)));
}

QTEST_GUILESS_MAIN(TestSceneryRecords)
#include "tst_sceneryrecords.moc"
