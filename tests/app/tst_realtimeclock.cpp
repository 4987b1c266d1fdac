// The real-time clock dialog of a main window connected to the scripted fake driver.
#include "driver.h"
#include "globals.h"
#include "linktesting.h"
#include "mainwindow.h"
#include "modalanswerer.h"
#include "modaldeadline.h"
#include "setrealtimeclockdialog.h"
#include "settings.h"
#include "testpaths.h"
#include "timedwait.h"
#include "windowtesting.h"

#include <QAction>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace FakeDriverScript;
using namespace LinkTesting;

namespace {

const int waitMs = 20000;
// The limit given to ModalDeadline in run, and the delay of the guard in
// failureFromTheMenuIsToldOnce, after which a dialog still open counts as stuck.
const int runGuardMs = 60000;
const QString dialogTitle = QStringLiteral("Set Realtime Clock");
// An id that the dialog never sends, so frames carrying it belong to some other request; it has
// the same 38-character form as real ids, which pollsEveryFiveSeconds checks.
const QString otherId = QStringLiteral("{00000000-0000-0000-0000-000000000001}");

// A clock as the driver sends it, with a two-digit year and dow 5, shown as fridayLine:
// day.month.year and hour:min:sec, each zero-padded to two digits.
const QJsonObject friday{{"dow", 5}, {"day", 5}, {"month", 3}, {"year", 21}, {"hour", 7}, {"min", 4}, {"sec", 9}};
const QString fridayLine = QStringLiteral("Friday 05.03.21 07:04:09");
// With dow 7 and the last second but one of '99, this clock shows as "Sunday 31.12.99 23:59:58" in
// refusedSetIsReported.
const QJsonObject sunday{{"dow", 7}, {"day", 31}, {"month", 12}, {"year", 99}, {"hour", 23}, {"min", 59}, {"sec", 58}};

QString field(SetRealtimeClockDialog& dialog, const char* name)
{
    return dialog.findChild<QLineEdit*>(QLatin1String(name))->text();
}

QPushButton* setButton(SetRealtimeClockDialog& dialog)
{
    return dialog.findChild<QPushButton*>(QStringLiteral("setButton"));
}

// Icons are compared by their 64x64 renderings; an icon that fails to load renders as a null image
// and is never counted as a match.
bool shows(QPushButton* button, const char* iconPath)
{
    const QImage wanted = QIcon(QLatin1String(iconPath)).pixmap(64, 64).toImage();
    return !wanted.isNull() && button->icon().pixmap(64, 64).toImage() == wanted;
}

// The texts of the boxes that the dialog itself showed.
QStringList dialogBoxTexts(const ModalAnswerer& answerer)
{
    QStringList texts;
    for (const ModalAnswerer::Seen& box : answerer.seen()) {
        // Boxes from the main window carry other titles, such as "Information", and are left out.
        if (box.title == dialogTitle)
            texts << box.text;
    }
    return texts;
}

} // namespace

class TestRealtimeClock : public WindowTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void nothingShownWithoutLinkOrUnit_data();
    void nothingShownWithoutLinkOrUnit();
    void pollsEveryFiveSeconds();
    void setWhileReadingFollowsTheReply();
    void setInIdleGoesOutAtOnce();
    void refusedSetIsReported();
    void repliesToOtherRequestsAreIgnored();
    void failedReadClosesWithoutABoxOfItsOwn();
    void failureFromTheMenuIsToldOnce_data();
    void failureFromTheMenuIsToldOnce();
    void linkFailureCloses();
    void linkStoppingCloses();
    void closeRequestWaitsForTheReply();
    void noAnswerKeepsReadingUntilClosed();
    void enterSendsNothing_data();
    void enterSendsNothing();

private:
    // Writes the connection script followed by clockLines, starts the window with the fake driver,
    // waits for the connection toast and for no pending request, then clears the answerer and
    // starts recording requests.
    void connectByScript(const QStringList& clockLines);
    // Runs the dialog; stop() ends it from inside, and a minute without an end rejects it.
    int run(SetRealtimeClockDialog& dialog);

    // Records every box shown during a test; it is built anew in init.
    std::unique_ptr<ModalAnswerer> answerer;
    // Built only once the connection is up, so it holds the dialog's requests and none of the
    // connection's.
    std::unique_ptr<SentRequests> sent;
};

void TestRealtimeClock::init()
{
    openWindow();
    answerer = std::make_unique<ModalAnswerer>();
}

void TestRealtimeClock::cleanup()
{
    // Dropped before the window closes, because it was built on the window's link.
    sent.reset();
    closeWindow();
    answerer.reset();
}

void TestRealtimeClock::connectByScript(const QStringList& clockLines)
{
    const QString path = home->filePath(QStringLiteral("script.txt"));
    writeFile(path, (oneNcbConnection() + clockLines).join(QLatin1Char('\n')).toUtf8());
    qputenv("FAKEDRIVER_SCRIPT", path.toUtf8());
    settings->load(Settings::settings_t::all);
    settings->driver = TestPaths::fakeDriver().toStdString();
    window->setSettings(qApp, settings.get());
    window->show();
    window->start();
    // The connection is done only after its toast appears and then closes; the toast closing is
    // what clears requestPending.
    TIMED_VERIFY(answerer->titles().contains(QStringLiteral("Connection established")), waitMs);
    TIMED_VERIFY(!requestPending, waitMs);
    // Cleared so that later checks see only the boxes of the test itself.
    answerer->clear();
    sent = std::make_unique<SentRequests>(window->link());
}

int TestRealtimeClock::run(SetRealtimeClockDialog& dialog)
{
    ModalDeadline deadline(dialog, runGuardMs);
    return dialog.exec();
}

void TestRealtimeClock::nothingShownWithoutLinkOrUnit_data()
{
    QTest::addColumn<bool>("withLink");
    QTest::newRow("no link") << false;
    QTest::newRow("no current unit") << true;
}

void TestRealtimeClock::nothingShownWithoutLinkOrUnit()
{
    QFETCH(bool, withLink);
    Driver link;
    // Both rows run without a current unit; the "no link" row also passes a null link.
    currentNCB = &NCB::Null;
    SetRealtimeClockDialog dialog(window.get(), withLink ? &link : nullptr);
    bool shown = false;
    ModalAnswerer watcher(QMessageBox::NoButton);
    watcher.whileShown<SetRealtimeClockDialog>([&](SetRealtimeClockDialog*) { shown = true; });
    // exec ends at once with 0 (Rejected) and the dialog is never shown modally.
    QCOMPARE(run(dialog), 0);
    QVERIFY(!shown);
    QVERIFY(!dialog.isVisible());
}

void TestRealtimeClock::pollsEveryFiveSeconds()
{
    // The first read gets friday; the second is awaited but never answered, so the dialog waits on
    // it until the test accepts.
    connectByScript({"await getRTC", replyLine(compact(friday)), "await getRTC"});
    SetRealtimeClockDialog dialog(window.get(), window->link());
    QStringList linesAtRequest;
    // Runs as each request goes out, taking both fields as they stand at that moment.
    sent->onRequest = [&](const QJsonObject&) {
        linesAtRequest << field(dialog, "ncbField") + "|" + field(dialog, "computerField");
        // After the second read the accept is queued, so exec returns once the current handler is
        // done.
        if (sent->requests.size() == 2)
            QTimer::singleShot(0, &dialog, &QDialog::accept);
    };
    QCOMPARE(run(dialog), int(QDialog::Accepted));

    QCOMPARE(sent->commands(), (QStringList{"getRTC", "getRTC"}));
    // At the first read nothing has arrived yet, so both fields are empty and the line is just the
    // separator.
    QCOMPARE(linesAtRequest.at(0), QStringLiteral("|"));
    // By the second read the unit field shows friday, and the computer field also holds text.
    QVERIFY(linesAtRequest.at(1).startsWith(fridayLine + "|"));
    QVERIFY(linesAtRequest.at(1).size() > fridayLine.size() + 1);
    QVERIFY2(sent->times.at(1) - sent->times.at(0) >= SetRealtimeClockDialog::pollIntervalMs,
             qPrintable(QString::number(sent->times.at(1) - sent->times.at(0))));
    for (const QJsonObject& request : sent->requests) {
        QCOMPARE(request.value("ch").toInt(-1), 0);
        // 38 characters, the same form as otherId.
        QCOMPARE(request.value("id").toString().size(), 38);
        QVERIFY(!request.contains("data"));
    }
    QVERIFY(sent->requests.at(0).value("id") != sent->requests.at(1).value("id"));
}

void TestRealtimeClock::setWhileReadingFollowsTheReply()
{
    connectByScript({"await getRTC", replyLine(compact(friday)), "await setRTC", replyLine("true"), "await getRTC"});
    SetRealtimeClockDialog dialog(window.get(), window->link());
    QList<bool> runningIcon;
    sent->onRequest = [&](const QJsonObject&) {
        // Set is pressed while the first read is still on its way.
        if (sent->requests.size() == 1)
            setButton(dialog)->click();
        // One entry per request, so the three entries belong to getRTC, setRTC and getRTC in that
        // order.
        runningIcon << shows(setButton(dialog), ":/res/running.ico");
        if (sent->requests.size() == 3)
            QTimer::singleShot(0, &dialog, &QDialog::accept);
    };
    QCOMPARE(run(dialog), int(QDialog::Accepted));

    QCOMPARE(sent->commands(), (QStringList{"getRTC", "setRTC", "getRTC"}));
    // The running icon is there from the press until the set's reply; by the third request it has
    // gone back to start.
    QCOMPARE(runningIcon, (QList<bool>{true, true, false}));
    QVERIFY(shows(setButton(dialog), ":/res/start.ico"));
    QCOMPARE(field(dialog, "ncbField"), fridayLine);

    const QJsonObject data = sent->requests.at(1).value("data").toObject();
    // The key order is alphabetical, as QJsonObject keeps its keys sorted.
    QCOMPARE(data.keys(), (QStringList{"day", "dow", "hour", "min", "month", "sec", "year"}));
    // The year goes out as two digits above 2000, so the time sent can be rebuilt and must be
    // within a minute of now.
    const QDateTime sentTime(QDate(2000 + data.value("year").toInt(), data.value("month").toInt(), data.value("day").toInt()),
                             QTime(data.value("hour").toInt(), data.value("min").toInt(), data.value("sec").toInt()));
    QVERIFY(qAbs(sentTime.secsTo(QDateTime::currentDateTime())) < 60);
    // dow counts from Monday as 1 to Sunday as 7, the same as QDate::dayOfWeek.
    QCOMPARE(data.value("dow").toInt(), sentTime.date().dayOfWeek());
    QCOMPARE(sent->requests.at(1).value("ch").toInt(-1), 0);
}

void TestRealtimeClock::setInIdleGoesOutAtOnce()
{
    connectByScript({"await getRTC", replyLine(compact(friday)), "await setRTC", replyLine("true"), "await getRTC"});
    SetRealtimeClockDialog dialog(window.get(), window->link());
    bool pressed = false;
    bool pressing = false;
    bool iconChanged = false;
    bool sentByThePress = false;
    // Once the first clock is shown the dialog rests for five seconds; Set does not wait for that.
    ModalAnswerer watcher(QMessageBox::NoButton);
    watcher.whileShown<SetRealtimeClockDialog>([&](SetRealtimeClockDialog* shown) {
        // Pressed once, as soon as the first reading is shown, which is while the dialog rests
        // between polls.
        if (!pressed && field(*shown, "ncbField") == fridayLine) {
            pressed = true;
            pressing = true;
            // pressing is true only while click() runs, so a setRTC sent during it shows that the
            // press sent the request straight away.
            setButton(*shown)->click();
            pressing = false;
            // Right after the press the button must still show the start icon.
            iconChanged = !shows(setButton(*shown), ":/res/start.ico");
        }
    });
    sent->onRequest = [&](const QJsonObject& request) {
        if (request.value("cmd") == "setRTC")
            sentByThePress = pressing;
        if (sent->requests.size() == 3)
            QTimer::singleShot(0, &dialog, &QDialog::accept);
    };
    QCOMPARE(run(dialog), int(QDialog::Accepted));
    QCOMPARE(sent->commands(), (QStringList{"getRTC", "setRTC", "getRTC"}));
    QVERIFY(sentByThePress);
    QVERIFY(!iconChanged);
}

// A reply without "result" is no driver error: the dialog tells of it and goes on.
void TestRealtimeClock::refusedSetIsReported()
{
    connectByScript({"await getRTC", replyLine(compact(friday)), "await setRTC", "out {\"id\":\"$id\",\"ch\":0}\\0",
                     "await getRTC", replyLine(compact(sunday)), "await getRTC"});
    SetRealtimeClockDialog dialog(window.get(), window->link());
    sent->onRequest = [&](const QJsonObject&) {
        // Set is pressed during the first read, and the dialog is accepted at the fourth request.
        if (sent->requests.size() == 1)
            setButton(dialog)->click();
        if (sent->requests.size() == 4)
            QTimer::singleShot(0, &dialog, &QDialog::accept);
    };
    QCOMPARE(run(dialog), int(QDialog::Accepted));
    QCOMPARE(sent->commands(), (QStringList{"getRTC", "setRTC", "getRTC", "getRTC"}));
    // Exactly one box under the dialog's title for the reply without "result".
    QCOMPARE(dialogBoxTexts(*answerer), QStringList{"The NCB refused the new time"});
    QVERIFY(shows(setButton(dialog), ":/res/start.ico"));
    // The read after the refusal is shown, so polling went on.
    QCOMPARE(field(dialog, "ncbField"), QStringLiteral("Sunday 31.12.99 23:59:58"));
}

void TestRealtimeClock::repliesToOtherRequestsAreIgnored()
{
    // A frame for otherId carrying sunday comes before the real friday reply.
    connectByScript({"await getRTC", frameLine({{"id", otherId}, {"ch", 0}, {"result", sunday}}),
                     replyLine(compact(friday)), "await getRTC"});
    SetRealtimeClockDialog dialog(window.get(), window->link());
    QString lineAtSecondRead;
    sent->onRequest = [&](const QJsonObject&) {
        if (sent->requests.size() == 2) {
            lineAtSecondRead = field(dialog, "ncbField");
            QTimer::singleShot(0, &dialog, &QDialog::accept);
        }
    };
    QCOMPARE(run(dialog), int(QDialog::Accepted));
    // The second read finds friday, not sunday: the foreign frame changed nothing.
    QCOMPARE(lineAtSecondRead, fridayLine);
    QCOMPARE(dialogBoxTexts(*answerer), QStringList());
}

// The driver's error is the main window's to tell.
void TestRealtimeClock::failedReadClosesWithoutABoxOfItsOwn()
{
    // The read fails with an exception reply, so the dialog is rejected and its field stays empty.
    connectByScript({"await getRTC", "out {\"exception\":\"no clock\",\"erc\":4104,\"ch\":0,\"id\":\"$id\"}\\0"});
    SetRealtimeClockDialog dialog(window.get(), window->link());
    QCOMPARE(run(dialog), int(QDialog::Rejected));
    QCOMPARE(dialogBoxTexts(*answerer), QStringList());
    QCOMPARE(field(dialog, "ncbField"), QString());
}

void TestRealtimeClock::failureFromTheMenuIsToldOnce_data()
{
    QTest::addColumn<QStringList>("clockLines");
    QTest::addColumn<bool>("pressSet");
    QTest::addColumn<QString>("told");

    // Per row, the main window's text is a message that follows from erc (4100 gives "Missing
    // parameter", 4104 gives "Not connected"), a newline, then the driver's exception text.
    QTest::newRow("refused set")
        << QStringList{"await getRTC", replyLine(compact(friday)), "await setRTC",
                       "out {\"exception\":\"clock refused\",\"erc\":4100,\"ch\":0,\"id\":\"$id\"}\\0"}
        << true << "Missing parameter\nclock refused";
    QTest::newRow("failed read")
        << QStringList{"await getRTC", "out {\"exception\":\"no clock\",\"erc\":4104,\"ch\":0,\"id\":\"$id\"}\\0"}
        << false << "Not connected\nno clock";
    QTest::newRow("error of another request")
        << QStringList{"await getRTC", frameLine({{"exception", "not yours"}, {"erc", 4100}, {"ch", 0}, {"id", otherId}})}
        << false << "Missing parameter\nnot yours";
}

// Any driver error ends the dialog; the main window tells it in its one box, whatever request
// it was for.
void TestRealtimeClock::failureFromTheMenuIsToldOnce()
{
    QFETCH(QStringList, clockLines);
    QFETCH(bool, pressSet);
    QFETCH(QString, told);

    connectByScript(clockLines);
    sent->onRequest = [&](const QJsonObject&) {
        // The dialog is opened by the menu action, so it is looked up among the window's children.
        auto* dialog = window->findChild<SetRealtimeClockDialog*>();
        if (dialog != nullptr && pressSet && sent->requests.size() == 1)
            setButton(*dialog)->click();
    };
    bool ended = false;
    // If the dialog is still open after the guard time, it is rejected and ended is set, which
    // fails the check below.
    QTimer::singleShot(runGuardMs, window.get(), [this, &ended] {
        if (auto* dialog = window->findChild<SetRealtimeClockDialog*>()) {
            ended = true;
            dialog->reject();
        }
    });
    // trigger runs the dialog modally and returns only once it has closed.
    window->findChild<QAction*>(QStringLiteral("actionSetRealtimeClock"))->trigger();
    QVERIFY2(!ended, "the dialog stayed open");
    QCOMPARE(sent->commands(), pressSet ? (QStringList{"getRTC", "setRTC"}) : QStringList{"getRTC"});
    // Whatever the window queued meanwhile has been shown.
    TIMED_VERIFY(window->events().empty() && !window->infoTimerPending(), waitMs);
    // Exactly one box, titled Information, with the row's text.
    QCOMPARE(answerer->texts(), QStringList{told});
    QCOMPARE(answerer->titles(), QStringList{"Information"});
}

void TestRealtimeClock::linkFailureCloses()
{
    // A frame that is not JSON breaks the link after the first read; the dialog is rejected and
    // shows no box of its own.
    connectByScript({"await getRTC", "out no json\\0"});
    SetRealtimeClockDialog dialog(window.get(), window->link());
    QCOMPARE(run(dialog), int(QDialog::Rejected));
    QCOMPARE(sent->commands(), QStringList{"getRTC"});
    QCOMPARE(dialogBoxTexts(*answerer), QStringList());
}

void TestRealtimeClock::linkStoppingCloses()
{
    connectByScript({"await getRTC"});
    SetRealtimeClockDialog dialog(window.get(), window->link());
    // stop is queued, so it runs after the read has gone out; afterwards the window has no link.
    sent->onRequest = [&](const QJsonObject&) { QTimer::singleShot(0, window.get(), [this] { window->stop(); }); };
    QCOMPARE(run(dialog), int(QDialog::Rejected));
    QCOMPARE(window->link(), nullptr);
    QCOMPARE(dialogBoxTexts(*answerer), QStringList());
}

void TestRealtimeClock::closeRequestWaitsForTheReply()
{
    connectByScript({"await getRTC", replyLine(compact(friday))});
    SetRealtimeClockDialog dialog(window.get(), window->link());
    bool stayedOpen = false;
    // Asked to close while the reading is on its way.
    sent->onRequest = [&](const QJsonObject&) {
        // A close asked for while the read is pending leaves the dialog visible.
        dialog.close();
        stayedOpen = dialog.isVisible();
    };
    // Once the reply has arrived the dialog ends as rejected, with friday shown and no further
    // read sent.
    QCOMPARE(run(dialog), int(QDialog::Rejected));
    QVERIFY(stayedOpen);
    QCOMPARE(field(dialog, "ncbField"), fridayLine);
    QCOMPARE(sent->commands(), QStringList{"getRTC"});
}

// Only the operator ends the wait: the first close request waits for the answer, the second
// closes.
void TestRealtimeClock::noAnswerKeepsReadingUntilClosed()
{
    connectByScript({"await getRTC"});
    SetRealtimeClockDialog dialog(window.get(), window->link());
    QStringList runningTimers;
    bool stayedOpen = false;
    sent->onRequest = [&](const QJsonObject&) {
        // Queued so that it runs inside exec after the read has been sent.
        QTimer::singleShot(0, &dialog, [&] {
            // While the read waits for its answer no timer of the dialog may run; the expected
            // list is empty.
            for (const QTimer* timer : dialog.findChildren<QTimer*>()) {
                if (timer->isActive())
                    runningTimers << QString::number(timer->interval());
            }
            dialog.close();
            stayedOpen = dialog.isVisible();
            // The second close ends the dialog even though no answer ever came.
            dialog.close();
        });
    };
    QCOMPARE(run(dialog), int(QDialog::Rejected));
    QCOMPARE(runningTimers, QStringList());
    QVERIFY(stayedOpen);
    QCOMPARE(dialogBoxTexts(*answerer), QStringList());
    QCOMPARE(sent->commands(), QStringList{"getRTC"});
}

void TestRealtimeClock::enterSendsNothing_data()
{
    QTest::addColumn<bool>("focusOnSet");
    QTest::newRow("focus where the dialog puts it") << false;
    QTest::newRow("focus on Set") << true;
}

void TestRealtimeClock::enterSendsNothing()
{
    QFETCH(bool, focusOnSet);
    connectByScript({"await getRTC", replyLine(compact(friday)), "await getRTC"});
    SetRealtimeClockDialog dialog(window.get(), window->link());
    bool typed = false;
    ModalAnswerer watcher(QMessageBox::NoButton);
    watcher.whileShown<SetRealtimeClockDialog>([&](SetRealtimeClockDialog* shown) {
        // Acts once, after the first reading is shown.
        if (typed || field(*shown, "ncbField") != fridayLine)
            return;
        typed = true;
        // The dialog is made the active window so the key clicks reach its focus widget.
        QApplication::setActiveWindow(shown);
        if (focusOnSet)
            setButton(*shown)->setFocus();
        QWidget* target = shown->focusWidget() != nullptr ? shown->focusWidget() : shown;
        QTest::keyClick(target, Qt::Key_Return);
        QTest::keyClick(target, Qt::Key_Enter);
    });
    // Close is the default: Enter ends the dialog as accepted.
    QCOMPARE(run(dialog), int(QDialog::Accepted));
    QVERIFY(typed);
    // Neither Return nor Enter may send a set, even with focus on Set.
    QVERIFY2(!sent->commands().contains(QStringLiteral("setRTC")), qPrintable(sent->commands().join(',')));
}

QTEST_MAIN(TestRealtimeClock)
#include "tst_realtimeclock.moc"
