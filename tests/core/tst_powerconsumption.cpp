/*
 * Checks PowerConsumptionInfo: decoding its text of six semicolon-separated hex fields, encoding
 * it back, the kWh conversion, the order of PowerConsumptionInfoSet and the Null record. decode
 * runs on a record that already holds known values. That way a rejected text can be seen to leave
 * every field as it was, and an accepted one to replace all but grId. Records are compared as one
 * string of all seven fields.
 */
#include "powerconsumptioninfo.h"

#include <QtTest>

namespace {

// Fields are 12, 12, 12, 12, 4 and 2 hex digits wide; the rows read them as 120, 80, 10, 5, 100
// and 255.
const std::string sampleLower = "000000000078;000000000050;00000000000a;000000000005;0064;ff";

// Seven distinct values, none of them in the sample, so any field a decode touched shows up.
PowerConsumptionInfo previousRecord()
{
    PowerConsumptionInfo info;
    info.grId = 42;
    info.totalFull = 1;
    info.totalDimmed = 2;
    info.periodFull = 3;
    info.periodDimmed = 4;
    info.watt = 5;
    info.brightness = 6;
    return info;
}

QString describe(const PowerConsumptionInfo& p)
{
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
        .arg(p.grId)
        .arg(p.totalFull)
        .arg(p.totalDimmed)
        .arg(p.periodFull)
        .arg(p.periodDimmed)
        .arg(p.watt)
        .arg(p.brightness);
}

}

class TestPowerConsumption : public QObject
{
    Q_OBJECT
private slots:
    void decode_data();
    void decode();
    void encodeReproducesText_data();
    void encodeReproducesText();
    void encodeWidensOversizedFields();
    void kWh_data();
    void kWh();
    void setOrdersByGroupId();
    void nullRecord();
};

void TestPowerConsumption::decode_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("expected");

    const QString unchanged = describe(previousRecord());
    const QByteArray sample = QByteArray::fromStdString(sampleLower);

    QTest::newRow("lower case") << sample << true << "42 120 80 10 5 100 255";
    QTest::newRow("upper case") << sample.toUpper() << true << "42 120 80 10 5 100 255";
    // Twelve digits reach 2^48 − 1, 281474976710655; the last two fields top out at 65535 and 255.
    QTest::newRow("largest values")
        << QByteArray("ffffffffffff;ffffffffffff;ffffffffffff;ffffffffffff;ffff;ff") << true
        << "42 281474976710655 281474976710655 281474976710655 281474976710655 65535 255";
    // Every row from here breaks the exact layout and expects false with the record untouched. The
    // breaks are whitespace, a width off by one, a field too few or too many, a sign, a 0x prefix,
    // a non-hex digit, a comma, or no text at all.
    QTest::newRow("trailing line feed") << sample + "\n" << false << unchanged;
    QTest::newRow("leading line feed") << "\n" + sample << false << unchanged;
    QTest::newRow("trailing space") << sample + " " << false << unchanged;
    QTest::newRow("space inside") << QByteArray(sample).replace(0, 1, " ") << false << unchanged;
    QTest::newRow("11-digit field")
        << QByteArray("00000000078;000000000050;00000000000a;000000000005;0064;ff") << false << unchanged;
    QTest::newRow("13-digit field")
        << QByteArray("0000000000078;000000000050;00000000000a;000000000005;0064;ff") << false << unchanged;
    QTest::newRow("missing field") << QByteArray("000000000078;000000000050;00000000000a;0064;ff") << false
                                   << unchanged;
    QTest::newRow("seventh field") << sample + ";00" << false << unchanged;
    QTest::newRow("sign") << QByteArray("+00000000078;000000000050;00000000000a;000000000005;0064;ff") << false
                          << unchanged;
    QTest::newRow("hex prefix") << QByteArray("0x0000000078;000000000050;00000000000a;000000000005;0064;ff")
                                << false << unchanged;
    QTest::newRow("non-hex letter") << QByteArray("00000000007g;000000000050;00000000000a;000000000005;0064;ff")
                                    << false << unchanged;
    QTest::newRow("comma separator")
        << QByteArray("000000000078,000000000050;00000000000a;000000000005;0064;ff") << false << unchanged;
    QTest::newRow("empty") << QByteArray() << false << unchanged;
}

void TestPowerConsumption::decode()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, ok);
    PowerConsumptionInfo info = previousRecord();
    QCOMPARE(info.decode(text.toStdString()), ok);
    QTEST(describe(info), "expected");
}

void TestPowerConsumption::encodeReproducesText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("sample") << QByteArray::fromStdString(sampleLower);
    QTest::newRow("zeros") << QByteArray("000000000000;000000000000;000000000000;000000000000;0000;00");
    // Only lower-case digits: encode writes lower case, as these rows show, so only such text can
    // come back unchanged.
    QTest::newRow("mixed digits") << QByteArray("abcdef012345;6789abcdef01;000000000001;fedcba987654;a0b1;c2");
}

void TestPowerConsumption::encodeReproducesText()
{
    QFETCH(QByteArray, text);
    PowerConsumptionInfo info;
    QVERIFY(info.decode(text.toStdString()));
    QCOMPARE(QByteArray::fromStdString(info.encode()), text);
}

void TestPowerConsumption::encodeWidensOversizedFields()
{
    PowerConsumptionInfo info;
    // Values too wide for their field are written in full, not cut to width; the untouched fields
    // of a fresh record come out as zeros.
    info.totalFull = 0x1000000000000ULL;
    info.watt = 0x12345;
    info.brightness = 0x100;
    QCOMPARE(QByteArray::fromStdString(info.encode()),
             QByteArray("1000000000000;000000000000;000000000000;000000000000;12345;100"));
}

void TestPowerConsumption::kWh_data()
{
    QTest::addColumn<quint64>("watt");
    QTest::addColumn<quint64>("counter");
    QTest::addColumn<quint64>("expected");
    // kWh is watt × counter / 120000 with the remainder cut: 100 × 120000 / 120000 = 100.
    QTest::newRow("100 W, 120000 counts") << quint64(100) << quint64(120000) << quint64(100);
    QTest::newRow("1 W just below one kWh") << quint64(1) << quint64(119999) << quint64(0);
    QTest::newRow("1 W, no counts") << quint64(1) << quint64(0) << quint64(0);
    // 239999 / 120000 is 1.99998, cut to 1.
    QTest::newRow("truncates") << quint64(1) << quint64(239999) << quint64(1);
    QTest::newRow("largest fields") << quint64(0xFFFF) << quint64(0xFFFFFFFFFFFFULL)
                                    << quint64(0xFFFFULL * 0xFFFFFFFFFFFFULL / 120000);
    // 2^32 × 2^32 = 2^64 wraps to 0 before the division.
    QTest::newRow("product wraps modulo 2^64") << quint64(1ULL << 32) << quint64(1ULL << 32) << quint64(0);
}

void TestPowerConsumption::kWh()
{
    QFETCH(quint64, watt);
    QFETCH(quint64, counter);
    QTEST(quint64(PowerConsumptionInfo::kWh(watt, counter)), "expected");
}

void TestPowerConsumption::setOrdersByGroupId()
{
    PowerConsumptionInfoSet set;
    // Keys pack three bytes, 5, 3, 2 and 1, 200, 0; the set yields ascending keys, so -1 comes
    // first and 116736 before 328450.
    const int first = 5 * 65536 + 3 * 256 + 2;
    const int second = 1 * 65536 + 200 * 256 + 0;
    set[first].grId = first;
    set[second].grId = second;
    set[-1].grId = -1;
    QList<int> keys;
    for (const auto& entry : set)
        keys << entry.first;
    QCOMPARE(keys, (QList<int>{-1, second, first}));
}

void TestPowerConsumption::nullRecord()
{
    // Null has grId -1 and every other field 0.
    QCOMPARE(describe(PowerConsumptionInfo::Null), QStringLiteral("-1 0 0 0 0 0 0"));
}

QTEST_GUILESS_MAIN(TestPowerConsumption)
#include "tst_powerconsumption.moc"
