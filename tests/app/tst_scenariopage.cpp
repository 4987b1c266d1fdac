// The scenario page of the real main window, connected to the simulator or to the scripted
// fake driver: the editor, the transfer to and from the NCB and the scenario files.
#include "constrainedsave.h"
#include "driverid.h"
#include "globals.h"
#include "io_dialog.h"
#include "leftovers.h"
#include "linktesting.h"
#include "mainwindow.h"
#include "modalanswerer.h"
#include "scenariopagetesting.h"
#include "scenariotesting.h"
#include "sceneryeditor.h"
#include "settings.h"
#include "simulatorstate.h"
#include "testpaths.h"
#include "timedwait.h"
#include "windowtesting.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolBox>
#include <QtTest>

#include <functional>
#include <memory>

#include <sys/stat.h>

namespace {

// Timeout in milliseconds for every TIMED_VERIFY and TIMED_COMPARE here. It also limits how long
// requestButtonIsNotLeftDown lets a request dialog stay open before rejecting it.
const int waitMs = 20000;

// Group index 2 of the simulated direct NCB 1.1, "G 1.3", and index 3, "G 1.4".
const int firstGroup = groupId(1, 1, 2);
// The tests find firstGroup's scenarios in currentNCB->scenarios[2] and secondGroup's in
// scenarios[3], the last index of groupId. The titles and the wire records count that group from
// one: 3 and 4.
const int secondGroup = groupId(1, 1, 3);

using FakeDriverScript::oneNcbConnection;
using namespace ScenarioPageTesting;

// The fake driver's answer to the request it awaited, with the given members besides "id" and "ch".
QString replyLine(const QString& members)
{
    // Only %1 is filled here; "$id" and "$ch" stay in the script line as written. The "\\0" at the
    // end is a backslash followed by 0, not a NUL byte. members must be empty or start with a
    // comma. For example, ",\"result\":true" gives out {"id":"$id","ch":$ch,"result":true}\0.
    return QStringLiteral("out {\"id\":\"$id\",\"ch\":$ch%1}\\0").arg(members);
}

// "mask[hour:minute/br ...]" per scenario.
QStringList describe(const SceneryList& list)
{
    // Builds one string per scenario, with events in the order the scenario holds them. Days are
    // two zero-padded hex digits and minutes are not padded. For example, days 0x3F with 6:00 at
    // 191 and 15:00 at 51 gives "3f[6:0/191 15:0/51]".
    QStringList parts;
    for (const Scenario& s : list) {
        QStringList points;
        for (const LumiEvent& e : s.events)
            points << QStringLiteral("%1:%2/%3").arg(e.hour).arg(e.minute).arg(e.br);
        parts << QStringLiteral("%1[%2]").arg(s.days, 2, 16, QLatin1Char('0')).arg(points.join(' '));
    }
    return parts;
}

// A reply of the given records to the download.
QString downloadReply(const QJsonArray& records)
{
    // Compact JSON holds no line breaks, so the reply stays one line of the script that
    // connectScript joins with '\n'.
    const QByteArray text = QJsonDocument(records).toJson(QJsonDocument::Compact);
    return replyLine(QStringLiteral(",\"result\":") + QString::fromUtf8(text));
}

} // namespace

// Drives the real MainWindow through its scenario page. openWindow and closeWindow give each test
// function, and each data row, its own window. The helpers connect that window either to the
// simulator or to the fake driver. The fake driver runs a script of "await" and "out" lines
// written into home.
class TestScenarioPage : public WindowTest
{
    Q_OBJECT

private slots:
    // Runs once before all test functions; the others run around each test function and each data
    // row.
    void initTestCase();
    void init();
    void cleanup();

    void editedScenarioSurvivesUploadAndNewConnection();
    void exportedFileGoesToAnotherGroup();
    void exportThatCannotWriteSaysSo();
    void exportKeepsOrReplacesWholeFile_data();
    void exportKeepsOrReplacesWholeFile();
    void importBeyondTheClockReachesEditorAndUpload();
    void importThatCannotReadSaysSo_data();
    void importThatCannotReadSaysSo();
    void downloadWithInvalidGroupNumberKeepsTheRest();
    void refusedRecordsShowOneBox_data();
    void refusedRecordsShowOneBox();
    void requestButtonIsNotLeftDown_data();
    void requestButtonIsNotLeftDown();
    void heldButtonIsDrawnDown_data();
    void heldButtonIsDrawnDown();
    void exportRemovesWhatKilledExportsLeft();
    void refusedUploadIsShown();

private:
    // The simulator keeps its NCBs in a file under home, which uploadedRecords reads. That file
    // outlives a window, so a later connection can download what an earlier one uploaded.
    void connectSimulator(ModalAnswerer& answerer);
    // lines become the fake driver's script, one entry per line, usually oneNcbConnection()
    // followed by the awaits and replies of the test.
    void connectScript(const QStringList& lines, ModalAnswerer& answerer);
    void waitConnected(ModalAnswerer& answerer);
    Scenario connectWithWeekendScenario(ModalAnswerer& answerer);
    QJsonArray uploadedRecords(const QString& address);
};

void TestScenarioPage::initTestCase()
{
    // QDir::setCurrent returns false when the folder cannot be entered, which fails the whole test
    // case here.
    QVERIFY(QDir::setCurrent(TestPaths::runDir()));
}

void TestScenarioPage::init()
{
    openWindow();
}

void TestScenarioPage::cleanup()
{
    closeWindow();
}

void TestScenarioPage::waitConnected(ModalAnswerer& answerer)
{
    // Both waits must finish before clear. If they did not, the connection box could still reach
    // answerer after clear and show up in the test's own checks of titles and texts. The second
    // wait lets any request of the connection end first.
    window->start();
    TIMED_VERIFY(answerer.titles().contains(QStringLiteral("Connection established")), waitMs);
    TIMED_VERIFY(!requestPending, waitMs);
    answerer.clear();
}

void TestScenarioPage::connectSimulator(ModalAnswerer& answerer)
{
    // Settings are loaded first and the driver replaced afterwards, so the loaded value never
    // overrides the test's driver. setSettings comes after, so the window gets the replaced
    // driver.
    settings->load(Settings::settings_t::all);
    settings->driver = TestPaths::simulator().toStdString();
    window->setSettings(qApp, settings.get());
    window->show();
    waitConnected(answerer);
}

void TestScenarioPage::connectScript(const QStringList& lines, ModalAnswerer& answerer)
{
    const QString script = home->filePath(QStringLiteral("script.txt"));
    writeFile(script, lines.join(QLatin1Char('\n')).toUtf8());
    // Set before waitConnected calls start, which is where the connection begins.
    qputenv("FAKEDRIVER_SCRIPT", script.toUtf8());
    settings->load(Settings::settings_t::all);
    settings->driver = TestPaths::fakeDriver().toStdString();
    window->setSettings(qApp, settings.get());
    window->show();
    waitConnected(answerer);
}

// Shows the first group with a weekend scenario of one switch point: 5:30, full brightness.
Scenario TestScenarioPage::connectWithWeekendScenario(ModalAnswerer& answerer)
{
    // The scenario is put straight into the NCB, without the editor. on_groupChange follows, so
    // the page shows it. Days 0x60 is shown as "Weekend" in exportedFileGoesToAnotherGroup.
    connectSimulator(answerer);
    Scenario weekend(firstGroup, 0x60, 0, 0);
    weekend.insertLumiEvent(eventAt(5, 30, 255));
    currentNCB->scenarios[2].insert(weekend);
    window->on_groupChange(firstGroup);
    return weekend;
}

QJsonArray TestScenarioPage::uploadedRecords(const QString& address)
{
    // A missing address or "scenery" member gives an empty array, because QJsonValue::toObject and
    // toArray return empty values for undefined members. TIMED_COMPARE can therefore poll this
    // before the simulator has written anything.
    const QJsonObject ncbs = storedSimulatorNcbs(home->filePath(QStringLiteral("data/veltoncb")));
    return ncbs.value(address).toObject().value("scenery").toArray();
}

void TestScenarioPage::editedScenarioSurvivesUploadAndNewConnection()
{
    ModalAnswerer answerer(QMessageBox::Yes);
    connectSimulator(answerer);
    window->on_groupChange(firstGroup);

    // The expected points below show how graph positions map to values. x 360 and 900 land on 6:00
    // and 15:00, one minute per unit. y 75 and 20 land on brightness 191 and 51.
    onNext<SceneryEditor>([](SceneryEditor& editor) {
        doubleClickGraph(editor, {360, 75});
        doubleClickGraph(editor, {900, 20});
        QTest::mouseClick(editor.findChild<QCheckBox*>("soCb"), Qt::LeftButton);
        QTest::mousePress(editor.findChild<QPushButton*>("okButton"), Qt::LeftButton);
    });
    press(*window, "addScenarioButton");
    QCOMPARE(shownTitles(*window), QStringList{"G 1.3: Monday - Saturday"});

    // Nothing was downloaded in this connection, so the upload asks first.
    press(*window, "uploadSceneryButton");
    // The window asks because sceneriesLoaded is false for this connection. answerer answers Yes,
    // so the upload goes ahead.
    QCOMPARE(answerer.texts(), QStringList{"The scenarios of NCB 1.1 were not downloaded.\n"
                                           "Upload replaces every scenario on it. Upload anyway?"});
    answerer.clear();
    // 18:00 and 03:00 of the next morning, which is Tuesday to Sunday.
    const QJsonArray expected{wireRecord(18, 0, 0x3F, 0, 0, 3, 191), wireRecord(3, 0, 0x7E, 0, 0, 3, 51)};
    TIMED_COMPARE(uploadedRecords("1.1"), expected, waitMs);

    // A new window and a new simulator process.
    window->close();
    // The old window was handed a raw pointer to the old Settings, so the window is destroyed
    // before that Settings is replaced.
    window.reset();
    settings = std::make_unique<Settings>();
    window = std::make_unique<MainWindow>();
    connectSimulator(answerer);
    window->on_groupChange(firstGroup);
    QCOMPARE(shownTitles(*window), QStringList());
    press(*window, "downloadSceneryButton");
    // The download raises no box, unlike the upload.
    QCOMPARE(answerer.count(), 0);
    QCOMPARE(shownTitles(*window), QStringList{"G 1.3: Monday - Saturday"});
    // The download undoes the upload's shift: 18:00 and 03:00 of 0x7E become one scenario 3f with
    // 6:00 and 15:00.
    QCOMPARE(describe(currentNCB->scenarios[2]), QStringList{"3f[6:0/191 15:0/51]"});
    QCOMPARE(currentNCB->scenarios[2].front().grId, firstGroup);
    // Checks all 16 slots, so that nothing else, such as a second scenario for the next day, came
    // from the two records.
    for (int i = 0; i < 16; ++i)
        QCOMPARE(currentNCB->scenarios[i].size(), std::size_t(i == 2 ? 1 : 0));
}

void TestScenarioPage::exportedFileGoesToAnotherGroup()
{
    ModalAnswerer answerer(QMessageBox::Yes);
    const Scenario weekend = connectWithWeekendScenario(answerer);

    chooseFile(home->filePath(QStringLiteral("plan")));
    press(*window, "exportSceneryButton");
    const QString file = home->filePath(QStringLiteral("plan.vsc"));
    // ".vsc" is appended to the chosen name "plan". The file holds local times and no group or
    // uuid.
    TIMED_VERIFY(QFile::exists(file), waitMs);
    QCOMPARE(readJson(file), (QJsonObject{{"scenarios", QJsonArray{QJsonObject{
                                                          {"days", 0x60},
                                                          {"events", QJsonArray{QJsonObject{
                                                                         {"hour", 5}, {"minute", 30}, {"brightness", 255}}}}}}}}));

    window->on_groupChange(secondGroup);
    QString importOpenedIn;
    chooseFile(file, &importOpenedIn);
    press(*window, "importSceneryButton");
    // Where the export went, not the program's folder.
    QCOMPARE(importOpenedIn, home->path());
    QCOMPARE(answerer.texts(), QStringList());
    QCOMPARE(shownTitles(*window), QStringList{"G 1.4: Weekend"});
    QCOMPARE(describe(currentNCB->scenarios[3]), QStringList{"60[5:30/255]"});
    QCOMPARE(currentNCB->scenarios[3].front().grId, secondGroup);
    // An import makes a new scenario with its own uuid rather than reusing the exported one.
    QVERIFY(currentNCB->scenarios[3].front().uuid != weekend.uuid);

    press(*window, "uploadSceneryButton");
    // The upload sends every group of the NCB: 5:30 becomes 17:30 for group numbers 3 and 4. It
    // asks no question here because answerer answers Yes.
    const QJsonArray expected{wireRecord(17, 30, 0x60, 0, 0, 3, 255), wireRecord(17, 30, 0x60, 0, 0, 4, 255)};
    TIMED_COMPARE(uploadedRecords("1.1"), expected, waitMs);
}

void TestScenarioPage::exportThatCannotWriteSaysSo()
{
    ModalAnswerer answerer;
    connectSimulator(answerer);
    window->on_groupChange(firstGroup);
    // A folder stands where the file would go.
    const QString path = home->filePath(QStringLiteral("plan"));
    // A folder named plan.vsc makes the export's target a folder. The export must refuse it with
    // one error box rather than write into it.
    QVERIFY(QDir().mkpath(path + QStringLiteral(".vsc")));
    chooseFile(path);
    press(*window, "exportSceneryButton");
    TIMED_COMPARE(answerer.count(), 1, waitMs);
    QCOMPARE(answerer.titles(), QStringList{"Error"});
    QCOMPARE(answerer.texts(),
             QStringList{QStringLiteral("Unable to write file \"%1.vsc\": it is a folder").arg(path)});
}

void TestScenarioPage::exportKeepsOrReplacesWholeFile_data()
{
    ConstrainedSave::addStandardRows();
}

// Each standard row either lets the new file be written or refuses it with the given reason.
// Either way the folder ends with plan.vsc alone: the whole new file or the untouched old one, and
// no partial or temporary file. Hidden files are listed, so a hidden leftover would also fail the
// last check.
void TestScenarioPage::exportKeepsOrReplacesWholeFile()
{
    CONSTRAINED_SAVE_CHILD(constrained);
    QFETCH(bool, written);
    QFETCH(QString, reason);
    const QString path = constrained.folder() + QStringLiteral("/plan.vsc");
    const QByteArray previous = R"({"scenarios": []})";
    writeFile(path, previous);
    ModalAnswerer answerer(QMessageBox::Yes);
    connectWithWeekendScenario(answerer);
    // The new file is larger than the old one.
    QVERIFY(constrained.constrain(previous.size()));

    chooseFile(path);
    press(*window, "exportSceneryButton");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    if (written) {
        QCOMPARE(answerer.texts(), QStringList());
        QCOMPARE(QJsonDocument::fromJson(file.readAll()).object().value("scenarios").toArray().size(), 1);
    } else {
        TIMED_COMPARE(answerer.titles(), QStringList{"Error"}, waitMs);
        QCOMPARE(answerer.texts(), QStringList{QStringLiteral("Unable to write file \"%1\": %2").arg(path, reason)});
        // On refusal the old content must survive byte for byte.
        QCOMPARE(file.readAll(), previous);
    }
    QCOMPARE(QDir(constrained.folder()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("plan")),
             QStringList{"plan.vsc"});
}

// Hours and minutes beyond the clock, as a unit may hold them, are imported, shown, edited and
// uploaded as they came.
void TestScenarioPage::importBeyondTheClockReachesEditorAndUpload()
{
    ModalAnswerer answerer(QMessageBox::Yes);
    // Group numbers count from one: groupId(5, 3, 1) is shown as "G 3.2", lives in scenarios[1]
    // and is sent as group number 2.
    connectScript(oneNcbConnection() + QStringList{"await SceneryUpload", replyLine(",\"result\":true")}, answerer);
    const LinkTesting::SentRequests sent(window->link());
    window->on_groupChange(groupId(5, 3, 1));
    const QString file = home->filePath(QStringLiteral("beyond.vsc"));
    writeFile(file, R"({"scenarios": [{"days": 1, "events": [{"hour": 30, "minute": 0, "brightness": 9},
                                                             {"hour": 3, "minute": 75, "brightness": 200}]}]})");
    chooseFile(file);
    press(*window, "importSceneryButton");
    QCOMPARE(answerer.texts(), QStringList());
    QCOMPARE(shownTitles(*window), QStringList{"G 3.2: Monday"});
    // The points come out earliest first, 3:75 before 30:0, though the file lists 30:00 first.
    // Neither value is brought back into the clock.
    QCOMPARE(describe(currentNCB->scenarios[1]), QStringList{"01[3:75/200 30:0/9]"});

    onNext<SceneryEditor>([](SceneryEditor& editor) {
        // At the same scale as the first test, x 720 is 12:00 and y 50 is brightness 128.
        doubleClickGraph(editor, {720, 50});
        confirmEditor(editor);
    });
    editRow(*window, 0);
    QCOMPARE(describe(currentNCB->scenarios[1]), QStringList{"01[3:75/200 12:0/128 30:0/9]"});

    press(*window, "uploadSceneryButton");
    TIMED_COMPARE(sent.withCommand(QStringLiteral("SceneryUpload")).size(), 1, waitMs);
    // Each point is shifted by 12 hours, and days shift only when the sum reaches 24. 3:75 becomes
    // 15:75 with days 0x01. 12:00 becomes 24:00, which wraps to 0:00 with days 0x02. 30:00 becomes
    // 42:00, which wraps to 18:00, also with days 0x02.
    QCOMPARE(sent.withCommand(QStringLiteral("SceneryUpload")).front().value("data").toArray(),
             (QJsonArray{wireRecord(15, 75, 0x01, 0, 0, 2, 200), wireRecord(0, 0, 0x02, 0, 0, 2, 128),
                         wireRecord(18, 0, 0x02, 0, 0, 2, 9)}));
    TIMED_VERIFY(!requestPending, waitMs);
    // A successful upload clears the NCB's changed flag.
    QVERIFY(!currentNCB->sceneriesChanged);
    QVERIFY(!answerer.titles().contains(QStringLiteral("Error")));
}

void TestScenarioPage::importThatCannotReadSaysSo_data()
{
    QTest::addColumn<QString>("kind");

    // A folder cannot be opened as a file, not even by root.
    QTest::newRow("folder") << "folder";
    // Opening a FIFO waits for a writer, and a device may never end: neither may hold the window.
    QTest::newRow("fifo") << "fifo";
    QTest::newRow("device") << "device";
}

void TestScenarioPage::importThatCannotReadSaysSo()
{
    // For fifo and device the check must happen before any read, or the test would block instead
    // of getting one error box.
    QFETCH(QString, kind);

    ModalAnswerer answerer;
    connectSimulator(answerer);
    window->on_groupChange(firstGroup);
    QString path = home->filePath(kind + QStringLiteral(".vsc"));
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(path));
    else if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else
        path = QStringLiteral("/dev/zero");
    chooseFile(path);
    press(*window, "importSceneryButton");
    TIMED_COMPARE(answerer.count(), 1, waitMs);
    QCOMPARE(answerer.titles(), QStringList{"Error"});
    QCOMPARE(answerer.texts(),
             QStringList{QStringLiteral("Unable to read file \"%1\": it is not a regular file").arg(path)});
    // A refused import leaves the group without scenarios.
    QVERIFY(currentNCB->scenarios[2].empty());
}

void TestScenarioPage::downloadWithInvalidGroupNumberKeepsTheRest()
{
    // Group numbers 2 and 16 are valid, into scenarios[1] and [15]; 17 is beyond the NCB's 16
    // groups. The hours come back 12 earlier: 18:00 as 6:00, and 19:00 as 7:00.
    const QJsonArray records{wireRecord(18, 0, 0x7F, 0, 0, 2, 100), wireRecord(18, 0, 0x7F, 0, 0, 17, 1),
                             wireRecord(19, 0, 0x1F, 0, 0, 16, 200)};
    ModalAnswerer answerer;
    connectScript(oneNcbConnection() + QStringList{"await SceneryDownload", downloadReply(records)}, answerer);
    // Something there before: a successful download replaces it.
    currentNCB->scenarios[0].insert(Scenario(groupId(5, 3, 0)));

    press(*window, "downloadSceneryButton");
    QCOMPARE(answerer.texts(), QStringList{"Invalid group number 17"});
    QCOMPARE(answerer.titles(), QStringList{"Error"});
    // The download replaces the earlier contents even though one record was refused.
    QVERIFY(currentNCB->scenarios[0].empty());
    QCOMPARE(describe(currentNCB->scenarios[1]), QStringList{"7f[6:0/100]"});
    QCOMPARE(describe(currentNCB->scenarios[15]), QStringList{"1f[7:0/200]"});
    // Days 0x7F are shown as "Always" and 0x1F as "Work days".
    QCOMPARE(shownTitles(*window), (QStringList{"G 3.2: Always", "G 3.16: Work days"}));
}

void TestScenarioPage::refusedRecordsShowOneBox_data()
{
    QTest::addColumn<QList<int>>("groupNumbers");
    QTest::addColumn<QString>("text");

    QList<int> one;
    QList<int> several;
    QList<int> many;
    // Each row refuses 200 records. "several" cycles through 0, 17, 0, 99 and names each number
    // once. "many" runs from 17 to 216 and names only the first five, followed by "...". The count
    // line always gives the total refused.
    for (int k = 0; k < 200; ++k) {
        one << 17;
        several << QList<int>{0, 17, 0, 99}.at(k % 4);
        many << 17 + k;
    }
    QTest::newRow("one group number") << one << "Invalid group number 17\nRecords refused: 200";
    QTest::newRow("several group numbers") << several << "Invalid group numbers 0, 17, 99\nRecords refused: 200";
    QTest::newRow("more group numbers than named")
        << many << "Invalid group numbers 17, 18, 19, 20, 21, ...\nRecords refused: 200";
}

void TestScenarioPage::refusedRecordsShowOneBox()
{
    QFETCH(QList<int>, groupNumbers);
    // One valid record for group 2 shows that the refused ones do not stop the rest.
    QJsonArray records{wireRecord(18, 0, 0x7F, 0, 0, 2, 100)};
    for (int number : groupNumbers)
        records.append(wireRecord(18, 0, 0x7F, 0, 0, number, 1));
    ModalAnswerer answerer;
    connectScript(oneNcbConnection() + QStringList{"await SceneryDownload", downloadReply(records)}, answerer);

    press(*window, "downloadSceneryButton");
    QCOMPARE(answerer.titles(), QStringList{"Error"});
    QTEST(answerer.texts().first(), "text");
    QCOMPARE(describe(currentNCB->scenarios[1]), QStringList{"7f[6:0/100]"});
}

void TestScenarioPage::requestButtonIsNotLeftDown_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("command");
    // When the mouse button goes up: while the reply is awaited (before the request dialog
    // shows), under the request dialog, under the question before an upload, or only after the
    // request, the mouse held over the button all along.
    QTest::addColumn<QString>("releasedUnder");

    QTest::newRow("download, released while awaited") << "downloadSceneryButton" << "SceneryDownload" << "wait";
    QTest::newRow("upload, released while awaited") << "uploadSceneryButton" << "SceneryUpload" << "wait";
    QTest::newRow("download, released under the request dialog")
        << "downloadSceneryButton" << "SceneryDownload" << "request dialog";
    QTest::newRow("upload, released under its question") << "uploadSceneryButton" << "SceneryUpload" << "question";
    QTest::newRow("download, held past the reply") << "downloadSceneryButton" << "SceneryDownload" << "after";
}

// The mouse goes through the window as the window system sends it, so that the request's input
// blocker and modal dialogs drop what they would drop of the user's. The driver replies only once
// the button is up, unless it stays down past the reply. The press alone starts the request; the
// release, wherever it comes, neither clicks the button nor starts the request again.
void TestScenarioPage::requestButtonIsNotLeftDown()
{
    QFETCH(QString, button);
    QFETCH(QString, command);
    QFETCH(QString, releasedUnder);
    {
        ModalAnswerer answerer;
        const QString reply = FakeDriverScript::replyLine("[]");
        connectScript(oneNcbConnection() + QStringList{"await " + command, "await go", reply}, answerer);
    }
    // Only the "question" row leaves the scenarios marked as not downloaded, so only an upload
    // there asks before it starts.
    currentNCB->sceneriesLoaded = releasedUnder != QLatin1String("question");
    // The scenarios page is shown so the buttons are visible, and the mouse events sent at their
    // positions in the window reach them.
    child<QToolBox>(*window, "toolBox")->setCurrentWidget(child<QWidget>(*window, "scenariosPage"));
    QWindow* shown = window->windowHandle();
    auto* pressed = child<QPushButton>(*window, qPrintable(button));

    bool released = false;
    // Releases at most once, at whichever point the row picks first. The unconditional call after
    // the press then does nothing.
    auto release = [&] {
        if (!released) {
            released = true;
            QTest::mouseRelease(shown, Qt::LeftButton, {}, inWindow(pressed));
        }
    };
    QString requestId;
    bool replyAsked = false;
    const bool heldPastReply = releasedUnder == QLatin1String("after");
    // The script awaits the command, then "go", and only then replies. "go" is sent once, when the
    // request's id is known and the button is up, or at once when the row holds the button past
    // the reply.
    auto askReplyOnceReleased = [&] {
        if ((released || heldPastReply) && !requestId.isEmpty() && !replyAsked) {
            replyAsked = true;
            window->link()->send({{"cmd", "go"}, {"id", requestId}, {"ch", 0}});
        }
    };
    LinkTesting::SentRequests sent(window->link());
    sent.onRequest = [&](const QJsonObject& request) {
        if (request.value("cmd").toString() != command)
            return;
        requestId = request.value("id").toString();
        // Run in the request's wait, not while the request is still being written.
        QTimer::singleShot(0, [&] {
            if (releasedUnder == QLatin1String("wait"))
                release();
            askReplyOnceReleased();
        });
    };
    QElapsedTimer sincePress;
    bool unanswered = false;
    // Keeps being called while an IO_Dialog is shown. After waitMs it rejects the dialog and
    // records that no reply came, so a missing reply fails the test instead of hanging it.
    ModalAnswerer requestDialogs(QMessageBox::NoButton);
    requestDialogs.whileShown<IO_Dialog>([&](IO_Dialog* dialog) {
        if (releasedUnder == QLatin1String("request dialog"))
            release();
        askReplyOnceReleased();
        if (sincePress.hasExpired(waitMs)) {
            unanswered = true;
            dialog->reject();
        }
    });
    QStringList boxes;
    ModalAnswerer questions(QMessageBox::NoButton);
    // Answers Yes where the box has that button and closes it otherwise. The texts are kept so the
    // test can check that only the upload question appeared.
    questions.answerEach<QMessageBox>([&](QMessageBox* box) {
        if (releasedUnder == QLatin1String("question"))
            release();
        boxes << box->text();
        if (QAbstractButton* yes = box->button(QMessageBox::Yes))
            yes->click();
        else
            box->done(0);
        return true;
    });

    QSignalSpy presses(pressed, &QAbstractButton::pressed);
    QSignalSpy clicks(pressed, &QAbstractButton::clicked);
    sincePress.start();
    // Sent to the QWindow rather than the widget, so that the input blocker and modal dialogs
    // filter it as they would a real click.
    QTest::mousePress(shown, Qt::LeftButton, {}, inWindow(pressed));
    if (heldPastReply) {
        // Held past the reply, the whole request has already run inside the press, so "go" must
        // have been sent when mousePress returns.
        QVERIFY2(replyAsked, "the press did not send the request");
        TIMED_VERIFY(!requestPending, waitMs);
        // The mouse, still down, moves on the button, where its moves go while it is held.
        QMouseEvent move(QEvent::MouseMove, QPointF(pressed->rect().center()), QPointF(QCursor::pos()),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pressed, &move);
    }
    // Unless the press started the request.
    release();
    QVERIFY2(replyAsked, "the request was not sent");
    QVERIFY2(!unanswered, "no reply came");
    TIMED_VERIFY(!requestPending, waitMs);
    const QString question = QStringLiteral(
        "The scenarios of NCB 5.3 were not downloaded.\nUpload replaces every scenario on it. Upload anyway?");
    QCOMPARE(boxes, releasedUnder == QLatin1String("question") ? QStringList{question} : QStringList());
    // After the request the button is up, no widget keeps the mouse grab, and the release produced
    // no click that would start a second request.
    QVERIFY(!pressed->isDown());
    QCOMPARE(QWidget::mouseGrabber(), nullptr);
    QCOMPARE(presses.count(), 1);
    QCOMPARE(clicks.count(), 0);

    // The next press goes to the button under the mouse; without a current group it does nothing.
    auto* other = child<QPushButton>(*window, "exportSceneryButton");
    QSignalSpy otherPresses(other, &QPushButton::pressed);
    // A click on another button reaching it shows that the mouse is not still captured by the
    // first.
    QTest::mouseClick(shown, Qt::LeftButton, {}, inWindow(other));
    QCOMPARE(otherPresses.count(), 1);
    QVERIFY(!pressed->isDown());
}

void TestScenarioPage::heldButtonIsDrawnDown_data()
{
    QTest::addColumn<QString>("button");
    // Whether a group is selected, so that the button opens its file dialog, which is cancelled.
    QTest::addColumn<bool>("withGroup");

    QTest::newRow("export without a group") << "exportSceneryButton" << false;
    QTest::newRow("import without a group") << "importSceneryButton" << false;
    QTest::newRow("export, its dialog cancelled") << "exportSceneryButton" << true;
    QTest::newRow("import, its dialog cancelled") << "importSceneryButton" << true;
}

// While the mouse holds a button whose press opened nothing, the button is drawn down, as any
// button is; one whose press ran a dialog is up once the dialog has gone, the mouse still held.
void TestScenarioPage::heldButtonIsDrawnDown()
{
    QFETCH(QString, button);
    QFETCH(bool, withGroup);
    ModalAnswerer answerer;
    connectScript(oneNcbConnection(), answerer);
    child<QToolBox>(*window, "toolBox")->setCurrentWidget(child<QWidget>(*window, "scenariosPage"));
    if (withGroup)
        window->on_groupChange(groupId(5, 3, 0));
    bool dialogShown = false;
    ModalAnswerer fileDialogs(QMessageBox::NoButton);
    // Rejects every file dialog, so in the withGroup rows the press returns with the dialog gone
    // while the mouse is still down.
    fileDialogs.answerEach<QFileDialog>([&](QFileDialog* dialog) {
        dialogShown = true;
        dialog->reject();
        return true;
    });
    QWindow* shown = window->windowHandle();
    auto* held = child<QPushButton>(*window, qPrintable(button));
    QSignalSpy presses(held, &QAbstractButton::pressed);

    QTest::mousePress(shown, Qt::LeftButton, {}, inWindow(held));
    QCOMPARE(presses.count(), 1);
    QCOMPARE(dialogShown, withGroup);
    // Without a group nothing opens, so the button stays down while held. After a dialog it is up.
    QCOMPARE(held->isDown(), !withGroup);
    const QImage heldPicture = held->grab().toImage();
    QTest::mouseRelease(shown, Qt::LeftButton, {}, inWindow(held));
    QVERIFY(!held->isDown());
    if (!withGroup)
        QVERIFY2(held->grab().toImage() != heldPicture, "the held button was drawn as it is when up");
    QCOMPARE(presses.count(), 1);
    QCOMPARE(answerer.texts(), QStringList());
}

// A killed export leaves its temporary file beside the file; the next export into that folder
// takes it, but not that of an export that still runs.
void TestScenarioPage::exportRemovesWhatKilledExportsLeft()
{
    // The process id of a writer that has ended, and so cannot own its leftovers any more.
    const qint64 killed = Leftovers::endedWriter();
    QVERIFY(killed > 0);
    const qint64 running = QCoreApplication::applicationPid();
    const QString folder = home->filePath(QStringLiteral("exports"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(Leftovers::plant(folder, QStringLiteral("plan.vsc"), killed));
    QVERIFY(Leftovers::plant(folder, QStringLiteral("plan.vsc"), running));
    QVERIFY(Leftovers::plant(folder, QStringLiteral("other.vsc"), killed));
    ModalAnswerer answerer(QMessageBox::Yes);
    connectWithWeekendScenario(answerer);

    chooseFile(folder + QStringLiteral("/plan"));
    press(*window, "exportSceneryButton");
    QCOMPARE(answerer.texts(), QStringList());
    // The killed export's plan.vsc leftover is gone. The leftover of this process, which still
    // runs, stays. The other.vsc leftover also stays, although its writer was killed, because this
    // export wrote plan.vsc.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
             (QStringList{Leftovers::name(QStringLiteral("other.vsc"), killed), QStringLiteral("plan.vsc"),
                          Leftovers::name(QStringLiteral("plan.vsc"), running)}));
}

void TestScenarioPage::refusedUploadIsShown()
{
    ModalAnswerer answerer(QMessageBox::Yes);
    // The reply has no "result" member.
    connectScript(oneNcbConnection() + QStringList{"await SceneryUpload", replyLine(QString())}, answerer);
    press(*window, "uploadSceneryButton");
    // "Enquiry" is the question about the scenarios not being downloaded, answered Yes. The error
    // follows because the upload was not confirmed.
    QCOMPARE(answerer.titles(), (QStringList{"Enquiry", "Error"}));
    QCOMPARE(answerer.texts().last(), QStringLiteral("Upload failed"));
}

// QTEST_MAIN creates the QApplication and runs the slots. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestScenarioPage)
#include "tst_scenariopage.moc"
