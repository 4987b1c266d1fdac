// The site file's text is written directly; it must stay byte for byte what Qt's JSON writer
// makes of the same records, or files would change on a save that changed nothing.
#include "globals.h"
#include "recordstext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// QJsonObject keeps its keys in sorted order, so "x" is always written before "y".
QJsonObject pointObject(const Settings::Coord2& point)
{
    return {{"x", point.x}, {"y", point.y}};
}

// What the JSON writer makes of the records.
QByteArray writtenByQt(const std::map<std::uint16_t, NCB_Info>& records)
{
    QJsonArray list;
    for (const auto& entry : records) {
        const NCB_Info& info = entry.second;
        QJsonArray areas;
        // All 16 slots are walked by index. Null slots and slots without knees are left out, and
        // the written group is index + 1, so slot 15 becomes group 16.
        for (int index = 0; index < 16; ++index) {
            const auto& area = info.areas[index];
            if (!area || area->knees.empty())
                continue;
            QJsonArray polygon;
            for (const Settings::Coord2& knee : area->knees)
                polygon.append(pointObject(knee));
            areas.append(QJsonObject{{"group", index + 1}, {"labelOffset", pointObject(area->labelOffset)}, {"polygon", polygon}});
        }
        list.append(QJsonObject{{"ip", QJsonArray{info.ip[0], info.ip[1]}}, {"since", QString::fromStdString(info.since)},
                                {"areas", areas}});
    }
    // Indented output of the whole document is the exact byte sequence RecordsText::of must
    // produce.
    return QJsonDocument(QJsonObject{{"ncbs", list}}).toJson(QJsonDocument::Indented);
}

// Each value v becomes the knee (v, -v). The label offset takes the first value with y = 7, so
// {1.5, 2} gives knees (1.5, -1.5), (2, -2) and offset (1.5, 7), and an empty list gives (0, 7).
std::shared_ptr<Settings::Area> areaThrough(std::initializer_list<double> values)
{
    auto area = std::make_shared<Settings::Area>();
    for (const double value : values)
        area->knees.push_back(Settings::Coord2{value, -value});
    area->labelOffset = Settings::Coord2{values.size() ? *values.begin() : 0, 7};
    return area;
}

// Value-initialising leaves every other field zero or empty, including all 16 area slots.
NCB_Info record(std::uint8_t ip0, std::uint8_t ip1, const std::string& since = std::string())
{
    NCB_Info info{};
    info.ip[0] = ip0;
    info.ip[1] = ip1;
    info.since = since;
    return info;
}

} // namespace

class TestRecordsText : public QObject
{
    Q_OBJECT

private slots:
    void sameAsJsonWriter_data();
    void sameAsJsonWriter();
    void numbersAsJsonWriter();
};

using Records = std::map<std::uint16_t, NCB_Info>;
// Lets the record map travel through a QTest data column.
Q_DECLARE_METATYPE(Records)

void TestRecordsText::sameAsJsonWriter_data()
{
    QTest::addColumn<Records>("records");

    // Even with no records, the text must match what the writer makes of an empty list.
    QTest::newRow("no records") << Records{};
    QTest::newRow("record without areas") << Records{{0x0102, record(1, 2)}};
    Records texts;
    texts[0x0101] = record(1, 1, "202301150830");
    // This covers the characters JSON must escape (quote, backslash, tab, newline, a control byte)
    // next to non-ASCII UTF-8 text.
    texts[0x0102] = record(1, 2, "quote \" backslash \\ tab \t newline \n bell \x07 umlaut \xc3\xa4");
    QTest::newRow("since texts") << texts;
    NCB_Info areas = record(255, 255);
    // -0.0 checks that the sign of zero is written the same way. areaThrough also turns 0 into a
    // knee y of -0.
    areas.areas[0] = areaThrough({0, -0.0, 1.5, -3.25, 100});
    // Slot 7 holds an area with no knees, which must be skipped just like a null slot.
    areas.areas[7] = std::make_shared<Settings::Area>();
    areas.areas[15] = areaThrough({0.1, 1e-7, 123456789.123456789, 1e300, -1e-300});
    QTest::newRow("areas, one empty") << Records{{0xffff, areas}};
    NCB_Info large = record(9, 1);
    // These sit around 2^53, where doubles stop holding every integer, and either side of 2^64,
    // plus the largest finite double and the smallest positive one.
    large.areas[3] = areaThrough({9007199254740992.0, 9007199254740994.0, 1152921504606846976.0, 1.8e19, 1.9e19,
                                  std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min()});
    QTest::newRow("large and tiny numbers") << Records{{0x0901, large}};
}

void TestRecordsText::sameAsJsonWriter()
{
    QFETCH(Records, records);
    QCOMPARE(RecordsText::of(records), writtenByQt(records));
}

void TestRecordsText::numbersAsJsonWriter()
{
    // The fixed seed makes the 20000 values the same on every run, so a failure can be reproduced.
    QRandomGenerator random(17);
    for (int i = 0; i < 20000; ++i) {
        // The kind cycles through 0 for a raw value, 1 for a whole number, 2 for a negative value
        // and 3 for two decimals.
        const int kind = i % 4;
        // bounded() excludes its upper end, so the magnitudes run from 10^-20 up to just below
        // 10^25.
        double value = random.generateDouble() * std::pow(10.0, random.bounded(-20, 25));
        if (kind == 1)
            value = std::round(value);
        if (kind == 2)
            value = -value;
        if (kind == 3)
            value = std::round(value * 100) / 100;
        // The compact text of a one-element array is "[value]", and mid() strips the brackets, so
        // "[1.5]" becomes "1.5".
        const QByteArray qt = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        QCOMPARE(RecordsText::jsonNumber(value), qt.mid(1, qt.size() - 2));
    }
}

QTEST_MAIN(TestRecordsText)
#include "tst_recordstext.moc"
