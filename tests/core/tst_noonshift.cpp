/*
 * Checks NoonShift's conversion of an hour counted from noon and a seven-bit day mask to the hour
 * and mask on the wire, then its inverse. It also checks that going there and back returns every
 * hour for several masks. Going by the row names, bits 0x01 to 0x40 stand for Monday to Sunday.
 */
#include "noonshift.h"

#include <QtTest>

class TestNoonShift : public QObject
{
    Q_OBJECT
private slots:
    void toWire_data();
    void toWire();
    void fromWire_data();
    void fromWire();
    void roundTrip_data();
    void roundTrip();
};

void TestNoonShift::toWire_data()
{
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("wireHour");
    QTest::addColumn<int>("wireDays");
    // toWire gives (hour + 12) mod 24; hours from 12 on pass midnight, so each day bit moves one
    // day later, Sunday's 0x40 wrapping to Monday's 0x01.
    QTest::newRow("23:00 Monday stays Monday") << 11 << 0x01 << 23 << 0x01;
    QTest::newRow("midnight after Monday is Tuesday") << 12 << 0x01 << 0 << 0x02;
    QTest::newRow("11:00 after Monday is Tuesday") << 23 << 0x01 << 11 << 0x02;
    QTest::newRow("noon Monday") << 0 << 0x01 << 12 << 0x01;
    QTest::newRow("noon Sunday") << 0 << 0x40 << 12 << 0x40;
    QTest::newRow("23:00 Sunday") << 11 << 0x40 << 23 << 0x40;
    QTest::newRow("01:00 after Sunday is Monday") << 13 << 0x40 << 1 << 0x01;
    QTest::newRow("midnight after Sunday is Monday") << 12 << 0x40 << 0 << 0x01;
    QTest::newRow("every day before midnight") << 11 << 0x7F << 23 << 0x7F;
    QTest::newRow("every day after midnight") << 23 << 0x7F << 11 << 0x7F;
    // Bit 7 is cleared either way: 0xFF gives 0x7F, and 0x81 past midnight shifts only Monday, to
    // 0x02.
    QTest::newRow("bit 7 dropped before midnight") << 0 << 0xFF << 12 << 0x7F;
    QTest::newRow("bit 7 dropped after midnight") << 12 << 0x81 << 0 << 0x02;
    // An empty mask stays empty across midnight: hour 20 becomes wire hour 8 with days 0.
    QTest::newRow("date scenario") << 20 << 0x00 << 8 << 0x00;
}

void TestNoonShift::toWire()
{
    QFETCH(int, hour);
    QFETCH(int, days);
    const NoonShift::Time wire = NoonShift::toWire(static_cast<unsigned char>(hour), static_cast<unsigned char>(days));
    QTEST(wire.hour, "wireHour");
    QTEST(wire.days, "wireDays");
}

void TestNoonShift::fromWire_data()
{
    QTest::addColumn<int>("wireHour");
    QTest::addColumn<int>("wireDays");
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("days");
    // The inverse: a wire hour below 12 lies after midnight, so the hour becomes wire + 12 and
    // each day bit moves one day back, Monday's 0x01 wrapping to Sunday's 0x40.
    QTest::newRow("00:30 Monday belongs to Sunday") << 0 << 0x01 << 12 << 0x40;
    QTest::newRow("11:00 Monday belongs to Sunday") << 11 << 0x01 << 23 << 0x40;
    QTest::newRow("noon Monday") << 12 << 0x01 << 0 << 0x01;
    QTest::newRow("23:00 Monday") << 23 << 0x01 << 11 << 0x01;
    QTest::newRow("13:00 work days unchanged") << 13 << 0x1F << 1 << 0x1F;
    QTest::newRow("01:00 Sunday belongs to Saturday") << 1 << 0x40 << 13 << 0x20;
    QTest::newRow("every day after midnight") << 0 << 0x7F << 12 << 0x7F;
    QTest::newRow("every day before midnight") << 23 << 0x7F << 11 << 0x7F;
    // Unlike toWire, bit 7 is kept and shifted down with the rest: 0x80 at wire hour 5 becomes
    // 0x40 at hour 17.
    QTest::newRow("bit 7 moves to Sunday") << 5 << 0x80 << 17 << 0x40;
}

void TestNoonShift::fromWire()
{
    QFETCH(int, wireHour);
    QFETCH(int, wireDays);
    const NoonShift::Time time = NoonShift::fromWire(wireHour, wireDays);
    QTEST(time.hour, "hour");
    QTEST(time.days, "days");
}

void TestNoonShift::roundTrip_data()
{
    QTest::addColumn<int>("days");
    for (int days : {0x01, 0x40, 0x7F, 0x1F, 0x60, 0x00})
        QTest::newRow(qPrintable(QString::number(days, 16))) << days;
}

void TestNoonShift::roundTrip()
{
    QFETCH(int, days);
    // All 24 hours test each mask both before and past midnight; none of these masks has bit 7,
    // which toWire would drop.
    for (int hour = 0; hour < 24; ++hour) {
        const NoonShift::Time wire = NoonShift::toWire(static_cast<unsigned char>(hour), static_cast<unsigned char>(days));
        const NoonShift::Time back = NoonShift::fromWire(wire.hour, wire.days);
        QCOMPARE(back.hour, hour);
        QCOMPARE(back.days, days);
    }
}

QTEST_GUILESS_MAIN(TestNoonShift)
#include "tst_noonshift.moc"
