#include "clocktext.h"
#include "setrealtimeclockdialog.h"

#include <QJsonObject>
#include <QtTest>

class TestClockText : public QObject
{
    Q_OBJECT
private slots:
    void getDayName_data();
    void getDayName();
    void ncbLine_data();
    void ncbLine();
    void computerLine();
    void setData();
};

void TestClockText::getDayName_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");

    QTest::newRow("0") << 0 << "Monday";
    QTest::newRow("4") << 4 << "Friday";
    QTest::newRow("6") << 6 << "Sunday";
    QTest::newRow("7") << 7 << "???";
    QTest::newRow("-1") << -1 << "???";
}

void TestClockText::getDayName()
{
    QFETCH(int, index);
    QFETCH(QString, name);
    QCOMPARE(SetRealtimeClockDialog::getDayName(index), name);
}

void TestClockText::ncbLine_data()
{
    QTest::addColumn<QJsonObject>("result");
    QTest::addColumn<QString>("line");

    const QJsonObject friday{{"dow", 5}, {"day", 5}, {"month", 3}, {"year", 21}, {"hour", 7}, {"min", 4}, {"sec", 9}};
    QTest::newRow("Friday") << friday << "Friday 05.03.21 07:04:09";
    QJsonObject noDay = friday;
    noDay["dow"] = 0;
    // ncbLine's weekday starts at 1, so 0 lies outside the 1 to 7 range, just as 8 does below.
    QTest::newRow("weekday 0") << noDay << "??? 05.03.21 07:04:09";
    noDay["dow"] = 8;
    QTest::newRow("weekday 8") << noDay << "??? 05.03.21 07:04:09";
    QTest::newRow("every member missing") << QJsonObject() << "??? 00.00.00 00:00:00";
    QJsonObject odd = friday;
    odd["day"] = -5;
    odd["year"] = 2026;
    odd["min"] = 4.5;
    odd["sec"] = "9";
    // Padding only widens values: -5 stays as it is and 2026 is printed in full. A fractional
    // minute and a text second are both read as 0.
    QTest::newRow("negative, long, fraction, text") << odd << "Friday -5.03.2026 07:00:00";
    QTest::newRow("Sunday, two digits") << QJsonObject{{"dow", 7}, {"day", 31}, {"month", 12}, {"year", 99},
                                                       {"hour", 23}, {"min", 59}, {"sec", 59}}
                                        << "Sunday 31.12.99 23:59:59";
}

void TestClockText::ncbLine()
{
    QFETCH(QJsonObject, result);
    QFETCH(QString, line);
    QCOMPARE(ClockText::ncbLine(result), line);
}

void TestClockText::computerLine()
{
    const QDateTime monday(QDate(2026, 12, 14), QTime(17, 5, 9));
    QCOMPARE(ClockText::computerLine(monday), QStringLiteral("Monday 14.12.26 17:05:09"));
}

void TestClockText::setData()
{
    const QDateTime monday(QDate(2026, 12, 14), QTime(17, 5, 9));
    const QJsonObject expected{{"day", 14}, {"month", 12}, {"year", 26}, {"dow", 1},
                               {"hour", 17}, {"min", 5},   {"sec", 9}};
    QCOMPARE(ClockText::setData(monday), expected);
    // The default of -1 tells a stored 0 apart from a missing member: 2000 reduces to 0.
    QCOMPARE(ClockText::setData(QDateTime(QDate(2000, 1, 2), QTime(0, 0, 0))).value("year").toInt(-1), 0);
    // 2 January 2000 was a Sunday, which setData numbers 7.
    QCOMPARE(ClockText::setData(QDateTime(QDate(2000, 1, 2), QTime(0, 0, 0))).value("dow").toInt(), 7);
}

QTEST_APPLESS_MAIN(TestClockText)
#include "tst_clocktext.moc"
