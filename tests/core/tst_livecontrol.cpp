/*
 * Checks the pure helpers behind live control without any widgets. Brightness maps a slider
 * percent to a snapped step and a byte, and keeps the maximum inside 20 to 100. LiveAddress parses
 * and validates the address fields and builds the command data. Each data-driven slot lists input
 * and expected output per row, and commandData ties the two helpers together, since its br value
 * is the byte of a snapped percent. QTEST_APPLESS_MAIN runs the slots without an application
 * object.
 */
#include "brightness.h"
#include "liveaddress.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

class TestLiveControl : public QObject
{
    Q_OBJECT
private slots:
    void brightnessBytesOfTheSteps();
    void sliderValuesSnapToNearestStep_data();
    void sliderValuesSnapToNearestStep();
    void maximumSnapsByRemainder_data();
    void maximumSnapsByRemainder();
    void maximumIsClamped_data();
    void maximumIsClamped();
    void validAddress_data();
    void validAddress();
    void thirdAndFourthBytes_data();
    void thirdAndFourthBytes();
    void commandData();
};

void TestLiveControl::brightnessBytesOfTheSteps()
{
    // The table equals percent × 255 / 100 rounded to nearest with halves going up, for the 21
    // multiples of 5: 15 gives 38.25 → 38, and 50 gives 127.5 → 128.
    const int expected[21] = {0,   13,  26,  38,  51,  64,  77,  89,  102, 115, 128,
                              140, 153, 166, 179, 191, 204, 217, 230, 242, 255};
    for (int step = 0; step <= 20; ++step)
        QCOMPARE(Brightness::liveByte(step * 5), expected[step]);
}

void TestLiveControl::sliderValuesSnapToNearestStep_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("snapped");
    QTest::addColumn<int>("byte");

    QTest::newRow("0") << 0 << 0 << 0;
    // Percents snap to the nearest multiple of 5: a remainder of 2 goes down, a remainder of 3
    // goes up.
    QTest::newRow("2 goes down") << 2 << 0 << 0;
    QTest::newRow("3 goes up") << 3 << 5 << 13;
    // liveByte snaps first, so 37 gives the byte of 35 (89), not a byte computed from 37.
    QTest::newRow("37") << 37 << 35 << 89;
    QTest::newRow("38") << 38 << 40 << 102;
    QTest::newRow("50") << 50 << 50 << 128;
    QTest::newRow("98") << 98 << 100 << 255;
    QTest::newRow("100") << 100 << 100 << 255;
}

void TestLiveControl::sliderValuesSnapToNearestStep()
{
    QFETCH(int, value);
    QFETCH(int, snapped);
    QFETCH(int, byte);
    QCOMPARE(Brightness::snappedLivePercent(value), snapped);
    // The byte is checked for the raw value, so liveByte has to apply the same snapping as
    // snappedLivePercent.
    QCOMPARE(Brightness::liveByte(value), byte);
}

void TestLiveControl::maximumSnapsByRemainder_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("snapped");

    QTest::newRow("20 stays") << 20 << 20;
    QTest::newRow("21 goes down") << 21 << 20;
    // Unlike the slider, a remainder of 2 already goes up: 22 → 25, where nearest snapping would
    // give 20; only a remainder of 1 goes down.
    QTest::newRow("22 goes up") << 22 << 25;
    QTest::newRow("24 goes up") << 24 << 25;
    QTest::newRow("57") << 57 << 60;
    QTest::newRow("98") << 98 << 100;
    QTest::newRow("100 stays") << 100 << 100;
}

void TestLiveControl::maximumSnapsByRemainder()
{
    QFETCH(int, value);
    QFETCH(int, snapped);
    QCOMPARE(Brightness::snappedMaximum(value), snapped);
}

void TestLiveControl::maximumIsClamped_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("clamped");

    // Everything below 20, including 0 and negatives, becomes 20, and anything above 100 becomes
    // 100.
    QTest::newRow("preset 10") << 10 << 20;
    QTest::newRow("0 from the unit") << 0 << 20;
    QTest::newRow("negative") << -5 << 20;
    QTest::newRow("lowest") << 20 << 20;
    QTest::newRow("inside") << 63 << 63;
    QTest::newRow("highest") << 100 << 100;
    QTest::newRow("120") << 120 << 100;
}

void TestLiveControl::maximumIsClamped()
{
    QFETCH(int, percent);
    QFETCH(int, clamped);
    QCOMPARE(Brightness::clampedMaximum(percent), clamped);
}

void TestLiveControl::validAddress_data()
{
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("third");
    QTest::addColumn<bool>("valid");

    // The second and third fields are valid from 1 to 255; zero, empty text, values above 255 or
    // non-numeric text make the address invalid.
    QTest::newRow("group 1") << "003" << "001" << true;
    QTest::newRow("group 16") << "003" << "016" << true;
    QTest::newRow("third 255") << "003" << "255" << true;
    QTest::newRow("second 255") << "255" << "001" << true;
    QTest::newRow("third 000") << "003" << "000" << false;
    QTest::newRow("second 000") << "000" << "001" << false;
    QTest::newRow("third empty") << "003" << "" << false;
    QTest::newRow("second empty") << "" << "001" << false;
    QTest::newRow("third 256") << "003" << "256" << false;
    QTest::newRow("second 999") << "999" << "001" << false;
    QTest::newRow("no number") << "003" << "x1" << false;
}

void TestLiveControl::validAddress()
{
    QFETCH(QString, second);
    QFETCH(QString, third);
    QFETCH(bool, valid);
    QCOMPARE(LiveAddress::valid(second, third), valid);
}

void TestLiveControl::thirdAndFourthBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("namesGroup");
    QTest::addColumn<bool>("fitsByte");

    // Fields parse as plain numbers, with empty text giving 0; namesGroup holds only from 1 to 16
    // and fitsByte only from 0 to 255.
    QTest::newRow("000") << "000" << 0 << false << true;
    QTest::newRow("001") << "001" << 1 << true << true;
    QTest::newRow("016") << "016" << 16 << true << true;
    QTest::newRow("017") << "017" << 17 << false << true;
    QTest::newRow("255") << "255" << 255 << false << true;
    QTest::newRow("256") << "256" << 256 << false << false;
    // fieldValue keeps 300 instead of reducing it to a byte, so fitsByte can reject it.
    QTest::newRow("300 would wrap to 44") << "300" << 300 << false << false;
    QTest::newRow("empty") << "" << 0 << false << true;
}

void TestLiveControl::thirdAndFourthBytes()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QFETCH(bool, namesGroup);
    QFETCH(bool, fitsByte);
    QCOMPARE(LiveAddress::fieldValue(text), value);
    QCOMPARE(LiveAddress::namesGroup(value), namesGroup);
    QCOMPARE(LiveAddress::fitsByte(value), fitsByte);
}

void TestLiveControl::commandData()
{
    // The first four arguments become the ip array in order, and 37 becomes br 89 through the same
    // snap to 35; the size check rules out any extra key.
    const QJsonObject data = LiveAddress::commandData(5, 3, 16, 255, 37);
    QCOMPARE(data.value("ip").toArray(), (QJsonArray{5, 3, 16, 255}));
    QCOMPARE(data.value("br").toInt(-1), 89);
    QCOMPARE(data.size(), 2);
}

QTEST_APPLESS_MAIN(TestLiveControl)
#include "tst_livecontrol.moc"
