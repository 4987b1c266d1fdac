/*
 * Exercises IO_Dialog's transmit, which sends one JSON request over a Driver link and waits
 * modally for its reply. Most tests run it against a scripted fake driver, and the last one
 * against the simulating driver. Each test writes a script with startFake, builds a dialog on the
 * link, and checks the return value, the request and response objects, the global requestPending
 * flag and the monitor lines collected in lines, where cancel frames show up. init installs a
 * current unit and cleanup shuts the link down and resets currentNCB and requestPending, so every
 * test starts with a free link. whenShown and zero-delay QTimer shots run user actions from inside
 * the dialog's modal loop.
 */
#include "driver.h"
#include "filecontent.h"
#include "globals.h"
#include "io_dialog.h"
#include "modalanswerer.h"
#include "modaldeadline.h"
#include "ncb.h"
#include "testpaths.h"
#include "timedwait.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QIcon>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLayout>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Runs action once the dialog is on screen, from inside its modal loop.
void whenShown(IO_Dialog& dialog, std::function<void()> action)
{
    // Parented to the dialog, so the timer goes away with it even when the dialog never shows;
    // polling is needed because transmit only returns after the modal loop ends, so the test body
    // cannot act while it waits.
    auto* poll = new QTimer(&dialog);
    QObject::connect(poll, &QTimer::timeout, &dialog, [poll, &dialog, action] {
        if (!dialog.isVisible())
            return;
        // deleteLater only defers the deletion, so stopping the timer as well keeps a further
        // timeout, for example during a nested loop inside action, from running action a second
        // time.
        poll->deleteLater();
        poll->stop();
        action();
    });
    poll->start(10);
}

} // namespace

// Qt Test case for IO_Dialog: each private slot is a test function, each _data slot supplies rows
// for the slot of the same name, and the members are state that init and cleanup reset between
// functions.
class TestIoDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void accepted_data();
    void accepted();
    void rejectedWithoutResult();
    void linkError_data();
    void linkError();
    void lateExceptionOfCancelledRequest();
    void userCloseSendsCancel_data();
    void userCloseSendsCancel();
    void timeoutSendsCancel();
    void foreignReplyLeavesTransactionPending();
    void progressFillsTheBar();
    void showsOnlyWhenTheReplyTakesLonger_data();
    void showsOnlyWhenTheReplyTakesLonger();
    void userInputDroppedUntilTheDialogShows();
    void dialogIsCentredWhereQtCentresOne();
    void shownDialogHasIconAndFormLimits();
    void nothingSentWithoutLink_data();
    void nothingSentWithoutLink();
    void busyShowsWarningAndSendsNothing();
    void linkDeletedDuringTransaction_data();
    void linkDeletedDuringTransaction();
    void simulatorTransaction_data();
    void simulatorTransaction();

private:
    std::unique_ptr<Driver> startFake(const QString& script);

    // Temporary root for the XDG data and config locations and for the numbered script files.
    QTemporaryDir home;
    // Counter that gives each startFake call its own script file name.
    int scripts = 0;
    // Installed as currentNCB in init so transmit has a current unit; one test swaps in NCB::Null
    // instead.
    NCB unit{0};
    std::unique_ptr<Driver> driver;
    // Monitor lines of the current link, filled through startFake's connection; tests search them
    // for cancel frames and for lines the fake logs.
    QStringList lines;
};

void TestIoDialog::initTestCase()
{
    QVERIFY(home.isValid());
    // Points the XDG locations into the temporary directory, so whatever the code under test
    // stores there stays out of the user's own directories.
    qputenv("XDG_DATA_HOME", home.filePath("data").toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toLocal8Bit());
}

void TestIoDialog::init()
{
    currentNCB = &unit;
    lines.clear();
}

void TestIoDialog::cleanup()
{
    // cleanup runs after failed checks too, so the link is shut down and freed even when a test
    // stopped early; driver may already be null after linkDeletedDuringTransaction.
    if (driver)
        driver->shutdown();
    driver.reset();
    // requestPending is global; left set, it would make the next test's transmit refuse as busy,
    // as busyShowsWarningAndSendsNothing shows.
    currentNCB = &NCB::Null;
    requestPending = false;
}

// A link to the fake driver, connected as after a finished start-up; its traffic goes to lines.
std::unique_ptr<Driver> TestIoDialog::startFake(const QString& script)
{
    // Each call writes a new numbered file, so scripts of earlier calls are kept apart.
    const QString path = home.filePath(QStringLiteral("script%1.txt").arg(++scripts));
    writeFile(path, script.toUtf8());
    // The variable is set before attach, which starts the fake driver from
    // TestPaths::fakeDriver(), so the fake is handed this script.
    qputenv("FAKEDRIVER_SCRIPT", path.toLocal8Bit());

    auto link = std::make_unique<Driver>();
    // Every monitor line of the link, including its logged traffic, is appended to lines for the
    // tests to search.
    connect(link.get(), &Driver::monitor, this, [this](QString line) { lines << line; });
    // A null return makes the caller's QVERIFY(driver) fail the test.
    if (!link->attach(TestPaths::fakeDriver().toStdString()))
        return nullptr;
    // Cleared as it would be once start-up has finished, so the dialog may send on this link.
    requestPending = false;
    return link;
}

void TestIoDialog::accepted_data()
{
    QTest::addColumn<QString>("result");
    QTest::addColumn<QJsonObject>("request");
    QTest::addColumn<int>("expectedChannel");

    // Rows without ch expect channel 0 in both the request and the reply.
    QTest::newRow("number") << "42" << QJsonObject{{"cmd", "getMaxBr"}} << 0;
    QTest::newRow("null") << "null" << QJsonObject{{"cmd", "getMaxBr"}} << 0;
    // The dialog's own id replaces the caller's id, while the caller's channel 2 is kept and comes
    // back in the reply.
    QTest::newRow("caller's id and channel")
        << "[1]" << QJsonObject{{"cmd", "getMaxBr"}, {"id", "{00000000-0000-0000-0000-000000000009}"}, {"ch", 2}} << 2;
}

void TestIoDialog::accepted()
{
    QFETCH(QString, result);
    QFETCH(QJsonObject, request);
    QFETCH(int, expectedChannel);

    // The test relies on $id and $ch standing for the request's id and channel, so the fake echoes
    // them back inside the reply.
    driver = startFake("await getMaxBr\nout {\"id\":\"$id\",\"ch\":$ch,\"result\":" + result + "}\\0");
    QVERIFY(driver);
    const QUuid id = QUuid::createUuid();
    IO_Dialog dialog(nullptr, driver.get(), &id);
    ModalDeadline deadline(dialog);

    // transmit takes the request by reference and fills in id and ch, which the next two checks
    // read back; 1 means a reply with a result arrived.
    QCOMPARE(dialog.transmit(request, 0), 1);
    QCOMPARE(request.value("id").toString(), id.toString());
    QCOMPARE(request.value("ch").toInt(), expectedChannel);
    const QJsonObject reply = dialog.response.object();
    QCOMPARE(reply.value("id").toString(), id.toString());
    QCOMPARE(reply.value("ch").toInt(), expectedChannel);
    // fromJson parses only a top-level array or object, so the result text is wrapped in brackets
    // to turn scalars such as 42 or null into a comparable value; for null, transmit still returns
    // 1.
    QCOMPARE(reply.value("result"), QJsonDocument::fromJson("[" + result.toUtf8() + "]").array().first());
    QVERIFY(!requestPending);
    // A finished transaction sends no cancel.
    QVERIFY(lines.filter("\"cancel\"").isEmpty());
}

void TestIoDialog::rejectedWithoutResult()
{
    // await * takes any request; the reply carries the request's id but only a reason, no result.
    driver = startFake("await *\nout {\"id\":\"$id\",\"reason\":\"no\"}\\0");
    QVERIFY(driver);
    IO_Dialog dialog(nullptr, driver.get(), nullptr);
    ModalDeadline deadline(dialog);
    QJsonObject request{{"cmd", "getCS"}};

    // No result gives 0, while response still holds the reply so the caller can read the reason.
    QCOMPARE(dialog.transmit(request, 0), 0);
    QCOMPARE(dialog.response.object().value("reason").toString(), "no");
    QVERIFY(!requestPending);
    QVERIFY(lines.filter("\"cancel\"").isEmpty());
}

void TestIoDialog::linkError_data()
{
    QTest::addColumn<QString>("answer");

    // Each row fails the transaction differently: an exception tied to the request, one with no
    // id, a frame that cannot be parsed, and the driver process exiting with code 3.
    QTest::newRow("exception of the request") << R"(out {"exception":"boom","erc":4104,"ch":0,"id":"$id"}\0)";
    QTest::newRow("exception without id") << R"(out {"exception":"boom","erc":4104,"ch":0}\0)";
    QTest::newRow("frame that is not JSON") << R"(out garbage\0)";
    QTest::newRow("driver ends with an error code") << "exit 3";
}

void TestIoDialog::linkError()
{
    QFETCH(QString, answer);

    driver = startFake("await *\n" + answer);
    QVERIFY(driver);
    IO_Dialog dialog(nullptr, driver.get(), nullptr);
    ModalDeadline deadline(dialog);
    QJsonObject request{{"cmd", "getCS"}};

    // Every failure ends the wait with 0 and frees the link, and none of them sends a cancel.
    QCOMPARE(dialog.transmit(request, 0), 0);
    QVERIFY(!requestPending);
    QVERIFY(lines.filter("\"cancel\"").isEmpty());
}

// The driver answers a cancelled request with an exception only while the next one waits.
void TestIoDialog::lateExceptionOfCancelledRequest()
{
    const QUuid cancelled = QUuid::createUuid();
    // The fake waits for the first request, its cancel and the second request before answering, so
    // the exception naming the first id can only arrive while the second transaction waits.
    driver = startFake("await PCdownload\nawait cancel\nawait PCdownload\n"
                       "out {\"exception\":\"cancelled\",\"erc\":4104,\"ch\":0,\"id\":\"" + cancelled.toString() + "\"}\\0\n"
                       "out {\"id\":\"$id\",\"ch\":$ch,\"result\":[7]}\\0");
    QVERIFY(driver);
    // The stale exception is expected to surface exactly once as Driver::error, without ending the
    // second transaction.
    QSignalSpy errors(driver.get(), &Driver::error);
    {
        // The scope destroys the first dialog before the second is built.
        IO_Dialog first(nullptr, driver.get(), &cancelled);
        ModalDeadline firstDeadline(first);
        // Closing the dialog once shown cancels the first request, which then returns 0.
        whenShown(first, [&] { first.close(); });
        QJsonObject request{{"cmd", "PCdownload"}};
        QCOMPARE(first.transmit(request, 0), 0);
    }

    IO_Dialog next(nullptr, driver.get(), nullptr);
    ModalDeadline nextDeadline(next);
    QJsonObject request{{"cmd", "PCdownload"}};
    // The second transaction still ends with its own result [7] although the stale exception came
    // first.
    QCOMPARE(next.transmit(request, 0), 1);
    QCOMPARE(next.response.object().value("result").toArray(), QJsonArray{7});
    QCOMPARE(errors.size(), 1);
    QVERIFY(!requestPending);
}

void TestIoDialog::userCloseSendsCancel_data()
{
    QTest::addColumn<QJsonObject>("request");
    QTest::addColumn<bool>("byEscape");
    QTest::addColumn<int>("cancelChannel");

    QTest::newRow("Escape") << QJsonObject{{"cmd", "PCdownload"}} << true << 0;
    QTest::newRow("window closed") << QJsonObject{{"cmd", "PCdownload"}} << false << 0;
    // The cancel goes where the request went, not to the current unit.
    QTest::newRow("request for another channel") << QJsonObject{{"cmd", "PCdownload"}, {"ch", 2}} << true << 2;
}

void TestIoDialog::userCloseSendsCancel()
{
    QFETCH(QJsonObject, request);
    QFETCH(bool, byEscape);
    QFETCH(int, cancelChannel);

    // The fake logs the id and channel of the cancel it receives, which lets the test check where
    // the cancel went.
    driver = startFake("await PCdownload\nawait cancel\nout {\"monitor\":\"cancelled $id on $ch\"}\\0");
    QVERIFY(driver);
    const QUuid id = QUuid::createUuid();
    IO_Dialog dialog(nullptr, driver.get(), &id);
    ModalDeadline deadline(dialog);
    // Runs inside transmit's modal loop; Escape and closing the window are the two ways a user
    // ends the wait here.
    whenShown(dialog, [&] {
        if (byEscape)
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            dialog.close();
    });

    QCOMPARE(dialog.transmit(request, 0), 0);
    QVERIFY(!requestPending);
    // The fake's line arrives after transmit has returned, so it is waited for up to 10 s.
    TIMED_VERIFY(lines.contains("cancelled " + id.toString() + " on " + QString::number(cancelChannel)), 10000);
    // Exactly one cancel frame goes out per user close.
    QCOMPARE(lines.filter("\"cancel\"").size(), 1);
}

void TestIoDialog::timeoutSendsCancel()
{
    // The fake never answers getRelease, so only the 200 ms timeout given to transmit can end the
    // wait.
    driver = startFake("await getRelease\nawait cancel\nout {\"monitor\":\"cancelled $id on $ch\"}\\0");
    QVERIFY(driver);
    const QUuid id = QUuid::createUuid();
    IO_Dialog dialog(nullptr, driver.get(), &id);
    ModalDeadline deadline(dialog);
    QJsonObject request{{"cmd", "getRelease"}};

    QCOMPARE(dialog.transmit(request, 200), 0);
    QVERIFY(!requestPending);
    // The cancel goes to channel 0, as for any request without ch.
    TIMED_VERIFY(lines.contains("cancelled " + id.toString() + " on 0"), 10000);
}

// A reply to some other request must not end the transaction or free the link for a second one.
void TestIoDialog::foreignReplyLeavesTransactionPending()
{
    // The fixed id differs from the dialog's, and the fake never answers the real request.
    driver = startFake("await getNtx\nout {\"id\":\"{00000000-0000-0000-0000-000000000009}\",\"result\":7}\\0\n"
                       "await cancel\nout {\"monitor\":\"cancelled $id on $ch\"}\\0");
    QVERIFY(driver);
    const QUuid id = QUuid::createUuid();
    IO_Dialog dialog(nullptr, driver.get(), &id);
    ModalDeadline deadline(dialog);
    bool pendingAfterForeignReply = false;
    bool foreignReplySeen = false;
    // Driver::receive also fires for the foreign reply; the check is queued with a zero timer so
    // it runs after the dialog's own handler.
    connect(driver.get(), &Driver::receive, this, [&] {
        // Looked at once the dialog has handled the reply too.
        QTimer::singleShot(0, &dialog, [&] {
            foreignReplySeen = true;
            // Still true here means the foreign reply neither ended the transaction nor freed the
            // link.
            pendingAfterForeignReply = requestPending;
            // Rejecting ends the wait, which sends the cancel checked below for the dialog's own
            // id.
            dialog.reject();
        });
    });
    QJsonObject request{{"cmd", "getNtx"}};

    QCOMPARE(dialog.transmit(request, 0), 0);
    QVERIFY(foreignReplySeen);
    QVERIFY(pendingAfterForeignReply);
    QVERIFY(!dialog.response.object().contains("result"));
    TIMED_VERIFY(lines.contains("cancelled " + id.toString() + " on 0"), 10000);
}

// Each dialog sits where Qt puts a dialog of its size over the window, also after the window moved.
void TestIoDialog::dialogIsCentredWhereQtCentresOne()
{
    QWidget window;
    window.setGeometry(100, 100, 900, 700);
    window.show();
    // Shows a plain QDialog of the given size over the same window and returns where Qt placed it;
    // that dialog is destroyed on return.
    const auto qtPlaces = [&window](const QSize& size) {
        QDialog plain(&window);
        plain.resize(size);
        plain.show();
        return plain.pos();
    };
    // The two zero moves check a second dialog at an unchanged spot, and the last one checks
    // placement after the window moved by (200, 50).
    for (const QPoint& moveBy : {QPoint(0, 0), QPoint(0, 0), QPoint(200, 50)}) {
        window.move(window.pos() + moveBy);
        // No link is needed just to show the dialog.
        IO_Dialog dialog(&window, nullptr, nullptr);
        dialog.show();
        QCOMPARE(dialog.pos(), qtPlaces(dialog.size()));
    }
}

// Icon and size limits are settled before the first show; the native window must still get both.
void TestIoDialog::shownDialogHasIconAndFormLimits()
{
    // Reference sizes from the same resource icon the dialog is expected to carry.
    const QList<QSize> iconSizes = QIcon(QStringLiteral(":/res/VELTO.ico")).availableSizes();
    QVERIFY(!iconSizes.isEmpty());
    // Two rounds check that a second dialog, built after the first one was shown, also gets the
    // icon and limits.
    for (int shown = 0; shown < 2; ++shown) {
        IO_Dialog dialog(nullptr, nullptr, nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.windowIcon().availableSizes(), iconSizes);
        // windowHandle exists only once the widget has a native window, so these checks run after
        // qWaitForWindowExposed.
        QCOMPARE(dialog.windowHandle()->icon().availableSizes(), iconSizes);
        QVERIFY(!dialog.layout()->totalMinimumSize().isEmpty());
        // The minimum size must equal the layout's total minimum, and the check above keeps this
        // from passing with an empty size.
        QCOMPARE(dialog.minimumSize(), dialog.layout()->totalMinimumSize());
        QCOMPARE(dialog.windowHandle()->minimumSize(), dialog.minimumSize());
    }
}

void TestIoDialog::progressFillsTheBar()
{
    // A progress frame without id arrives 100 ms before the result, so the bar is set during the
    // wait and is read after transmit returns.
    driver = startFake("await SceneryUpload\nout {\"progress\":40}\\0\nsleep 100\nout {\"id\":\"$id\",\"result\":true}\\0");
    QVERIFY(driver);
    IO_Dialog dialog(nullptr, driver.get(), nullptr);
    ModalDeadline deadline(dialog);
    QJsonObject request{{"cmd", "SceneryUpload"}};

    QCOMPARE(dialog.transmit(request, 0), 1);
    // The bar is looked up by object name, so renaming it in the form breaks this test.
    auto* bar = dialog.findChild<QProgressBar*>("progressBar");
    QVERIFY(bar);
    QCOMPARE(bar->value(), 40);
}

void TestIoDialog::showsOnlyWhenTheReplyTakesLonger_data()
{
    QTest::addColumn<int>("replyAfterMs");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<int>("expected");

    QTest::newRow("reply at once") << 0 << 0 << 1;
    QTest::newRow("reply after a pause") << 1000 << 0 << 1;
    // The fake waits 3 s but transmit gives up after 20 ms, so the result is 0 with one cancel,
    // and the dialog ends before the show delay.
    QTest::newRow("time-out before the dialog shows") << 3000 << 20 << 0;
}

// How fast the fake driver answers is up to the machine, so the check relates what was shown to
// when the reply came: no dialog for a reply well before the delay, and none shown before it.
void TestIoDialog::showsOnlyWhenTheReplyTakesLonger()
{
    QFETCH(int, replyAfterMs);
    QFETCH(int, timeoutMs);
    QFETCH(int, expected);

    // The sleep sets when the fake answers; when the reply actually arrives still depends on the
    // machine.
    driver = startFake(QStringLiteral("await getMaxBr\nsleep %1\nout {\"id\":\"$id\",\"result\":1}\\0").arg(replyAfterMs));
    QVERIFY(driver);
    IO_Dialog dialog(nullptr, driver.get(), nullptr);
    ModalDeadline deadline(dialog);
    QElapsedTimer clock;
    qint64 shownAtMs = -1;
    qint64 endedAtMs = -1;
    // finished marks the end of the dialog's modal loop, whether it was shown or not.
    connect(&dialog, &QDialog::finished, this, [&] { endedAtMs = clock.elapsed(); });
    whenShown(dialog, [&] { shownAtMs = clock.elapsed(); });
    QJsonObject request{{"cmd", "getMaxBr"}};

    clock.start();
    QCOMPARE(dialog.transmit(request, timeoutMs), expected);
    QVERIFY(endedAtMs >= 0);
    // The 9/10 factor leaves room for timer jitter: a transaction over in under 90% of showDelayMs
    // must not have shown the dialog.
    if (endedAtMs < IO_Dialog::showDelayMs * 9 / 10)
        QCOMPARE(shownAtMs, -1);
    // Only a reply more than twice the delay away, with no timeout, is sure to have let the dialog
    // show.
    if (replyAfterMs > 2 * IO_Dialog::showDelayMs && timeoutMs == 0)
        QVERIFY(shownAtMs >= 0);
    // Once shown, it must not have appeared earlier than 90% of the delay.
    if (shownAtMs >= 0)
        QVERIFY(shownAtMs >= IO_Dialog::showDelayMs * 9 / 10);
    QVERIFY(!requestPending);
    // A cancel goes out exactly when no result came, which here is only the time-out row.
    QCOMPARE(lines.filter("\"cancel\"").size(), expected == 1 ? 0 : 1);
}

// Before its dialog shows, a transaction drops the user's clicks and keys as the modal dialog
// would; a message box that opens meanwhile still takes them.
void TestIoDialog::userInputDroppedUntilTheDialogShows()
{
    // The 400 ms pause keeps the transaction waiting while the queued input below is delivered.
    driver = startFake("await getMaxBr\nsleep 400\nout {\"id\":\"$id\",\"result\":1}\\0");
    QVERIFY(driver);
    IO_Dialog dialog(nullptr, driver.get(), nullptr);
    ModalDeadline deadline(dialog);
    QPushButton behind(QStringLiteral("behind"));
    behind.show();
    QVERIFY(QTest::qWaitForWindowExposed(&behind));
    int behindClicks = 0;
    connect(&behind, &QPushButton::clicked, this, [&] { ++behindClicks; });
    bool waiting = false;
    int boxAnswer = -1;
    // The zero timer fires inside transmit's wait, before the reply arrives.
    QTimer::singleShot(0, this, [&] {
        // Records that the input below really arrived during the invisible waiting phase.
        waiting = !dialog.isVisible() && requestPending;
        // Both the click and the Space key would press the button; neither may count while the
        // transaction waits.
        QTest::mouseClick(&behind, Qt::LeftButton);
        QTest::keyClick(&behind, Qt::Key_Space);
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"), QStringLiteral("meanwhile"), QMessageBox::Ok);
        // The box's OK is clicked from within the box's own modal loop, which shows the box still
        // receives input.
        QTimer::singleShot(0, &box, [&box] { QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton); });
        ModalDeadline boxDeadline(box);
        boxAnswer = box.exec();
    });
    QJsonObject request{{"cmd", "getMaxBr"}};

    QCOMPARE(dialog.transmit(request, 0), 1);
    QVERIFY(waiting);
    QCOMPARE(behindClicks, 0);
    QCOMPARE(boxAnswer, int(QMessageBox::Ok));
    // After the transaction, the same click reaches the button again.
    QTest::mouseClick(&behind, Qt::LeftButton);
    QCOMPARE(behindClicks, 1);
}

void TestIoDialog::nothingSentWithoutLink_data()
{
    QTest::addColumn<QString>("situation");

    QTest::newRow("no link") << "no link";
    QTest::newRow("no current unit") << "no current unit";
    QTest::newRow("driver ended") << "driver ended";
}

void TestIoDialog::nothingSentWithoutLink()
{
    QFETCH(QString, situation);

    // The fake exits at once for the ended-driver row; the other rows use an empty script.
    driver = startFake(situation == "driver ended" ? "exit 0" : "");
    QVERIFY(driver);
    if (situation == "driver ended")
        TIMED_VERIFY(!driver->isRunning(), 10000);
    if (situation == "no current unit")
        currentNCB = &NCB::Null;
    IO_Dialog dialog(nullptr, situation == "no link" ? nullptr : driver.get(), nullptr);
    ModalDeadline deadline(dialog);
    QJsonObject request{{"cmd", "getMaxBr"}};
    // Cleared after start-up, so only traffic caused by transmit would be counted.
    lines.clear();

    // Refused at once: the dialog never waits for an answer that cannot come.
    bool shown = false;
    // If the dialog ever shows, it is rejected so the test ends instead of waiting, and shown
    // records the failure.
    whenShown(dialog, [&] {
        shown = true;
        dialog.reject();
    });
    QCOMPARE(dialog.transmit(request, 0), 0);
    QVERIFY(!shown);
    QVERIFY(lines.isEmpty());
    QVERIFY(!requestPending);
}

void TestIoDialog::busyShowsWarningAndSendsNothing()
{
    driver = startFake("");
    QVERIFY(driver);
    // Marks the link busy with another transaction before the dialog is built.
    requestPending = true;
    IO_Dialog dialog(nullptr, driver.get(), nullptr);
    ModalDeadline deadline(dialog);
    QJsonObject request{{"cmd", "getMaxBr"}};
    // Answers the warning box that transmit opens and records its title and text.
    ModalAnswerer answerer;

    QCOMPARE(dialog.transmit(request, 0), 0);
    QCOMPARE(answerer.titles(), QStringList{"Warning"});
    QCOMPARE(answerer.texts(), QStringList{"System busy, try again later"});
    QVERIFY(lines.filter("<<TX>>").isEmpty());
    // The refusal happens before transmit gives the request an id.
    QVERIFY(!request.contains("id"));
}

// The main window deletes the link on a fatal exception; the waiting dialog must end, and must
// not touch the link afterwards (no "cancel" through a deleted link).
// "Try again?" answered Yes during the request makes a new link, which is still starting when
// the dialog returns: its requests stay blocked until it is connected.
void TestIoDialog::linkDeletedDuringTransaction_data()
{
    QTest::addColumn<bool>("newLinkMade");
    QTest::addColumn<bool>("pendingAfter");
    QTest::newRow("no new link") << false << false;
    QTest::newRow("new link made") << true << true;
}

void TestIoDialog::linkDeletedDuringTransaction()
{
    QFETCH(bool, newLinkMade);
    QFETCH(bool, pendingAfter);
    // The fake answers with an exception on channel -1, which the test expects to raise
    // Driver::fatal.
    driver = startFake("await *\nout {\"exception\":\"lost\",\"ch\":-1}\\0");
    QVERIFY(driver);
    IO_Dialog dialog(nullptr, driver.get(), nullptr);
    ModalDeadline deadline(dialog);
    // From the event loop, as the main window's notice drain does.
    connect(driver.get(), &Driver::fatal, this, [this, newLinkMade] {
        // Deleting the Driver is deferred to the event loop, so it is not destroyed inside its own
        // fatal emission.
        QTimer::singleShot(0, this, [this, newLinkMade] {
            driver.reset();
            // A new Driver that is never attached stands for a link still starting up.
            if (newLinkMade)
                driver = std::make_unique<Driver>();
        });
    });
    QJsonObject request{{"cmd", "getMaxBr"}};

    QCOMPARE(dialog.transmit(request, 0), 0);
    // transmit returned after the link was deleted, and driver now holds only what the handler
    // made.
    QCOMPARE(bool(driver), newLinkMade);
    // With a new, unconnected link, requestPending stays set and blocks further requests; without
    // one it is cleared.
    QCOMPARE(bool(requestPending), pendingAfter);
}

void TestIoDialog::simulatorTransaction_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("expected");

    QTest::newRow("known command") << "getMaxBr" << 1;
    QTest::newRow("unknown command") << "noSuchCommand" << 0;
}

void TestIoDialog::simulatorTransaction()
{
    QFETCH(QString, command);
    QFETCH(int, expected);

    // Fails with a message when the simulator binary is not executable, rather than failing later
    // in attach.
    QVERIFY2(QFileInfo(TestPaths::simulator()).isExecutable(), "the simulating driver is not built");
    driver = std::make_unique<Driver>();
    bool initialised = false;
    // Records the init_done event; once true it stays true whatever info follows.
    connect(driver.get(), &Driver::info, this, [&](const QJsonObject& info) {
        initialised = initialised || info.value("event") == "init_done";
    });
    QVERIFY(driver->attach(TestPaths::simulator().toStdString()));
    TIMED_VERIFY(initialised, 10000);
    // Cleared only after init_done, as startFake does right after attach.
    requestPending = false;

    IO_Dialog dialog(nullptr, driver.get(), nullptr);
    ModalDeadline deadline(dialog);
    QJsonObject request{{"cmd", command}};
    QCOMPARE(dialog.transmit(request, 0), expected);
    // A result is present only for the known command.
    QCOMPARE(dialog.response.object().contains("result"), expected == 1);
}

// Builds main with a QApplication, which the widget tests need.
QTEST_MAIN(TestIoDialog)
#include "tst_io_dialog.moc"
