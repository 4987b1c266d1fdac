// The scenario page when the link ends while one of its dialogs is open, and the questions that
// keep scenarios from being lost unseen: before an upload replaces scenarios that were never
// read, and before changes that were not uploaded go with the link.
#include "dialogcanceller.h"
#include "driver.h"
#include "globals.h"
#include "io_dialog.h"
#include "linktesting.h"
#include "modalanswerer.h"
#include "lostlinkuser.h"
#include "mainwindow.h"
#include "ncb.h"
#include "scenariopagetesting.h"
#include "scenariotesting.h"
#include "simulatortesting.h"
#include "terminationsignal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <csignal>
#include <functional>

using namespace ScenarioPageTesting;

namespace {

// The fake driver's NCB 5.3 and its group G 3.1.
const int groupOne = groupId(5, 3, 0);

const QString notDownloaded = QStringLiteral(
    "The scenarios of NCB %1 were not downloaded.\nUpload replaces every scenario on it. Upload anyway?");
const QString changesLost =
    QStringLiteral("The scenario changes of NCB %1 were not uploaded and will be lost.\nContinue?");
const QString plainDisconnect = QStringLiteral("Do you really want to disconnect the NCB?");

// The driver reports a fatal exception once it is sent the request "boom".
const QStringList fatalOnRequest{
    QStringLiteral("await boom"),
    FakeDriverScript::frameLine({{"exception", "boom"}, {"erc", 4096}, {"ch", -1}})};

// Answers one request of any kind, an upload or a download, with an empty list.
const QStringList answerOneRequest{QStringLiteral("await *"), FakeDriverScript::replyLine("[]")};

// The page's actions that run a dialog, and the kinds of change they make.
enum PageAction { Add, EditInGroup, EditInMerged, RemoveInGroup, RemoveInMerged, Clear, Import, Export };
enum Change { NoChange, Added, Edited, Removed, Cleared, Imported, AddedThenUploaded, AddedThenDownloaded };

// Returns the first visible message box that asks to remove, found by its text: either ending in "
// delete?", as "G 3.1: Always delete?" does, or starting with "Delete complete", which is how the
// Clear action's question is matched. It returns nullptr while no such box is shown, so a caller
// can tell that the question has not opened yet.
QMessageBox* visibleQuestion()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        // Hidden boxes that still exist among the top-level widgets are skipped by the visibility
        // check, so a question answered earlier is not found again.
        if (box != nullptr && box->isVisible()
            && (box->text().endsWith(QLatin1String(" delete?")) || box->text().startsWith(QLatin1String("Delete complete"))))
            return box;
    }
    return nullptr;
}

// Returns the first visible scenario editor among the top-level widgets, or nullptr; this is the
// default finder for the Add and Edit actions.
QWidget* visibleEditor()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<SceneryEditor*>(widget) != nullptr && widget->isVisible())
            return widget;
    }
    return nullptr;
}

} // namespace

// Each test row opens the simulator window in init and closes it in cleanup, so every row starts
// from the window that openSimulatorWindow sets up.
class TestScenarioSafety : public SimulatorWindowTest
{
    Q_OBJECT

private slots:
    void init() { openSimulatorWindow(); }
    void cleanup() { closeSimulatorWindow(); }

    void linkEndingInDialogLeavesNothing_data();
    void linkEndingInDialogLeavesNothing();
    void terminationDuringQuestionEndsWithoutAsking_data();
    void terminationDuringQuestionEndsWithoutAsking();
    void uploadOfUnreadNcbAsksFirst_data();
    void uploadOfUnreadNcbAsksFirst();
    void otherGroupsOnNcbSurviveUntilUploadIsConfirmed();
    void disconnectNamesUnsavedChanges_data();
    void disconnectNamesUnsavedChanges();
    void uploadThatDidNotHappenKeepsChangesMarked_data();
    void uploadThatDidNotHappenKeepsChangesMarked();
    void lostChangesAnswerDecides_data();
    void lostChangesAnswerDecides();
    void driverSwitchAsksFirst_data();
    void driverSwitchAsksFirst();
    void questionNamesEveryChangedNcb();

private:
    // Presses the page control that belongs to one PageAction, once; the dialog it opens is left
    // to whatever answerer or user the caller has set up beforehand.
    void runAction(PageAction action);
    // Brings the current NCB into one Change state with every question answered Yes; Edited and
    // Removed act on row 0, so the caller must already show a scenario there.
    void makeChange(Change change);
};

void TestScenarioSafety::runAction(PageAction action)
{
    // The group and merged variants take the same path here, because the caller picks the list
    // that row 0 belongs to through on_groupChange before the call.
    switch (action) {
    case Add:
        press(*window, "addScenarioButton");
        break;
    case EditInGroup:
    case EditInMerged:
        editRow(*window, 0);
        break;
    case RemoveInGroup:
    case RemoveInMerged:
        removeRow(*window, 0);
        break;
    case Clear:
        press(*window, "deleteSceneryButton");
        break;
    case Import:
        press(*window, "importSceneryButton");
        break;
    case Export:
        press(*window, "exportSceneryButton");
        break;
    }
}

// Each of the eight actions gets two rows, 16 in all: one answers No to the retry enquiry after
// the link is lost, and one answers Yes, so that the link is rebuilt while the old dialog is still
// open.
void TestScenarioSafety::linkEndingInDialogLeavesNothing_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<bool>("retry");
    const QList<QPair<const char*, PageAction>> actions{
        {"add", Add},
        {"edit in group list", EditInGroup},
        {"edit in merged list", EditInMerged},
        {"remove from group list", RemoveInGroup},
        {"remove from merged list", RemoveInMerged},
        {"clear group", Clear},
        {"import", Import},
        {"export", Export}};
    for (const auto& action : actions) {
        QTest::addRow("%s, not again", action.first) << int(action.second) << false;
        // The new link's controller is connected while the dialog is still open.
        QTest::addRow("%s, again", action.first) << int(action.second) << true;
    }
}

void TestScenarioSafety::linkEndingInDialogLeavesNothing()
{
    QFETCH(int, action);
    QFETCH(bool, retry);
    const auto pageAction = PageAction(action);
    // The driver runs fatalOnRequest, and the expected boxes show the link lost with "boom" while
    // the action's dialog is open; LateConfirmation confirms that dialog only afterwards.
    connectFakeDriver(fatalOnRequest);
    // From here the test plays the user itself.
    answerer.reset();
    // One scenario of G 3.1 in list 0 gives Edit and Remove a row 0 to act on, and it is the
    // single title checked just below.
    currentNCB->scenarios[0].insert(Scenario(groupOne));
    const bool merged = pageAction == EditInMerged || pageAction == RemoveInMerged;
    // The merged variants pass -1 and still show the same single title, so row 0 is the same
    // scenario in both views.
    window->on_groupChange(merged ? -1 : groupOne);
    QCOMPARE(shownTitles(*window), QStringList{"G 3.1: Always"});
    // The import file exists before the action, so the file dialog can accept it; the export file
    // must never appear, which shows the stale export wrote nothing.
    const QString importFile = home->filePath(QStringLiteral("in.vsc"));
    writeFile(importFile, R"({"scenarios": [{"days": 31, "events": []}]})");
    const QString exportFile = home->filePath(QStringLiteral("out.vsc"));

    // By default the finder looks for a scenario editor, and confirm completes it through
    // confirmEditor and reports true.
    std::function<QWidget*()> find = visibleEditor;
    std::function<bool(QWidget*)> confirm = [](QWidget* editor) {
        confirmEditor(*static_cast<SceneryEditor*>(editor));
        return true;
    };
    // Remove and Clear ask a Yes/No question instead of opening an editor, so they are found with
    // visibleQuestion and confirmed by clicking Yes.
    if (pageAction == RemoveInGroup || pageAction == RemoveInMerged || pageAction == Clear) {
        find = [] { return visibleQuestion(); };
        confirm = [](QWidget* box) {
            static_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click();
            return true;
        };
    } else if (pageAction == Import || pageAction == Export) {
        find = [] { return visibleFileDialog(); };
        // The path is captured by value because the lambda is stored in confirm and outlives this
        // block.
        const QString path = pageAction == Import ? importFile : exportFile;
        confirm = [path](QWidget* dialog) { return acceptPath(*static_cast<QFileDialog*>(dialog), path); };
    }
    // The retry column picks the answer to the "Try again?" enquiry that follows the lost link.
    LateConfirmation user(*window, retry ? QMessageBox::Yes : QMessageBox::No, find, confirm);
    // The new link's controller has a scenario of its own that the old dialog must not touch.
    user.user.onReconnect = [] { currentNCB->scenarios[0].insert(Scenario(groupOne)); };
    // LateConfirmation handles the dialog that this action opens, confirming it only after the
    // link has ended.
    runAction(pageAction);

    QVERIFY(user.confirmed);
    QCOMPARE(user.user.givenUp, QStringList());
    QCOMPARE(user.user.dialogsAfterLoss, QStringList());
    // Without a retry the boxes end at the enquiry; with one they go on, in this order, to the
    // held notice and then the new connection.
    const QStringList lost{"Error: System error\nboom", "Connection lost: System error\nboom", "Enquiry: Try again?"};
    const QStringList retried{"Information: " + LostLinkUser::heldNotice, "Connection established: Connected to fake 2.1 [5.3]"};
    QCOMPARE(user.user.boxes, retry ? lost + retried : lost);
    // Neither branch may leave an export file behind, because the confirmation came after its link
    // was gone.
    QVERIFY(!QFile::exists(exportFile));
    // When the retry is declined, the link, the NCB list and the shown titles must all be gone.
    if (!retry) {
        QVERIFY(window->link() == nullptr);
        QVERIFY(ncbs.units.empty());
        QCOMPARE(shownTitles(*window), QStringList());
        return;
    }
    // After the retry, the NCB is 5.3 again and is unchanged.
    QVERIFY(window->link() != nullptr);
    QCOMPARE(currentNCB->toString(), std::string("5.3"));
    QVERIFY(!currentNCB->sceneriesChanged);
    // Only list 0 may hold a scenario, and only one, the one onReconnect inserted; a second
    // scenario or a set change mark would mean the old dialog wrote into the new controller.
    for (int list = 0; list < 16; ++list)
        QCOMPARE(int(currentNCB->scenarios[list].size()), list == 0 ? 1 : 0);
    QCOMPARE(shownTitles(*window), QStringList{"G 3.1: Always"});
}

void TestScenarioSafety::terminationDuringQuestionEndsWithoutAsking_data()
{
    QTest::addColumn<bool>("closing");
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("hungDriver");
    // Each question is paired with a driver that quits normally and with one that ignores quit,
    // which makes four rows.
    for (const bool hungDriver : {false, true}) {
        const char* driver = hungDriver ? ", driver ignoring quit" : "";
        QTest::addRow("question to remove%s", driver) << false << "G 3.1: Always delete?" << hungDriver;
        QTest::addRow("question before the close%s", driver) << true << changesLost.arg("5.3") << hungDriver;
    }
}

// At logout nobody can answer: the open question is cancelled and the window closes at once,
// without asking for the changed scenarios.
void TestScenarioSafety::terminationDuringQuestionEndsWithoutAsking()
{
    QFETCH(bool, closing);
    QFETCH(QString, question);
    QFETCH(bool, hungDriver);
    // With ignore-quit the driver does not end when asked, so only killing it keeps the end within
    // endBoundMs.
    connectFakeDriver(hungDriver ? QStringList{QStringLiteral("ignore-quit")} : QStringList());
    window->on_groupChange(groupOne);
    // A confirmed add gives a row 0 to remove and also leaves a change that was not uploaded,
    // which raises the question before the close.
    onNext<SceneryEditor>(confirmEditor);
    press(*window, "addScenarioButton");
    QCOMPARE(shownTitles(*window), QStringList{"G 3.1: Always"});
    answerer.reset();

    // Both the canceller and the window listen to the same termination signal, so the open
    // question and the window are ended by the same SIGTERM.
    TerminationSignal termination;
    DialogCanceller canceller;
    connect(&termination, &TerminationSignal::received, &canceller, &DialogCanceller::cancelAll);
    connect(&termination, &TerminationSignal::received, window.get(), &MainWindow::endOnRequest);
    // The question is left open: the termination has to end it.
    ModalAnswerer boxes(QMessageBox::NoButton);
    QElapsedTimer sinceRaised;
    // The answerer only watches: when the expected question appears it starts the clock and raises
    // SIGTERM, and it reports every box as handled without pressing any button.
    boxes.answerEach<QMessageBox>([&](QMessageBox* box) {
        if (box->text() == question) {
            sinceRaised.start();
            std::raise(SIGTERM);
        }
        return true;
    });
    // closing chooses which question is raised: closing the window asks about the changes, while
    // removing row 0 asks whether to delete.
    if (closing)
        window->close();
    else
        removeRow(*window, 0);

    // Exactly one text was recorded, so nothing more was asked after the termination, not even the
    // lost-changes question that a close would raise.
    QCOMPARE(boxes.texts(), QStringList{question});
    // The driver is not given its grace: it is killed at once.
    // Well under a second on a quiet machine; the bound leaves room for a loaded one and still
    // catches the driver's grace of 30 s.
    const qint64 endBoundMs = 3000;
    QVERIFY2(sinceRaised.elapsed() < endBoundMs, qPrintable(QString::number(sinceRaised.elapsed())));
    QVERIFY(!window->isVisible());
    QVERIFY(window->link() == nullptr);
    QCOMPARE(shownTitles(*window), QStringList());
    // The window geometry still reaches gui.cnf, so ending at once does not skip storing the
    // window settings.
    QVERIFY(readJson(dataDir + QStringLiteral("/gui.cnf")).contains(QStringLiteral("winGeometry")));
}

void TestScenarioSafety::uploadOfUnreadNcbAsksFirst_data()
{
    QTest::addColumn<bool>("downloadFirst");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("uploaded");
    QTest::newRow("not downloaded, No") << false << int(QMessageBox::No) << true << false;
    QTest::newRow("not downloaded, Yes") << false << int(QMessageBox::Yes) << true << true;
    // After a download the NCB counts as read, so no question is asked and the upload goes ahead
    // even though the answer is No.
    QTest::newRow("downloaded") << true << int(QMessageBox::No) << false << true;
}

void TestScenarioSafety::uploadOfUnreadNcbAsksFirst()
{
    QFETCH(bool, downloadFirst);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, uploaded);
    // Each answerOneRequest covers a single request; the download needs its own, which is why the
    // downloaded row gets two.
    connectFakeDriver(downloadFirst ? answerOneRequest + answerOneRequest : answerOneRequest);
    window->on_groupChange(groupOne);
    if (downloadFirst)
        press(*window, "downloadSceneryButton");
    // The answer is set and the recorded texts are cleared only after the download, so only the
    // upload's question is compared.
    answerer->setAnswer(QMessageBox::StandardButton(answer));
    answerer->clear();

    press(*window, "uploadSceneryButton");
    QCOMPARE(answerer->texts(), asked ? QStringList{notDownloaded.arg("5.3")} : QStringList());
    QCOMPARE(answerer->titles(), asked ? QStringList{"Enquiry"} : QStringList());
    // One SceneryUpload reaches the driver when the upload goes ahead, and none when it is
    // declined.
    QCOMPARE(sent->withCommand("SceneryUpload").size(), uploaded ? 1 : 0);
}

void TestScenarioSafety::otherGroupsOnNcbSurviveUntilUploadIsConfirmed()
{
    // A work-day scenario of G 1.4 that this program never read.
    const QJsonArray workDays{wireRecord(18, 0, 0x1F, 0, 0, 4, 200)};
    // The simulator starts with a scenario of another group on NCB 1.1; it must survive a declined
    // upload and be replaced only after Yes.
    writeSimulatorState({{"1.1", QJsonObject{{"scenery", workDays}}}});
    connectSimulator();
    window->on_groupChange(groupId(1, 1, 0));
    // The editor gets a double click on its graph before it is confirmed, so the scenario uploaded
    // later is this edited one, which the last comparison expects.
    onNext<SceneryEditor>([](SceneryEditor& editor) {
        doubleClickGraph(editor, {360, 75});
        confirmEditor(editor);
    });
    press(*window, "addScenarioButton");
    QCOMPARE(shownTitles(*window), QStringList{"G 1.1: Always"});

    // Declined: nothing is sent, and the simulator keeps its unread record exactly as it was
    // written.
    answerer->setAnswer(QMessageBox::No);
    press(*window, "uploadSceneryButton");
    QCOMPARE(answerer->texts(), QStringList{notDownloaded.arg("1.1")});
    QVERIFY(sent->withCommand("SceneryUpload").isEmpty());
    QCOMPARE(simulatorState("1.1").value("scenery").toArray(), workDays);

    answerer->setAnswer(QMessageBox::Yes);
    press(*window, "uploadSceneryButton");
    // Once confirmed, the upload replaces the whole list on the NCB, so only the new scenario's
    // record remains; the comparison waits up to waitMs because the simulator updates after the
    // upload is sent.
    TIMED_COMPARE(simulatorState("1.1").value("scenery").toArray(),
                  QJsonArray{wireRecord(18, 0, 0x7F, 0, 0, 1, 191)}, waitMs);
}

void TestScenarioSafety::makeChange(Change change)
{
    // Yes answers any question the change raises, such as the delete question for Removed and
    // Cleared.
    answerer->setAnswer(QMessageBox::Yes);
    switch (change) {
    case NoChange:
        break;
    case Added:
    case AddedThenUploaded:
    case AddedThenDownloaded:
        onNext<SceneryEditor>(confirmEditor);
        press(*window, "addScenarioButton");
        // Uploading or downloading right after the add is what the disconnect rows expect to clear
        // the change mark.
        if (change == AddedThenUploaded)
            press(*window, "uploadSceneryButton");
        else if (change == AddedThenDownloaded)
            press(*window, "downloadSceneryButton");
        break;
    case Edited:
        onNext<SceneryEditor>(confirmEditor);
        editRow(*window, 0);
        break;
    case Removed:
        removeRow(*window, 0);
        break;
    case Cleared:
        press(*window, "deleteSceneryButton");
        break;
    case Imported: {
        // The file is chosen ahead with chooseFile, so the import's file dialog takes it without
        // anyone answering.
        const QString file = home->filePath(QStringLiteral("in.vsc"));
        writeFile(file, R"({"scenarios": [{"days": 96, "events": []}]})");
        chooseFile(file);
        press(*window, "importSceneryButton");
        break;
    }
    }
}

void TestScenarioSafety::disconnectNamesUnsavedChanges_data()
{
    QTest::addColumn<int>("change");
    QTest::addColumn<bool>("lost");
    // Only a change that is still not uploaded brings changesLost; the rows that upload or
    // download afterwards, and the unchanged row, get plainDisconnect.
    QTest::newRow("nothing changed") << int(NoChange) << false;
    QTest::newRow("added") << int(Added) << true;
    QTest::newRow("edited") << int(Edited) << true;
    QTest::newRow("removed") << int(Removed) << true;
    QTest::newRow("cleared") << int(Cleared) << true;
    QTest::newRow("imported") << int(Imported) << true;
    QTest::newRow("added, then uploaded") << int(AddedThenUploaded) << false;
    QTest::newRow("added, then downloaded") << int(AddedThenDownloaded) << false;
}

void TestScenarioSafety::disconnectNamesUnsavedChanges()
{
    QFETCH(int, change);
    QFETCH(bool, lost);
    // answerOneRequest serves the single upload or download that two of the rows send; the
    // scenario in list 0 gives Edited and Removed their row 0.
    connectFakeDriver(answerOneRequest);
    currentNCB->scenarios[0].insert(Scenario(groupOne));
    window->on_groupChange(groupOne);
    makeChange(Change(change));
    // Every row answers No, so whichever question was asked, the link must still be there
    // afterwards.
    answerer->setAnswer(QMessageBox::No);
    answerer->clear();

    child<QPushButton>(*window, "connectButton")->click();
    QCOMPARE(answerer->texts(), QStringList{lost ? changesLost.arg("5.3") : plainDisconnect});
    QVERIFY(window->link() != nullptr);
}

void TestScenarioSafety::uploadThatDidNotHappenKeepsChangesMarked_data()
{
    QTest::addColumn<QStringList>("reply");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("notice");
    // refused: the reply carries only the id and channel; failed: the reply is an exception;
    // cancelled: there is no reply, and the waiting request dialog is rejected instead.
    QTest::newRow("refused") << QStringList{"out {\"id\":\"$id\",\"ch\":$ch}\\0"} << false << "Upload failed";
    QTest::newRow("failed") << QStringList{"out {\"exception\":\"no room\",\"erc\":4098,\"ch\":0,\"id\":\"$id\"}\\0"}
                            << false << "Send failed\nno room";
    QTest::newRow("cancelled") << QStringList() << true << QString();
}

// Only an upload that the NCB accepted takes the mark of changes that were not uploaded.
void TestScenarioSafety::uploadThatDidNotHappenKeepsChangesMarked()
{
    QFETCH(QStringList, reply);
    QFETCH(bool, cancel);
    QFETCH(QString, notice);
    connectFakeDriver(QStringList{"await SceneryUpload"} + reply);
    window->on_groupChange(groupOne);
    onNext<SceneryEditor>(confirmEditor);
    press(*window, "addScenarioButton");
    answerer->setAnswer(QMessageBox::Yes);
    answerer->clear();
    // A second answerer rejects the request dialog while it is shown, playing the user who cancels
    // the upload.
    std::unique_ptr<ModalAnswerer> canceller;
    if (cancel) {
        canceller = std::make_unique<ModalAnswerer>(QMessageBox::NoButton);
        canceller->whileShown<IO_Dialog>([](IO_Dialog* request) { request->reject(); });
    }

    press(*window, "uploadSceneryButton");
    // The upload was sent in every row; only the way it ended differs.
    QCOMPARE(sent->withCommand("SceneryUpload").size(), 1);
    // The refused and failed rows wait for their notice, so the disconnect below starts only after
    // the upload has ended.
    if (!notice.isEmpty())
        TIMED_VERIFY(answerer->texts().contains(notice), waitMs);
    // The canceller is dropped before the disconnect, so it cannot reject any later dialog.
    canceller.reset();
    answerer->setAnswer(QMessageBox::No);
    answerer->clear();

    child<QPushButton>(*window, "connectButton")->click();
    // In every row the changes still count as not uploaded.
    QCOMPARE(answerer->texts(), QStringList{changesLost.arg("5.3")});
    QVERIFY(window->link() != nullptr);
}

void TestScenarioSafety::lostChangesAnswerDecides_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("answer");
    // There are seven rows: disconnect, Exit and window close each with No and with Yes, and
    // restart with No only.
    QTest::newRow("disconnect, No") << "disconnect" << int(QMessageBox::No);
    QTest::newRow("disconnect, Yes") << "disconnect" << int(QMessageBox::Yes);
    QTest::newRow("Exit, No") << "exit" << int(QMessageBox::No);
    QTest::newRow("Exit, Yes") << "exit" << int(QMessageBox::Yes);
    QTest::newRow("window close, No") << "close" << int(QMessageBox::No);
    QTest::newRow("window close, Yes") << "close" << int(QMessageBox::Yes);
    // Yes would end the test's own event loops with the restart code.
    QTest::newRow("restart, No") << "restart" << int(QMessageBox::No);
}

void TestScenarioSafety::lostChangesAnswerDecides()
{
    QFETCH(QString, how);
    QFETCH(int, answer);
    connectFakeDriver({});
    currentNCB->scenarios[0].insert(Scenario(groupOne));
    window->on_groupChange(groupOne);
    // Clearing the one scenario in list 0 is the change that makes the question appear.
    makeChange(Cleared);
    answerer->setAnswer(QMessageBox::StandardButton(answer));
    answerer->clear();

    if (how == QLatin1String("disconnect"))
        child<QPushButton>(*window, "connectButton")->click();
    else if (how == QLatin1String("exit"))
        trigger("actionExit");
    else if (how == QLatin1String("close"))
        window->close();
    else
        window->restart();

    // Asked once; No keeps the link and the window.
    QCOMPARE(answerer->texts(), QStringList{changesLost.arg("5.3")});
    // Yes ends the link in every case; after Yes the window stays visible only for a disconnect,
    // while Exit and close hide it.
    const bool ends = answer == QMessageBox::Yes;
    QCOMPARE(window->link() == nullptr, ends);
    QCOMPARE(window->isVisible(), !ends || how == QLatin1String("disconnect"));
}

void TestScenarioSafety::driverSwitchAsksFirst_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("switched");
    QTest::addColumn<QString>("program");
    const int no = QMessageBox::No;
    const int yes = QMessageBox::Yes;
    QTest::newRow("live, No") << "actionLive" << true << no << false << "./VeltoNCB.exe";
    QTest::newRow("live, Yes") << "actionLive" << true << yes << true << "./VeltoNCB.exe";
    QTest::newRow("simulation, No") << "actionSimulation" << true << no << false << "./VeltoMOC.exe";
    QTest::newRow("simulation, Yes") << "actionSimulation" << true << yes << true << "./VeltoMOC.exe";
    // Nothing is changed in this row, so no question comes and the switch happens even with the
    // answer set to No.
    QTest::newRow("simulation, nothing to lose") << "actionSimulation" << false << no << true << "./VeltoMOC.exe";
}

// Choosing a driver ends the link as a disconnect does; declined, the link and the setting stay.
void TestScenarioSafety::driverSwitchAsksFirst()
{
    QFETCH(QString, action);
    QFETCH(bool, changed);
    QFETCH(int, answer);
    QFETCH(bool, switched);
    QFETCH(QString, program);
    connectFakeDriver({});
    currentNCB->scenarios[0].insert(Scenario(groupOne));
    window->on_groupChange(groupOne);
    if (changed)
        makeChange(Cleared);
    // The link is held in a QPointer so that its deletion can be seen; the driver setting and
    // gen.cnf are kept to compare against when the switch is declined.
    const QPointer<Driver> link = window->link();
    const std::string driverBefore = settings->driver;
    const QString general = dataDir + QStringLiteral("/gen.cnf");
    const QJsonObject storedBefore = readJson(general);
    answerer->setAnswer(QMessageBox::StandardButton(answer));
    answerer->clear();

    trigger(action.toLatin1().constData());
    // Other boxes may follow the switch, so only the texts containing "not uploaded" are compared.
    QCOMPARE(answerer->texts().filter(QStringLiteral("not uploaded")),
             changed ? QStringList{changesLost.arg("5.3")} : QStringList());
    // A switch deletes the old link and stores the new program both in the settings and in
    // gen.cnf; a declined switch leaves gen.cnf's content as it was.
    QCOMPARE(link.isNull(), switched);
    QCOMPARE(settings->driver, switched ? program.toStdString() : driverBefore);
    if (switched)
        QCOMPARE(readJson(general).value("driver").toString(), program);
    else
        QCOMPARE(readJson(general), storedBefore);
}

void TestScenarioSafety::questionNamesEveryChangedNcb()
{
    // Cleared acts first on the NCB that is current after the connect, which the final question
    // lists as 1.1.
    connectSimulator();
    makeChange(Cleared);
    const QList<QPushButton*> buttons = unitButtons(*window);
    // The fourth button is 2.4, as the texts above show; it becomes the current NCB and is changed
    // as well.
    QCOMPARE(buttonTexts(*window), (QStringList{"1.1", "2.2", "2.3", "2.4"}));
    buttons.at(3)->click();
    QCOMPARE(currentNCB->toString(), std::string("2.4"));
    makeChange(Cleared);
    answerer->setAnswer(QMessageBox::No);
    answerer->clear();

    child<QPushButton>(*window, "connectButton")->click();
    // A single question names both changed NCBs, joined by ", " in this order.
    QCOMPARE(answerer->texts(), QStringList{changesLost.arg("1.1, 2.4")});
}

QTEST_MAIN(TestScenarioSafety)
#include "tst_scenariosafety.moc"
