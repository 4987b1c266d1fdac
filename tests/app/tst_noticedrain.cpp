// Which queued notices a drain hands to the window: none while no link runs, and none about a
// link that another one has replaced.
#include "noticedrain.h"

#include "driver.h"

#include <QtTest>

#include <memory>
#include <string>

namespace {

// The link a notice names: 0 for no link in particular, the newest link's number, or the number of
// the link made before it.
enum Whose { AnyLink, CurrentLink, ReplacedLink };

// A drain whose window only records what it is given.
struct DrainFixture
{
    DrainFixture()
    {
        NoticeDrain::Handlers handlers;
        handlers.linkRuns = [this] { return linkRuns; };
        handlers.show = [this](const Event& event) { shown << QString::fromStdString(event.text); };
        handlers.showDropped = [this](int count) { droppedTold += count; };
        // Every drain in these tests has notices, so reaching this handler fails the running test.
        handlers.driverSilent = [] { QFAIL("a drain with notices took the driver for silent"); };
        drain = std::make_unique<NoticeDrain>(handlers, nullptr);
    }

    bool linkRuns = true;
    QStringList shown;
    int droppedTold = 0;
    std::unique_ptr<NoticeDrain> drain;
};

} // namespace

class TestNoticeDrain : public QObject
{
    Q_OBJECT

private slots:
    void drainShowsOnlyWhatTheRunningLinkMayTell_data();
    void drainShowsOnlyWhatTheRunningLinkMayTell();
};

void TestNoticeDrain::drainShowsOnlyWhatTheRunningLinkMayTell_data()
{
    QTest::addColumn<int>("whose");
    QTest::addColumn<bool>("linkRuns");
    // The notice is followed by enough others that one of them is only counted.
    QTest::addColumn<bool>("flood");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("droppedTold");

    QTest::newRow("any link") << int(AnyLink) << true << false << true << 0;
    QTest::newRow("its link") << int(CurrentLink) << true << false << true << 0;
    QTest::newRow("a replaced link") << int(ReplacedLink) << true << false << false << 0;
    QTest::newRow("any link, stopped") << int(AnyLink) << false << false << false << 0;
    QTest::newRow("its link, stopped") << int(CurrentLink) << false << false << false << 0;
    QTest::newRow("flood") << int(AnyLink) << true << true << true << 1;
    QTest::newRow("flood, stopped") << int(AnyLink) << false << true << false << 0;
}

void TestNoticeDrain::drainShowsOnlyWhatTheRunningLinkMayTell()
{
    QFETCH(int, whose);
    QFETCH(bool, linkRuns);
    QFETCH(bool, flood);
    QFETCH(bool, shown);
    QFETCH(int, droppedTold);

    const Driver replacedLink;
    // linksMade counts the links made so far, so reading it right after a construction gives that
    // link's number; the current link's number is the later count.
    const unsigned replaced = Driver::linksMade();
    const Driver currentLink;
    const unsigned link = whose == AnyLink ? 0 : whose == CurrentLink ? Driver::linksMade() : replaced;

    DrainFixture fixture;
    fixture.linkRuns = linkRuns;
    fixture.drain->queue().send(Event::ConnectionLost, "notice", link);
    // With flood, maxWaiting errors follow the notice, one more than the queue holds beside it, so
    // exactly one is dropped; while stopped that drop is not told.
    for (std::size_t i = 0; flood && i < EventQueue::maxWaiting; ++i)
        fixture.drain->queue().send(Event::Error, "error " + std::to_string(i));
    fixture.drain->drain();

    QCOMPARE(fixture.shown.contains(QStringLiteral("notice")), shown);
    QCOMPARE(fixture.droppedTold, droppedTold);
    // Whatever is shown or dropped, the drain leaves the queue empty.
    QVERIFY(fixture.drain->queue().empty());
}

QTEST_MAIN(TestNoticeDrain)
#include "tst_noticedrain.moc"
