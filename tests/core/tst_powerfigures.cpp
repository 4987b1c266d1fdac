/*
 * Checks figures computed from consumption records, for one group and summed over a unit, the
 * reading of a typed wattage, and the decoding of a downloaded reply into records. Figures are
 * compared as their nine values in text, so rows list them in order, with savings that can be
 * negative. Energies are watt × counter / 120000 truncated, and dimmed power and brightness
 * percent scale by brightness out of 255. The download rows use a unit whose first two address
 * bytes are 5 and 3. They check the status, count and offending text, and the record keys for a
 * complete reply only.
 */
#include "ncb.h"
#include "powerdownload.h"
#include "powerfigures.h"
#include "powerrecords.h"
#include "wattage.h"

#include <QJsonArray>
#include <QtTest>

namespace {

// The page's nine fields in order A..I; the whole-unit view has no brightness.
QStringList fieldsOf(const PowerFigures::Figures& f)
{
    return {QString::number(f.watt),        QString::number(f.dimmedWatt),  QString::number(f.brightnessPercent),
            QString::number(f.totalFull),   QString::number(f.totalDimmed), QString::number(f.totalSaving),
            QString::number(f.periodFull),  QString::number(f.periodDimmed), QString::number(f.periodSaving)};
}

// The same text as in the consumption tests: watt 100, brightness 255 and counters 120, 80, 10 and
// 5.
const QString sample = QStringLiteral("000000000078;000000000050;00000000000a;000000000005;0064;ff");
// The largest value a twelve-digit hex counter holds.
constexpr quint64 largestCounter = (quint64(1) << 48) - 1;

}

// Needed so a record and a set can be data columns and QFETCH targets.
Q_DECLARE_METATYPE(PowerConsumptionInfo)
Q_DECLARE_METATYPE(PowerConsumptionInfoSet)

class TestPowerFigures : public QObject
{
    Q_OBJECT
private slots:
    void groupView_data();
    void groupView();
    void unitView_data();
    void unitView();
    void wattage_data();
    void wattage();
    void download_data();
    void download();
};

void TestPowerFigures::groupView_data()
{
    QTest::addColumn<PowerConsumptionInfo>("record");
    QTest::addColumn<QStringList>("fields");

    PowerConsumptionInfo decoded;
    QVERIFY(decoded.decode(sample.toStdString()));
    // decode leaves grId as it was, so the group is set after it.
    decoded.grId = 1;
    // 100 W: 120 counts are 0.1 kWh, so every energy truncates to 0.
    QTest::newRow("sample record") << decoded << QStringList{"100", "100", "100", "0", "0", "0", "0", "0", "0"};
    // 240000 counts at 100 W are 200 kWh and 120000 dimmed counts 100; at brightness 255 the
    // dimmed power and percent are full.
    QTest::newRow("full brightness") << powerRecord(1, 100, 255, 240000, 120000)
                                     << QStringList{"100", "100", "100", "200", "100", "100", "0", "0", "0"};
    // Brightness 128 of 255 gives 100 × 128 / 255 = 50 W and 50 percent, both truncated.
    QTest::newRow("half brightness, period")
        << powerRecord(1, 100, 128, 2400000, 1200000, 240000, 120000)
        << QStringList{"100", "50", "50", "2000", "1000", "1000", "200", "100", "100"};
    // Savings subtract the energies already truncated: 2 − 0 = 2, where the raw difference of
    // 120001 counts would give 1.
    QTest::newRow("saving of truncated values")
        << powerRecord(1, 1, 1, 240000, 119999) << QStringList{"1", "0", "0", "2", "0", "2", "0", "0", "0"};
    // A dimmed counter ahead of the full one gives a negative saving: 100 − 300 = −200.
    QTest::newRow("dimmed ahead of undimmed")
        << powerRecord(1, 100, 0, 120000, 360000, 0, 240000)
        << QStringList{"100", "0", "0", "100", "300", "-200", "0", "200", "-200"};
    // 65535 × (2^48 − 1) still fits in 64 bits, so one group's product is exact.
    QTest::newRow("largest fields")
        << powerRecord(1, 65535, 255, largestCounter, 0)
        << QStringList{"65535", "65535", "100", QString::number(65535 * largestCounter / 120000), "0",
                       QString::number(65535 * largestCounter / 120000), "0", "0", "0"};
}

void TestPowerFigures::groupView()
{
    QFETCH(PowerConsumptionInfo, record);
    QTEST(fieldsOf(PowerFigures::ofRecord(record)), "fields");
}

void TestPowerFigures::unitView_data()
{
    QTest::addColumn<PowerConsumptionInfoSet>("records");
    QTest::addColumn<QStringList>("fields");

    QTest::newRow("empty") << PowerConsumptionInfoSet{} << QStringList{"0", "0", "0", "0", "0", "0", "0", "0", "0"};
    // A group without lamp power adds nothing, however far its counter ran.
    QTest::newRow("group without watts")
        << PowerConsumptionInfoSet{{1, powerRecord(1, 100, 0, 120000, 0)}, {2, powerRecord(2, 0, 0, 999999999, 0)}}
        << QStringList{"100", "0", "0", "100", "0", "100", "0", "0", "0"};
    // Remainders of several groups add up to whole kWh.
    QTest::newRow("remainders add up")
        << PowerConsumptionInfoSet{{1, powerRecord(1, 1, 255, 60000, 60000)}, {2, powerRecord(2, 1, 255, 60000, 60000)}}
        << QStringList{"2", "2", "0", "1", "1", "0", "0", "0", "0"};
    // Each group alone gives 1 × 128 / 255 = 0 dimmed watts, yet the unit shows 1, as 2 × 128 /
    // 255 does.
    QTest::newRow("dimmed power of the sum")
        << PowerConsumptionInfoSet{{1, powerRecord(1, 1, 128, 0, 0)}, {2, powerRecord(2, 1, 128, 0, 0)}}
        << QStringList{"2", "1", "0", "0", "0", "0", "0", "0", "0"};
    // The entry under key -1 adds neither its 500 W nor its counter.
    QTest::newRow("record without group skipped")
        << PowerConsumptionInfoSet{{-1, powerRecord(-1, 500, 255, 120000, 0)}, {1, powerRecord(1, 100, 0, 120000, 0)}}
        << QStringList{"100", "0", "0", "100", "0", "100", "0", "0", "0"};
    PowerConsumptionInfoSet largest;
    for (int i = 0; i < 16; ++i)
        largest[i] = powerRecord(i, 65535, 255, largestCounter, largestCounter, largestCounter, 0);
    // Sixteen products of 2^64 - ... would wrap in 64 bits.
    const QString perGroup = QString::number(16 * (65535 * largestCounter / 120000)
                                             + 16 * (65535 * largestCounter % 120000) / 120000);
    // perGroup is exactly 16 × P / 120000, with P = 65535 × (2^48 − 1), split into quotient and
    // remainder so the expected value stays within 64 bits. The totals save 0 since both counters
    // are full, while the period saves all of it.
    QTest::newRow("sum beyond 64 bits")
        << largest << QStringList{"1048560", "1048560", "0", perGroup, perGroup, "0", perGroup, "0", perGroup};
}

void TestPowerFigures::unitView()
{
    QFETCH(PowerConsumptionInfoSet, records);
    QTEST(fieldsOf(PowerFigures::ofUnit(records)), "fields");
}

void TestPowerFigures::wattage_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("watt");
    QTest::addColumn<QString>("shown");

    // Entries from 0 to 65535 are valid and give their number.
    QTest::newRow("150") << "150" << true << 150 << "150";
    QTest::newRow("0") << "0" << true << 0 << "0";
    QTest::newRow("65535") << "65535" << true << 65535 << "65535";
    // Out-of-range entries are invalid, read as 0 and keep the typed text in shown.
    QTest::newRow("70000") << "70000" << false << 0 << "70000";
    QTest::newRow("65536") << "65536" << false << 0 << "65536";
    QTest::newRow("-1") << "-1" << false << 0 << "-1";
    // Text that is no whole number counts as a valid 0.
    QTest::newRow("abc reads as 0") << "abc" << true << 0 << "";
    QTest::newRow("empty reads as 0") << "" << true << 0 << "";
    QTest::newRow("fraction reads as 0") << "1.5" << true << 0 << "";
    QTest::newRow("beyond 64 bits") << "99999999999999999999" << false << 0 << "99999999999999999999";
}

void TestPowerFigures::wattage()
{
    QFETCH(QString, text);
    const Wattage::Entry entry = Wattage::read(text);
    QTEST(entry.valid, "valid");
    QTEST(entry.watt, "watt");
    // shown is checked only for invalid entries.
    if (!entry.valid)
        QTEST(entry.shown, "shown");
}

void TestPowerFigures::download_data()
{
    QTest::addColumn<QJsonValue>("result");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("badText");

    QJsonArray sixteen;
    for (int i = 0; i < 16; ++i)
        sixteen.append(sample);
    const auto complete = int(PowerDownload::Status::Complete);
    const auto wrongCount = int(PowerDownload::Status::WrongCount);
    const auto badRecord = int(PowerDownload::Status::BadRecord);
    // Sixteen strings, each the sample, make a complete reply.
    QTest::newRow("sixteen") << QJsonValue(sixteen) << complete << 16 << "";
    QJsonArray fifteen = sixteen;
    fifteen.removeLast();
    QTest::newRow("fifteen") << QJsonValue(fifteen) << wrongCount << 15 << "";
    QJsonArray seventeen = sixteen;
    seventeen.append(sample);
    QTest::newRow("seventeen") << QJsonValue(seventeen) << wrongCount << 17 << "";
    // A value that is no array is WrongCount with a count of 0.
    QTest::newRow("no array") << QJsonValue(true) << wrongCount << 0 << "";
    QJsonArray sixthBad = sixteen;
    sixthBad[5] = QStringLiteral("nonsense");
    // A string that fails to decode makes the reply BadRecord and comes back as badText, while
    // count still reports 16.
    QTest::newRow("sixth malformed") << QJsonValue(sixthBad) << badRecord << 16 << "nonsense";
    QJsonArray lastNoString = sixteen;
    lastNoString[15] = 7;
    // A non-string element is BadRecord too but leaves badText empty.
    QTest::newRow("last no string") << QJsonValue(lastNoString) << badRecord << 16 << "";
}

void TestPowerFigures::download()
{
    QFETCH(QJsonValue, result);
    QFETCH(int, status);
    NCB unit(0);
    unit.ip[0] = 5;
    unit.ip[1] = 3;
    const PowerDownload::Outcome download = PowerDownload::decode(result, unit);
    QCOMPARE(int(download.status), status);
    QTEST(download.count, "count");
    QTEST(download.badText, "badText");
    // Only a complete reply yields records: none of a bad one are taken.
    if (status != int(PowerDownload::Status::Complete)) {
        QVERIFY(download.records.empty());
        return;
    }
    QCOMPARE(int(download.records.size()), 16);
    // Keys put the unit's address bytes 5 and 3 above the record index, so the first key is 5<<16
    // | 3<<8 and the last ends in 15, as its grId does.
    const int first = 5 << 16 | 3 << 8;
    QCOMPARE(download.records.begin()->first, first);
    QCOMPARE(download.records.rbegin()->second.grId, first | 15);
    // Index 4 holds the decoded sample, whose watt is 100.
    QCOMPARE(quint64(download.records.at(first | 4).watt), quint64(100));
}

QTEST_MAIN(TestPowerFigures)
#include "tst_powerfigures.moc"
