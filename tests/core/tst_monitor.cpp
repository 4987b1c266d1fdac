#include "driver.h"
#include "monitor.h"

#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QtTest>

namespace {

QTextBrowser* logView(Monitor& monitor)
{
    return monitor.findChild<QTextBrowser*>(QStringLiteral("textBrowser"));
}

QString logOf(Monitor& monitor)
{
    return logView(monitor)->toPlainText();
}

// The monitor shows its lines once the event loop runs; this is that run, with nothing else.
void showGivenLines()
{
    QCoreApplication::sendPostedEvents();
}

QString repeated(const QString& text, int times)
{
    QStringList copies;
    for (int i = 0; i < times; ++i)
        copies << text.arg(i);
    return copies.join(QLatin1Char('|'));
}

// Enough lines to trim the log a few times, with the pattern after every 120 characters: far
// enough apart that a trim takes whole lines up to where the document sees a break.
QStringList linesOf(const QString& pattern, const QString& end = QString())
{
    QStringList lines;
    for (int i = 0; i < 30; ++i)
        lines << repeated(QString(120, QLatin1Char('a' + i % 26)) + pattern, 4) + end;
    return lines;
}

} // namespace

class TestMonitor : public QObject
{
    Q_OBJECT
private slots:
    void linesAreShownAsPlainText_data();
    void linesAreShownAsPlainText();
    void connectAndDisconnectFrameTheLinksLines();
    void clearStartsNewLog_data();
    void clearStartsNewLog();
    void logIsTrimmedBeforeLineIsAdded_data();
    void logIsTrimmedBeforeLineIsAdded();
    void longLineIsTrimmedByTheNextOne_data();
    void longLineIsTrimmedByTheNextOne();
    void linesTogetherEndAsLinesOneByOne_data();
    void linesTogetherEndAsLinesOneByOne();
    void logFollowsItsEnd_data();
    void logFollowsItsEnd();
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
    QTRY_COMPARE(logOf(monitor), QStringLiteral("first\n") + line);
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

    // All of them are still waiting to be shown when the first link goes.
    QTRY_COMPARE(logOf(monitor).split(QLatin1Char('\n')),
                 (QStringList{"EV: Connect", "one", "EV: Disconnect", "EV: Connect", "two"}));
}

void TestMonitor::clearStartsNewLog_data()
{
    QTest::addColumn<bool>("shownBeforeClear");

    QTest::newRow("lines shown") << true;
    QTest::newRow("lines still waiting") << false;
}

void TestMonitor::clearStartsNewLog()
{
    QFETCH(bool, shownBeforeClear);
    Monitor monitor(nullptr);
    monitor.on_monitor(QStringLiteral("a"));
    monitor.on_monitor(QStringLiteral("b"));
    if (shownBeforeClear)
        QTRY_COMPARE(logOf(monitor), QStringLiteral("a\nb"));
    monitor.findChild<QPushButton*>(QStringLiteral("clearButton"))->click();
    showGivenLines();
    QCOMPARE(logOf(monitor), QString());
    monitor.on_monitor(QStringLiteral("c"));
    QTRY_COMPARE(logOf(monitor), QStringLiteral("c"));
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
    const QString before = QString(firstLineLength, QLatin1Char('x')) + QLatin1Char('\n')
                           + QString(secondLineLength, QLatin1Char('y'));
    QTRY_COMPARE(logOf(monitor), before);
    monitor.on_monitor(QStringLiteral("z"));
    QTRY_COMPARE(logOf(monitor), before.mid(dropped) + QStringLiteral("\nz"));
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
    QTRY_COMPARE(logOf(monitor), longLine.right(kept) + QStringLiteral("\nnext"));
}

void TestMonitor::linesTogetherEndAsLinesOneByOne_data()
{
    QTest::addColumn<QStringList>("lines");

    const QString traffic = QStringLiteral(R"(<<RX>>: {"id":"%1","ch":0,"result":"aaaaaaaaaaaaaaaaaaaa"})");
    QStringList shortFrames;
    QStringList kilobyteFrames;
    for (int i = 0; i < 400; ++i) {
        shortFrames << traffic.arg(i);
        kilobyteFrames << traffic.arg(i) + QString(1000, QLatin1Char('a' + i % 26));
    }
    QTest::newRow("short frames") << shortFrames;
    QTest::newRow("kilobyte frames") << QStringList(kilobyteFrames.mid(0, 40));
    // Breaks within 100 characters cost 100, the trim then ends mid-line.
    QTest::newRow("lines around 100 characters")
        << (QStringList() << repeated(QStringLiteral("%1"), 40) << repeated(QStringLiteral("ab%1"), 20)
                          << repeated(QStringLiteral("c%1"), 3000) << repeated(QStringLiteral("%1"), 30)
                          << repeated(QStringLiteral("d%1"), 500) << QStringLiteral("end"));
    // The document turns these into breaks of its own, or shows them as breaks.
    const QString lineSeparator(QChar(QChar::LineSeparator));
    const QString paragraphSeparator(QChar(QChar::ParagraphSeparator));
    QTest::newRow("carriage returns before line feeds") << linesOf(QStringLiteral("a\r\n%1"));
    QTest::newRow("carriage returns") << linesOf(QStringLiteral("\r%1"));
    QTest::newRow("lines ending in a carriage return") << linesOf(QStringLiteral("c%1"), QStringLiteral("\r"));
    QTest::newRow("line separators") << linesOf(lineSeparator + QStringLiteral("%1"));
    QTest::newRow("paragraph separators") << linesOf(paragraphSeparator + QStringLiteral("%1"));
    QTest::newRow("frame starts") << linesOf(QString(QChar(0xfdd0)));
    QTest::newRow("frame ends") << linesOf(QString(QChar(0xfdd1)));
    QTest::newRow("no-break spaces") << linesOf(QStringLiteral("%1") + QChar(QChar::Nbsp));
    // The first trim leaves the line of the limit's length, the next one takes it with the
    // empty line after it: the last line then comes without a break before it.
    QTest::newRow("trimmed to nothing")
        << (QStringList() << QString(200, QLatin1Char('p')) << QString(10000, QLatin1Char('y')) << QString()
                          << QStringLiteral("next"));
    QTest::newRow("empty lines") << (QStringList() << QString() << QString() << QStringLiteral("x") << QString());
    QTest::newRow("long line among them")
        << (QStringList(shortFrames.mid(0, 100)) << QString(150000, QLatin1Char('y')) << shortFrames.mid(0, 3));
    QTest::newRow("lines far beyond the log") << kilobyteFrames;
}

// However many lines come before the log is shown, it ends as if it had shown each on its own.
void TestMonitor::linesTogetherEndAsLinesOneByOne()
{
    QFETCH(QStringList, lines);
    Monitor oneByOne(nullptr);
    Monitor together(nullptr);
    oneByOne.on_monitor(QStringLiteral("before"));
    together.on_monitor(QStringLiteral("before"));
    showGivenLines();
    for (const QString& line : lines) {
        oneByOne.on_monitor(line);
        showGivenLines();
    }
    for (const QString& line : lines)
        together.on_monitor(line);
    showGivenLines();
    QCOMPARE(logOf(together), logOf(oneByOne));
    // What the log holds next is the same too: the trim acts on what was shown.
    oneByOne.on_monitor(QStringLiteral("after"));
    together.on_monitor(QStringLiteral("after"));
    showGivenLines();
    QCOMPARE(logOf(together), logOf(oneByOne));
}

void TestMonitor::logFollowsItsEnd_data()
{
    QTest::addColumn<bool>("scrolledUp");
    QTest::addColumn<int>("moreLines");
    QTest::addColumn<bool>("atEnd");

    QTest::newRow("at the end") << false << 20 << true;
    QTest::newRow("scrolled up") << true << 20 << false;
    // Lines that push the head out move the log to its end wherever it was.
    QTest::newRow("scrolled up, log trimmed") << true << 200 << true;
}

void TestMonitor::logFollowsItsEnd()
{
    QFETCH(bool, scrolledUp);
    QFETCH(int, moreLines);
    QFETCH(bool, atEnd);
    Monitor monitor(nullptr);
    monitor.show();
    QScrollBar* scrollBar = logView(monitor)->verticalScrollBar();
    const QString line = QString(60, QLatin1Char('l'));
    for (int i = 0; i < 100; ++i)
        monitor.on_monitor(line);
    QTRY_VERIFY(scrollBar->maximum() > 0);
    QTRY_COMPARE(scrollBar->value(), scrollBar->maximum());
    if (scrolledUp)
        scrollBar->setValue(0);
    for (int i = 0; i < moreLines; ++i)
        monitor.on_monitor(line);
    monitor.on_monitor(QStringLiteral("last"));
    QTRY_VERIFY(logOf(monitor).endsWith(QLatin1String("\nlast")));
    if (atEnd)
        QTRY_COMPARE(scrollBar->value(), scrollBar->maximum());
    else
        QCOMPARE(scrollBar->value(), 0);
}

QTEST_MAIN(TestMonitor)
#include "tst_monitor.moc"
