/*
 * Drives DriverLink::end through four cases: with and without a running fake driver, and with the
 * link ended again, or ended and then made anew, from inside its own shutdown. Each row records
 * the order of the ending and unitsGoing signals. It also records whether a LinkGuard taken at the
 * start still matches while the shutdown waits. Afterwards the units and lookup maps must be empty
 * and one info record must stay, earlier guards must be stale and fresh ones current, and a driver
 * must remain only when one was made during the shutdown.
 */
#include "driver.h"
#include "driverlink.h"
#include "filecontent.h"
#include "globals.h"
#include "linkguard.h"
#include "registryfixture.h"
#include "testpaths.h"

#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

namespace {

// What a receiver of the link does inside its shutdown.
enum class InShutdown { Nothing, End, EndAndMake };

}

// Registers InShutdown with Qt's meta-type system, which QTest::addColumn and QFETCH need for a
// column of this type.
Q_DECLARE_METATYPE(InShutdown)

class TestDriverLink : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void endLetsGoOfTheUnitsOnce_data();
    void endLetsGoOfTheUnitsOnce();

private:
    bool attachFake(Driver& driver);

    // Holds the fake driver's script file for the whole test case.
    QTemporaryDir home;
};

void TestDriverLink::initTestCase()
{
    // These checks stop the case early when the temporary folder or the fake driver binary is
    // unusable, instead of every row failing later at attach.
    QVERIFY(home.isValid());
    QVERIFY(QFileInfo(TestPaths::fakeDriver()).isExecutable());
}

void TestDriverLink::cleanup()
{
    // Each row fills the registry, so it is emptied after each row to keep the rows independent.
    RegistryFixture::empty();
}

// The script is empty: the fake driver serves requests until "quit".
bool TestDriverLink::attachFake(Driver& driver)
{
    const QString script = home.filePath(QStringLiteral("script.txt"));
    writeFile(script, QByteArray());
    // The fake driver finds its script through this environment variable, so it must be set before
    // attach.
    qputenv("FAKEDRIVER_SCRIPT", script.toLocal8Bit());
    return driver.attach(TestPaths::fakeDriver().toStdString());
}

void TestDriverLink::endLetsGoOfTheUnitsOnce_data()
{
    QTest::addColumn<bool>("running");
    QTest::addColumn<InShutdown>("inShutdown");
    QTest::addColumn<bool>("finished");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("linkAfter");

    // Without a running driver there is no wait, so unitsGoing follows ending directly and still
    // sees both registered units.
    const QStringList once{"ending", "units going: 2, link gone"};
    // The child's end is handled in the event loop of the shutdown's wait.
    const QStringList onceInWait{"ending", "guard in the wait: stale", "units going: 2, link gone"};
    // An end called again inside the shutdown emits ending a second time, yet the units go only
    // once.
    const QStringList twiceInWait{"ending", "ending", "guard in the wait: stale", "units going: 2, link gone"};
    QTest::newRow("no link") << false << InShutdown::Nothing << true << once << false;
    QTest::newRow("running link") << true << InShutdown::Nothing << true << onceInWait << false;
    QTest::newRow("ended in its shutdown") << true << InShutdown::End << false << twiceInWait << false;
    // The new link is the next start's: the end it started in must not delete it.
    QTest::newRow("ended and a new one made in its shutdown")
        << true << InShutdown::EndAndMake << false << twiceInWait << true;
}

void TestDriverLink::endLetsGoOfTheUnitsOnce()
{
    QFETCH(bool, running);
    QFETCH(InShutdown, inShutdown);
    QFETCH(bool, finished);
    QFETCH(QStringList, steps);
    QFETCH(bool, linkAfter);

    DriverLink link;
    const LinkGuard before;
    QStringList seen;
    connect(&link, &DriverLink::ending, this, [&] { seen << "ending"; });
    connect(&link, &DriverLink::unitsGoing, this, [&] {
        // The count is read while the signal is handled, so 2 shows that the units still exist
        // when unitsGoing fires, and the link text shows whether driver() was already cleared.
        seen << QString("units going: %1, link %2").arg(ncbs.units.size()).arg(link.driver() ? "left" : "gone");
    });
    if (running) {
        link.make();
        QVERIFY(attachFake(*link.driver()));
        // "quit" is logged inside the shutdown, before it waits with the event loop running.
        connect(link.driver(), &Driver::monitor, this, [&](const QString& line) {
            if (line.startsWith("<<EVENT>>Driver exit"))
                seen << QString("guard in the wait: %1").arg(before.sameLink() ? "same link" : "stale");
            if (!line.contains("quit") || inShutdown == InShutdown::Nothing)
                return;
            // The reentrant end from inside the running shutdown must itself report success; the
            // outer end then returns what the finished column says.
            QVERIFY(link.end());
            if (inShutdown == InShutdown::EndAndMake)
                link.make();
        });
    }
    // Two units on channels 0 and 1 are registered so that end has units to let go of.
    RegistryFixture::fill({{0, 1, 200, true}, {1, 5, 3, false}});

    QCOMPARE(link.end(), finished);

    QCOMPARE(seen, steps);
    // End makes every guard taken before it stale, while a guard taken afterwards matches the
    // current link.
    QVERIFY(!before.sameLink());
    QVERIFY(LinkGuard().sameLink());
    QVERIFY(ncbs.units.empty());
    QVERIFY(ncbs.byChannel.empty());
    QVERIFY(ncbs.byAddress.empty());
    // The units and both lookup maps are cleared, but one info record is kept in ncbs.infos.
    QCOMPARE(ncbs.infos.size(), std::size_t(1));
    QCOMPARE(link.driver() != nullptr, linkAfter);
    // The link made inside the shutdown is discarded here so it does not outlive the row.
    if (linkAfter)
        link.discard();
}

QTEST_MAIN(TestDriverLink)
#include "tst_driverlink.moc"
