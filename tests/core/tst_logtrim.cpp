/*
 * Checks LogTrim::trimmed on logs of 'a' with breaks at given indexes. Each row gives how many
 * leading characters the result drops, and the result is compared with the rest of the input. The
 * rows fix a limit of 10000 characters. A break before index 100 costs a drop of 100, a later one
 * a drop through the break, and drops repeat until the log fits.
 */
#include "logtrim.h"

#include <QtTest>

namespace {

// A log of length characters with carriage returns and line feeds at the given indexes.
QString logWith(int length, const QList<int>& carriageReturns, const QList<int>& lineFeeds)
{
    QString log(length, QLatin1Char('a'));
    for (int at : carriageReturns)
        log[at] = QLatin1Char('\r');
    // Line feeds are written after carriage returns, so an index in both lists ends as a line
    // feed; each index must lie below length.
    for (int at : lineFeeds)
        log[at] = QLatin1Char('\n');
    return log;
}

} // namespace

class TestLogTrim : public QObject
{
    Q_OBJECT
private slots:
    void trimmed_data();
    void trimmed();
};

void TestLogTrim::trimmed_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<QList<int>>("carriageReturns");
    QTest::addColumn<QList<int>>("lineFeeds");
    QTest::addColumn<int>("dropped");

    // At exactly 10000 characters nothing is dropped, break or not.
    QTest::newRow("exactly the limit") << 10000 << QList<int>{} << QList<int>{50} << 0;
    QTest::newRow("break at 40 costs 100") << 10050 << QList<int>{} << QList<int>{40} << 100;
    QTest::newRow("line feed at 250 ends the line") << 10200 << QList<int>{} << QList<int>{250} << 251;
    // The excess is only 100, yet the row expects the cut right after the carriage return at 5000,
    // leaving 5099, not a drop of 100 for the line feed at 10.
    QTest::newRow("carriage return wins over earlier line feeds")
        << 10100 << QList<int>{5000} << QList<int>{10, 200, 3000} << 5001;
    QTest::newRow("no break: 100 at a time") << 10250 << QList<int>{} << QList<int>{} << 300;
    QTest::newRow("break at 99 costs 100") << 10050 << QList<int>{} << QList<int>{99} << 100;
    // With the row before, this is the boundary: a break at 99 still costs 100, while one at 100
    // takes its whole line of 101.
    QTest::newRow("break at 100 is a line") << 10050 << QList<int>{} << QList<int>{100} << 101;
    QTest::newRow("short carriage-return line hides a later line feed")
        << 10050 << QList<int>{40} << QList<int>{300} << 100;
    // 151 leave 10149 with the next feed at 109; 110 leave 10039; then 100 without a break.
    QTest::newRow("every step searches again") << 10300 << QList<int>{} << QList<int>{150, 260} << 361;
    // A frame of megabytes in one line: searching the whole log for every 100 characters hung.
    QTest::newRow("one long line") << 4000000 << QList<int>{} << QList<int>{} << 3990000;
    // The line feed at 30 costs only the first 100; the rest then goes 100 at a time to the same
    // 3990000.
    QTest::newRow("one long line after a short one") << 4000000 << QList<int>{} << QList<int>{30} << 3990000;
    // After the carriage return 999999 are left, with the line feed at 994999; dropping through it
    // adds 995000, 3995001 in all, leaving 4999.
    QTest::newRow("long lines ending near the end")
        << 4000000 << QList<int>{3000000} << QList<int>{3995000} << 3995001;
}

void TestLogTrim::trimmed()
{
    QFETCH(int, length);
    QFETCH(QList<int>, carriageReturns);
    QFETCH(QList<int>, lineFeeds);
    QFETCH(int, dropped);

    const QString log = logWith(length, carriageReturns, lineFeeds);
    QCOMPARE(LogTrim::trimmed(log), log.mid(dropped));
}

QTEST_APPLESS_MAIN(TestLogTrim)
#include "tst_logtrim.moc"
