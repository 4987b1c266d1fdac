#include "switchtime.h"

#include <QtTest>

class TestSwitchTime : public QObject
{
    Q_OBJECT
private slots:
    void clockText_data();
    void clockText();
};

void TestSwitchTime::clockText_data()
{
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("expected");

    QTest::newRow("full time") << "2024-03-01 18:05:00" << "18:05:00";
    QTest::newRow("text after the seconds") << "2024-03-01 18:05:07.250" << "18:05:07";
    // Single-digit fields are accepted and padded: 8:5:7 becomes 08:05:07.
    QTest::newRow("numbers without leading zeros") << "2024-3-1 8:5:7" << "08:05:07";
    QTest::newRow("midnight") << "2024-03-01 00:00:00" << "00:00:00";
    QTest::newRow("no seconds") << "2024-03-01 18:05" << "???";
    QTest::newRow("one-digit minute, no seconds") << "2024-03-01 18:5" << "???";
    QTest::newRow("no date") << "18:05:00" << "???";
    // Hours must be 0 to 23; 24:00:00 is not read as midnight.
    QTest::newRow("hour 24") << "2024-03-01 24:00:00" << "???";
    QTest::newRow("minute 60") << "2024-03-01 18:60:00" << "???";
    QTest::newRow("T between date and time") << "2024-03-01T18:05:00" << "???";
    QTest::newRow("empty") << "" << "???";
}

void TestSwitchTime::clockText()
{
    QFETCH(QString, time);
    QTEST(SwitchTime::clockText(time), "expected");
}

QTEST_APPLESS_MAIN(TestSwitchTime)
#include "tst_switchtime.moc"
