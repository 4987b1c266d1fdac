#include "driver.h"
#include "monitor.h"

#include <QPushButton>
#include <QTextBrowser>
#include <QtTest>

namespace {

QString logOf(Monitor& monitor)
{
    return monitor.findChild<QTextBrowser*>(QStringLiteral("textBrowser"))->toPlainText();
}

} // namespace

class TestMonitor : public QObject
{
    Q_OBJECT
private slots:
    void linesAreShownAsPlainText_data();
    void linesAreShownAsPlainText();
    void connectAndDisconnectFrameTheLinksLines();
    void clearStartsNewLog();
    void logIsTrimmedBeforeLineIsAdded_data();
    void logIsTrimmedBeforeLineIsAdded();
    void longLineIsTrimmedByTheNextOne_data();
    void longLineIsTrimmedByTheNextOne();
};

void TestMonitor::linesAreShownAsPlainText_data()
{
    QTest::addColumn<QString>("line");

    QTest::newRow("bold markup") << "<b>x</b>";
    QTest::newRow("html document") << "<html><body><p>y</p></body></html>";
    QTest::newRow("entity") << "a &amp; b";
    QTest::newRow("repeated spaces") << "  two   spaces";
    QTest::newRow("traffic marker") << R"(<<TX>>{"cmd":"quit"})";
}

void TestMonitor::linesAreShownAsPlainText()
{
    QFETCH(QString, line);
    Monitor monitor(nullptr);
    monitor.on_monitor(QStringLiteral("first"));
    monitor.on_monitor(line);
    QCOMPARE(logOf(monitor), QStringLiteral("first\n") + line);
}

void TestMonitor::connectAndDisconnectFrameTheLinksLines()
{
    Monitor monitor(nullptr);
    Driver first;
    Driver second;
    emit first.monitor(QStringLiteral("before"));
    monitor.connectThread(&first);
    emit first.monitor(QStringLiteral("one"));
    monitor.disconnectThread(&first);
    emit first.monitor(QStringLiteral("after"));
    monitor.connectThread(&second);
    emit second.monitor(QStringLiteral("two"));
    emit first.monitor(QStringLiteral("old link"));

    QCOMPARE(logOf(monitor).split(QLatin1Char('\n')),
             (QStringList{"EV: Connect", "one", "EV: Disconnect", "EV: Connect", "two"}));
}

void TestMonitor::clearStartsNewLog()
{
    Monitor monitor(nullptr);
    monitor.on_monitor(QStringLiteral("a"));
    monitor.on_monitor(QStringLiteral("b"));
    monitor.findChild<QPushButton*>(QStringLiteral("clearButton"))->click();
    QCOMPARE(logOf(monitor), QString());
    monitor.on_monitor(QStringLiteral("c"));
    QCOMPARE(logOf(monitor), QStringLiteral("c"));
}

void TestMonitor::logIsTrimmedBeforeLineIsAdded_data()
{
    QTest::addColumn<int>("firstLineLength");
    QTest::addColumn<int>("secondLineLength");
    QTest::addColumn<int>("dropped");

    // The log holds both lines and the break between them.
    QTest::newRow("exactly the limit") << 40 << 9959 << 0;
    QTest::newRow("over it, short first line") << 40 << 10009 << 100;
    QTest::newRow("over it, long first line") << 150 << 9900 << 151;
}

void TestMonitor::logIsTrimmedBeforeLineIsAdded()
{
    QFETCH(int, firstLineLength);
    QFETCH(int, secondLineLength);
    QFETCH(int, dropped);

    Monitor monitor(nullptr);
    monitor.on_monitor(QString(firstLineLength, QLatin1Char('x')));
    monitor.on_monitor(QString(secondLineLength, QLatin1Char('y')));
    const QString before = logOf(monitor);
    monitor.on_monitor(QStringLiteral("z"));
    QCOMPARE(logOf(monitor), before.mid(dropped) + QStringLiteral("\nz"));
}

void TestMonitor::longLineIsTrimmedByTheNextOne_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("kept");

    // 100 for the short first line, then 100 at a time until 9906 are left.
    QTest::newRow("ten times the log") << 100000 << 9906;
    // A frame of megabytes in one line froze the shown window.
    QTest::newRow("megabytes") << 4000000 << 9906;
}

// What the next line leaves of a long line is the same however long the line was shown.
void TestMonitor::longLineIsTrimmedByTheNextOne()
{
    QFETCH(int, length);
    QFETCH(int, kept);
    Monitor monitor(nullptr);
    monitor.show();
    monitor.on_monitor(QStringLiteral("first"));
    const QString longLine = QString(length - 3, QLatin1Char('x')) + QStringLiteral("end");
    monitor.on_monitor(longLine);
    monitor.on_monitor(QStringLiteral("next"));
    QCOMPARE(logOf(monitor), longLine.right(kept) + QStringLiteral("\nnext"));
}

QTEST_MAIN(TestMonitor)
#include "tst_monitor.moc"
