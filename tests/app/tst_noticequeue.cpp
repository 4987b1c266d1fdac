// The main window's notice queue: how the notices that the driver's events leave are merged,
// bounded and shown, and what the shown ones do to the connection and the pages.
#include "driver.h"
#include "globals.h"
#include "mainwindow.h"
#include "modalanswerer.h"
#include "silentlinktesting.h"
#include "timedwait.h"
#include "windowtesting.h"

#include <QAction>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolBox>
#include <QtTest>

#include <string>

namespace {

// -1 when no tick is pending.
int pendingTickRemaining(MainWindow& window)
{
    // The time left is in milliseconds until the drain tick fires.
    return child<QTimer>(window, "infoTimer")->remainingTime();
}

} // namespace

// Each test gets a window in init and starts a silent link itself; nothing here starts a real
// driver.
class TestNoticeQueue : public SilentLinkTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void floodOfNoticesIsMergedAndBounded();
    void laterNoticesNeverPostponeWaitingOnes();
    void mergedAndDroppedNoticesAreTold();
    void eventsAreShownInQueueOrder();
    void eventsWhileStoppedAreDropped();
    void connectedShowsAddressAndFreesRequests();
    void refreshIsGuarded_data();
    void refreshIsGuarded();
    void connectionLostAnsweredNoDropsTheRest();
    void emptyTickEndsOnlyAnUnansweredConnection();
};

void TestNoticeQueue::init()
{
    openWindow();
}

void TestNoticeQueue::cleanup()
{
    closeWindow();
}

void TestNoticeQueue::floodOfNoticesIsMergedAndBounded()
{
    startSilentLink();
    // The three equal errors merge into one entry with repeats 3; of the hundred distinct ones
    // only maxWaiting minus one fit beside it.
    for (int i = 0; i < 3; ++i)
        window->events().send(Event::Error, "same");
    for (int i = 0; i < 100; ++i)
        window->events().send(Event::Error, "error " + std::to_string(i));
    // A state change is kept however full the queue is, once per type.
    window->events().send(Event::Fatal, "gone");
    window->events().send(Event::Fatal, "gone again");

    QStringList kept;
    while (!window->events().empty()) {
        const Event event = window->events().next();
        // Types print as numbers, 2 for Error and 3 for Fatal in the expected strings below.
        kept << QStringLiteral("%1 %2 x%3").arg(event.type).arg(QString::fromStdString(event.text)).arg(event.repeats);
    }
    QStringList expected{"2 same x3"};
    for (int i = 0; i < int(EventQueue::maxWaiting) - 1; ++i)
        expected << QStringLiteral("2 error %1 x1").arg(i);
    expected << "3 gone x2";
    QCOMPARE(kept, expected);
    QCOMPARE(window->events().takeDropped(), 100 - int(EventQueue::maxWaiting) + 1);
    // takeDropped hands out the count and resets it, so a second call gives 0.
    QCOMPARE(window->events().takeDropped(), 0);
}

void TestNoticeQueue::laterNoticesNeverPostponeWaitingOnes()
{
    startSilentLink();
    window->events().send(Event::Error, "first");
    const int firstRemaining = pendingTickRemaining(*window);
    // The short sleep lets a rearmed timer show itself: a send that restarted it would leave more
    // time than the first look saw.
    QTest::qSleep(5);
    window->events().send(Event::Error, "second");
    // On a loaded machine the tick may already be due at either look; a restart would be due later.
    const int remaining = pendingTickRemaining(*window);
    QVERIFY2(remaining < firstRemaining || remaining == 0,
             qPrintable(QStringLiteral("%1 then %2").arg(firstRemaining).arg(remaining)));

    ModalAnswerer answerer;
    TIMED_COMPARE(answerer.count(), 2, 20000);
    // Both notices show in the order sent, from the tick the first one armed.
    QCOMPARE(answerer.texts(), (QStringList{"first", "second"}));
}

void TestNoticeQueue::mergedAndDroppedNoticesAreTold()
{
    startSilentLink();
    ModalAnswerer answerer;
    window->events().send(Event::Warning, "same");
    window->events().send(Event::Warning, "same");
    for (int i = 0; i < 40; ++i)
        window->events().send(Event::Error, "error " + std::to_string(i));
    // Boxes: the merged warning, maxWaiting minus one errors, and one last Warning box counting
    // the forty errors that did not fit, 40 - (maxWaiting - 1).
    const int shown = int(EventQueue::maxWaiting);
    TIMED_COMPARE(answerer.count(), shown + 1, 20000);
    QCOMPARE(answerer.texts().first(), QStringLiteral("same\n(received 2 times)"));
    QCOMPARE(answerer.titles().last(), QStringLiteral("Warning"));
    QCOMPARE(answerer.texts().last(), QStringLiteral("%1 further notices were not shown").arg(40 - shown + 1));
}

void TestNoticeQueue::eventsAreShownInQueueOrder()
{
    startSilentLink();
    ModalAnswerer answerer;
    window->events().send(Event::Information, "one");
    window->events().send(Event::Warning, "two");
    // Type 9 gets no box: four boxes come of five notices, the Error titled Information with the
    // Critical icon, and the link stays up.
    window->events().send(Event::EventType(9), "nine");
    window->events().send(Event::Error, "three");
    window->events().send(Event::Message, "four");
    TIMED_COMPARE(answerer.count(), 4, 20000);
    QCOMPARE(answerer.titles(), (QStringList{"Information", "Warning", "Information", "Message"}));
    QCOMPARE(answerer.texts(), (QStringList{"one", "two", "three", "four"}));
    QCOMPARE(answerer.seen().at(2).icon, QMessageBox::Critical);
    QVERIFY(window->events().empty());
    QVERIFY(window->link() != nullptr);
}

void TestNoticeQueue::eventsWhileStoppedAreDropped()
{
    startSilentLink();
    // After stop, even Fatal and ConnectionLost are discarded at the tick without any box.
    window->stop();
    ModalAnswerer answerer;
    for (const Event::EventType type : {Event::Error, Event::Fatal, Event::ConnectionLost, Event::Message})
        window->events().send(type, "dropped");
    window->on_infoTimer();
    QVERIFY(window->events().empty());
    QCOMPARE(answerer.count(), 0);
}

void TestNoticeQueue::connectedShowsAddressAndFreesRequests()
{
    startSilentLink();
    // These infos only queue notices; the connected state, the address and the freed request
    // follow at the next tick.
    window->on_info(info("channels", QJsonArray{channel(0, "COM3")}));
    window->on_info(info("connect_indication", indication(0, QJsonArray{5, 3})));
    window->on_info(info("init_done"));
    auto* scenarioPage = child<QWidget>(*window, "scenariosPage");
    QVERIFY(!scenarioPage->isEnabled());
    QVERIFY(requestPending);

    ModalAnswerer answerer;
    window->on_infoTimer();
    QCOMPARE(answerer.titles(), QStringList{"Connection established"});
    // The address 5.3 shows as two fields padded to three digits.
    QCOMPARE(child<QLineEdit>(*window, "liveIP1")->text(), QStringLiteral("005"));
    QCOMPARE(child<QLineEdit>(*window, "liveIP2")->text(), QStringLiteral("003"));
    QAction* connectEntry = child<QAction>(*window, "actionConnectDriver");
    QVERIFY(connectEntry->isEnabled());
    QCOMPARE(connectEntry->text(), QStringLiteral("Disconnect Driver"));
    QVERIFY(!requestPending);
    QVERIFY(scenarioPage->isEnabled());
}

void TestNoticeQueue::refreshIsGuarded_data()
{
    QTest::addColumn<bool>("pending");
    QTest::addColumn<bool>("linked");
    QTest::addColumn<bool>("refreshed");

    // Only a free, linked window refreshes the page; a pending request or no link leaves it
    // disabled.
    QTest::newRow("free") << false << true << true;
    QTest::newRow("request pending") << true << true << false;
    QTest::newRow("no link") << false << false << false;
}

void TestNoticeQueue::refreshIsGuarded()
{
    QFETCH(bool, pending);
    QFETCH(bool, linked);
    QFETCH(bool, refreshed);

    startSilentLink();
    if (!linked)
        window->stop();
    requestPending = pending;
    auto* toolBox = child<QToolBox>(*window, "toolBox");
    auto* scenarioPage = child<QWidget>(*window, "scenariosPage");
    // Showing another page and coming back refreshes through the tool box itself.
    toolBox->setCurrentIndex(2);
    toolBox->setCurrentIndex(0);
    QCOMPARE(toolBox->currentWidget(), scenarioPage);
    QCOMPARE(scenarioPage->isEnabled(), refreshed);

    // An update notice refreshes the same way.
    scenarioPage->setEnabled(false);
    window->events().send(Event::Update, std::string());
    window->on_infoTimer();
    // While stopped the Update notice is dropped like any other, so the page keeps the state set
    // just above.
    QCOMPARE(scenarioPage->isEnabled(), refreshed && linked);
}

void TestNoticeQueue::connectionLostAnsweredNoDropsTheRest()
{
    startSilentLink();
    // Answering No to the retry question ends the link and empties the queue, so the Error queued
    // behind is never shown.
    ModalAnswerer answerer(QMessageBox::No);
    window->events().send(Event::ConnectionLost, "line down");
    window->events().send(Event::Error, "behind it");
    window->on_infoTimer();
    QCOMPARE(answerer.titles(), (QStringList{"Connection lost", "Enquiry"}));
    QCOMPARE(answerer.texts(), (QStringList{"line down", "Try again?"}));
    QCOMPARE(window->link(), nullptr);
    QVERIFY(window->events().empty());
    QCOMPARE(statusText(*window), QStringLiteral("Not connected"));
}

void TestNoticeQueue::emptyTickEndsOnlyAnUnansweredConnection()
{
    startSilentLink();
    ModalAnswerer answerer(QMessageBox::No);
    // Notices that another drain took were answered by the driver: the tick changes nothing.
    window->events().send(Event::Update, std::string());
    // The queue is empty at the tick, yet the notices taken elsewhere count as the driver's
    // answer, so no box appears.
    takeNotices();
    window->on_infoTimer();
    QCOMPARE(answerer.count(), 0);
    QVERIFY(window->link() != nullptr);

    // Nothing came since the tick was armed: the driver no longer answers.
    window->events().send(Event::Update, std::string());
    // Clearing right after the send leaves the armed tick with nothing that came through, which
    // the window takes for a silent driver.
    window->events().clear();
    window->on_infoTimer();
    QCOMPARE(answerer.titles(), (QStringList{"Connection lost", "Enquiry"}));
    QCOMPARE(answerer.texts(), (QStringList{"No answer from driver", "Try again?"}));
    QCOMPARE(window->link(), nullptr);
    QCOMPARE(statusText(*window), QStringLiteral("Not connected"));
}

QTEST_MAIN(TestNoticeQueue)
#include "tst_noticequeue.moc"
