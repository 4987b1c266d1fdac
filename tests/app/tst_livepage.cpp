// The live control page of the main window against the simulating driver.
#include "group.h"
#include "ncbmodedialog.h"
#include "simulatortesting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QWheelEvent>
#include <QtTest>

using namespace FakeDriverScript;

namespace {

// Expected length of the slider lock after an accepted command; the test only requires 90% of it
// to have elapsed, to allow for timer imprecision.
const int lockMs = 3000;

// Controllers 1.1 and 2.2 under remote control; 2.3 and 2.4 follow their scenarios.
QJsonObject remoteControlled()
{
    // Control source "K" is what the tests treat as remote control, the only state in which the
    // live page and slider are enabled.
    return {{"1.1", QJsonObject{{"cs", "K"}}}, {"2.2", QJsonObject{{"cs", "K"}}}};
}

} // namespace

// Each slot gets a fresh simulator window from init and closes it in cleanup. Simulator state
// written before connectSimulator therefore shapes only that one test.
class TestLivePage : public SimulatorWindowTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void choosingRemoteControlEnablesThePage();
    void refusedRemoteControlKeepsThePageOff();
    void pageStaysOffWithoutRemoteControl_data();
    void pageStaysOffWithoutRemoteControl();
    void unknownControlSourceIsReported();
    void releaseSendsBrightnessThatTheSimulatorKeeps_data();
    void releaseSendsBrightnessThatTheSimulatorKeeps();
    void sliderIsLockedAfterASend();
    void keysAndWheelSendAsAReleaseDoes_data();
    void keysAndWheelSendAsAReleaseDoes();
    void addressFieldsDecideWhatIsSent_data();
    void addressFieldsDecideWhatIsSent();
    void ownAddressBytesFollowTheGroup();
    void addressFollowsTheCurrentController();
    void refusedCommandPutsTheSliderBack();

private:
    QSlider* slider() { return child<QSlider>(*window, "liveSlider"); }
    QLineEdit* field(const char* name) { return child<QLineEdit>(*window, name); }
    QString text(const char* name) { return child<QLineEdit>(*window, name)->text(); }
    QStringList addressTexts() { return {text("liveIP1"), text("liveIP2"), text("liveIP3"), text("liveIP4")}; }
    // The page counts as enabled only when both the page widget and its slider are enabled.
    bool pageEnabled() { return child<QWidget>(*window, "livePage")->isEnabled() && slider()->isEnabled(); }
    // Connects, shows the live page and selects group groupNo of the controller ip0.ip1.
    void selectGroup(int ip0, int ip1, int groupNo);
    // Moves the slider as a drag would and lets it go.
    void release(int value);
    // Moves the slider as the operator's key or wheel named by how would.
    void step(const QString& how);
    // Waits until the slider lock after an accepted command has ended.
    void waitForUnlock();
};

void TestLivePage::init()
{
    openSimulatorWindow();
}

void TestLivePage::cleanup()
{
    closeSimulatorWindow();
}

void TestLivePage::selectGroup(int ip0, int ip1, int groupNo)
{
    showPage("livePage");
    // groupNo is 1-based for the operator, while groupId takes a 0-based index, so group 16 is
    // index 15.
    scene()->setSelectGroup(groupId(ip0, ip1, groupNo - 1), true);
    // The page follows the map's choice from the event loop.
    QCoreApplication::sendPostedEvents();
}

void TestLivePage::release(int value)
{
    // setValue alone counts as a change made by the program, which is not sent, so the release
    // signal is emitted by hand to make the move look like the operator's.
    slider()->setValue(value);
    emit slider()->sliderReleased();
}

void TestLivePage::waitForUnlock()
{
    // Checking first that the lock is running keeps the wait below from passing when no command
    // was accepted at all.
    QVERIFY(child<QTimer>(*window, "liveTimer")->isActive());
    TIMED_VERIFY(!child<QTimer>(*window, "liveTimer")->isActive(), waitMs);
}

void TestLivePage::choosingRemoteControlEnablesThePage()
{
    connectSimulator();
    selectGroup(1, 1, 1);
    // Selecting a group only asks for the control source. With the default state the page stays
    // off and the last two address bytes show 255.
    QCOMPARE(sent->commands(), QStringList{"getCS"});
    QVERIFY(!pageEnabled());
    QCOMPARE(addressTexts().mid(2), (QStringList{"255", "255"}));

    bool chosen = false;
    // whileShown may call the handler again while the dialog stays open, so the flag makes the
    // choice and the press happen once.
    ModalAnswerer watcher(QMessageBox::NoButton);
    watcher.whileShown<NCBModeDialog>([&](NCBModeDialog* dialog) {
        if (chosen)
            return;
        chosen = true;
        dialog->findChild<QComboBox*>("ncbModeCB")->setCurrentIndex(2);
        emit dialog->findChild<QPushButton*>("pushButton")->pressed();
    });
    trigger("actionMode");
    QCOMPARE(sent->commands(), (QStringList{"getCS", "setCS"}));
    QCOMPARE(sent->requests.last().value("data").toString(), QStringLiteral("K"));
    QVERIFY(pageEnabled());
    // Under remote control the address shows the controller's two bytes, the group number and 255,
    // each padded to three digits.
    QCOMPARE(addressTexts(), (QStringList{"001", "001", "001", "255"}));
    QVERIFY(!child<QCheckBox>(*window, "liveIPCheckBox")->isChecked());
    QVERIFY(field("liveIP3")->isReadOnly());
}

void TestLivePage::refusedRemoteControlKeepsThePageOff()
{
    // The simulator refuses setCS on 1.1 with an error code, so the chosen mode is never
    // confirmed.
    writeSimulatorState({{"1.1", QJsonObject{{"fail", QJsonObject{{"setCS", 4098}}}}}});
    connectSimulator();
    selectGroup(1, 1, 1);
    ModalAnswerer watcher(QMessageBox::NoButton);
    watcher.whileShown<NCBModeDialog>([&](NCBModeDialog* dialog) {
        dialog->findChild<QComboBox*>("ncbModeCB")->setCurrentIndex(2);
        emit dialog->findChild<QPushButton*>("pushButton")->pressed();
    });
    trigger("actionMode");
    QCOMPARE(sent->commands(), (QStringList{"getCS", "setCS"}));
    QVERIFY(!pageEnabled());
    // The controller's mode stays Scenario because the change was refused.
    QCOMPARE(currentNCB->mode, int(NCBModeDialog::NCBMode::Scenario));
}

void TestLivePage::pageStaysOffWithoutRemoteControl_data()
{
    QTest::addColumn<QJsonObject>("state");
    QTest::addColumn<QStringList>("boxTexts");

    // "S" and "B" keep the page off without any box. A failed getCS also keeps it off and shows
    // one box with the driver's error.
    QTest::newRow("scenario") << QJsonObject{{"1.1", QJsonObject{{"cs", "S"}}}} << QStringList();
    QTest::newRow("automatic") << QJsonObject{{"1.1", QJsonObject{{"cs", "B"}}}} << QStringList();
    QTest::newRow("control source unknown")
        << QJsonObject{{"1.1", QJsonObject{{"fail", QJsonObject{{"getCS", 4104}}}}}}
        << QStringList{"Not connected\nInjected failure of \"getCS\""};
}

void TestLivePage::pageStaysOffWithoutRemoteControl()
{
    QFETCH(QJsonObject, state);
    QFETCH(QStringList, boxTexts);

    writeSimulatorState(state);
    connectSimulator();
    // The slider starts at 40 so the test can check that a group without remote control resets it
    // to 0.
    slider()->setValue(40);
    selectGroup(1, 1, 1);
    QVERIFY(!pageEnabled());
    QCOMPARE(slider()->value(), 0);
    QCOMPARE(addressTexts().mid(2), (QStringList{"255", "255"}));
    QVERIFY(!child<QCheckBox>(*window, "liveIPCheckBox")->isEnabled());
    // The driver's error, after the time the driver stamped on it.
    TIMED_COMPARE(answerer->count(), boxTexts.size(), waitMs);
    for (int i = 0; i < boxTexts.size(); ++i)
        QVERIFY2(answerer->texts().at(i).endsWith(boxTexts.at(i)), qPrintable(answerer->texts().at(i)));
}

void TestLivePage::unknownControlSourceIsReported()
{
    writeSite({record(5, 3, {areaOf(1, 100)})});
    // The scripted driver answers getCS with "abc", which is not a known control source.
    connectFakeDriver({"await getCS", replyLine("\"abc\"")});
    selectGroup(5, 3, 1);
    QCOMPARE(sent->commands(), QStringList{"getCS"});
    TIMED_COMPARE(answerer->texts(), QStringList{"Unknown control source \"abc\""}, waitMs);
    QVERIFY(!pageEnabled());
    // The unknown answer leaves the controller's mode marked as not valid.
    QVERIFY(!currentNCB->modeValid);
}

void TestLivePage::releaseSendsBrightnessThatTheSimulatorKeeps_data()
{
    QTest::addColumn<int>("groupNo");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("byte");

    // The slider snaps to the nearest multiple of 5, and the byte is percent * 255 / 100 rounded:
    // 37 becomes 35%, and 35 * 2.55 = 89.25 gives 89; 50% gives 127.5, which rounds to 128.
    QTest::newRow("group 1 at 37") << 1 << 37 << 35 << 89;
    QTest::newRow("group 16 at 100") << 16 << 100 << 100 << 255;
    QTest::newRow("group 1 at 50") << 1 << 50 << 50 << 128;
    QTest::newRow("group 16 at 0") << 16 << 0 << 0 << 0;
}

void TestLivePage::releaseSendsBrightnessThatTheSimulatorKeeps()
{
    QFETCH(int, groupNo);
    QFETCH(int, value);
    QFETCH(int, percent);
    QFETCH(int, byte);

    writeSimulatorState(remoteControlled());
    connectSimulator();
    selectGroup(1, 1, groupNo);
    QVERIFY(pageEnabled());
    // A first value, so that 0 is a change too.
    release(20);
    // A release during the lock sends nothing, so the lock must end before the value under test is
    // released.
    waitForUnlock();
    release(value);
    QCOMPARE(text("livePercentField"), QString::number(percent) + "%");
    const QList<QJsonObject> commands = sent->withCommand("setBR");
    // Two commands are sent, the first at 20 and the one under test.
    QCOMPARE(commands.size(), 2);
    const QJsonObject data = commands.last().value("data").toObject();
    // The target address is the controller's bytes 1.1, then the group number, then 255.
    QCOMPARE(data.value("ip").toArray(), (QJsonArray{1, 1, groupNo, 255}));
    QCOMPARE(data.value("br").toInt(-1), byte);
    // The group keeps the percentage, not the byte that was sent.
    QCOMPARE(Group::fromId(groupId(1, 1, groupNo - 1)).liveBrightness, percent);

    // Stops the link before reading the state the simulator stored for 1.1.
    window->stop();
    QCOMPARE(simulatorState("1.1").value("groups").toArray().at(groupNo - 1).toObject().value("br").toInt(-1), byte);
}

void TestLivePage::sliderIsLockedAfterASend()
{
    writeSimulatorState(remoteControlled());
    connectSimulator();
    selectGroup(1, 1, 1);
    release(35);
    QCOMPARE(sent->withCommand("setBR").size(), 1);

    // While locked every move goes back, and a release sends nothing.
    release(80);
    // While locked, the slider springs back to the last sent value, 35.
    QCOMPARE(slider()->value(), 35);
    QCOMPARE(sent->withCommand("setBR").size(), 1);

    // The lock ends by itself.
    QElapsedTimer locked;
    locked.start();
    waitForUnlock();
    // The timer starts only after the first send, so a little of the lock has already passed. 90%
    // of 3000 ms is 2700 ms.
    QVERIFY(locked.elapsed() >= lockMs * 9 / 10);
    release(80);
    QCOMPARE(slider()->value(), 80);
    QCOMPARE(sent->withCommand("setBR").size(), 2);
}

void TestLivePage::step(const QString& how)
{
    if (how == QLatin1String("wheel")) {
        const QPoint centre = slider()->rect().center();
        // One upward notch of DefaultDeltasPerStep at the slider's centre; starting from 0 the
        // wheel row expects 15%.
        QWheelEvent notch(centre, slider()->mapToGlobal(centre), QPoint(), QPoint(0, QWheelEvent::DefaultDeltasPerStep),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(slider(), &notch);
        return;
    }
    const QMap<QString, Qt::Key> keys{{"up", Qt::Key_Up}, {"down", Qt::Key_Down}, {"page up", Qt::Key_PageUp},
                                      {"end", Qt::Key_End}};
    // Names that are not in the map give a default key value.
    QTest::keyClick(slider(), keys.value(how));
}

void TestLivePage::keysAndWheelSendAsAReleaseDoes_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("byte");

    QTest::newRow("arrow up") << "up" << 5 << 13;
    QTest::newRow("page up") << "page up" << 25 << 64;
    QTest::newRow("end") << "end" << 100 << 255;
    QTest::newRow("wheel") << "wheel" << 15 << 38;
}

void TestLivePage::keysAndWheelSendAsAReleaseDoes()
{
    QFETCH(QString, how);
    QFETCH(int, percent);
    QFETCH(int, byte);

    writeSimulatorState(remoteControlled());
    connectSimulator();
    selectGroup(1, 1, 1);
    // A value set by the program itself is snapped and not sent.
    slider()->setValue(43);
    QCOMPARE(slider()->value(), 45);
    QVERIFY(sent->withCommand("setBR").isEmpty());
    slider()->setValue(0);

    step(how);
    QCOMPARE(slider()->value(), percent);
    QCOMPARE(text("livePercentField"), QString::number(percent) + "%");
    QList<QJsonObject> commands = sent->withCommand("setBR");
    QCOMPARE(commands.size(), 1);
    QCOMPARE(commands.last().value("data").toObject().value("ip").toArray(), (QJsonArray{1, 1, 1, 255}));
    QCOMPARE(commands.last().value("data").toObject().value("br").toInt(-1), byte);
    QCOMPARE(Group::fromId(groupId(1, 1, 0)).liveBrightness, percent);

    // Under the lock a key goes back to the sent value and sends nothing.
    step("down");
    QCOMPARE(slider()->value(), percent);
    QCOMPARE(text("livePercentField"), QString::number(percent) + "%");
    QCOMPARE(sent->withCommand("setBR").size(), 1);
}

void TestLivePage::addressFieldsDecideWhatIsSent_data()
{
    QTest::addColumn<QString>("third");
    QTest::addColumn<QString>("fourth");
    QTest::addColumn<QJsonArray>("address");
    QTest::addColumn<int>("sliderAfter");
    QTest::addColumn<QStringList>("boxTexts");

    // Valid bytes are sent as typed. A third byte of 000 or above 255 resets the slider to 0.
    // Third byte 017 names no group, so nothing is sent but the slider keeps 60. A fourth byte of
    // 300 shows a box and the slider returns to 20.
    QTest::newRow("own bytes") << "012" << "007" << QJsonArray{1, 1, 12, 7} << 60 << QStringList();
    QTest::newRow("fourth byte 255") << "016" << "255" << QJsonArray{1, 1, 16, 255} << 60 << QStringList();
    QTest::newRow("third byte 000 resets") << "000" << "255" << QJsonArray() << 0 << QStringList();
    QTest::newRow("third byte over 255 resets") << "300" << "255" << QJsonArray() << 0 << QStringList();
    QTest::newRow("no group 17") << "017" << "255" << QJsonArray() << 60 << QStringList();
    QTest::newRow("fourth byte 300 would wrap") << "001" << "300" << QJsonArray() << 20 << QStringList{
        "The fourth address byte 300 is larger than 255; nothing was sent."};
}

void TestLivePage::addressFieldsDecideWhatIsSent()
{
    QFETCH(QString, third);
    QFETCH(QString, fourth);
    QFETCH(QJsonArray, address);
    QFETCH(int, sliderAfter);
    QFETCH(QStringList, boxTexts);

    writeSimulatorState(remoteControlled());
    connectSimulator();
    selectGroup(1, 1, 1);
    release(20);
    waitForUnlock();

    // Ticking the box makes the fields editable, pre-filled with the group's defaults 001 and 255.
    QTest::mouseClick(child<QCheckBox>(*window, "liveIPCheckBox"), Qt::LeftButton);
    QVERIFY(!field("liveIP3")->isReadOnly());
    QCOMPARE(addressTexts().mid(2), (QStringList{"001", "255"}));
    field("liveIP3")->setText(third);
    field("liveIP4")->setText(fourth);
    release(60);

    const QList<QJsonObject> commands = sent->withCommand("setBR");
    // The release at 20 always sends one command; a second is sent only when the typed bytes are
    // accepted.
    QCOMPARE(commands.size(), address.isEmpty() ? 1 : 2);
    if (!address.isEmpty())
        QCOMPARE(commands.last().value("data").toObject().value("ip").toArray(), address);
    QCOMPARE(slider()->value(), sliderAfter);
    QCOMPARE(answerer->texts(), boxTexts);
}

void TestLivePage::ownAddressBytesFollowTheGroup()
{
    writeSimulatorState(remoteControlled());
    connectSimulator();
    selectGroup(1, 1, 1);
    auto* ownBytes = child<QCheckBox>(*window, "liveIPCheckBox");
    QTest::mouseClick(ownBytes, Qt::LeftButton);
    field("liveIP3")->setText("009");
    // setText does not emit editingFinished, so it is invoked by hand to make the page store the
    // bytes for this group.
    QMetaObject::invokeMethod(field("liveIP3"), "editingFinished");
    field("liveIP4")->setText("042");
    QMetaObject::invokeMethod(field("liveIP4"), "editingFinished");

    // Another group shows its own default bytes; back on the first, its own bytes return.
    selectGroup(1, 1, 16);
    // Group 16 shows its defaults 016 and 255, with the box unticked.
    QCOMPARE(addressTexts().mid(2), (QStringList{"016", "255"}));
    QVERIFY(!ownBytes->isChecked());
    selectGroup(1, 1, 1);
    QCOMPARE(addressTexts().mid(2), (QStringList{"009", "042"}));
    QVERIFY(ownBytes->isChecked());
    QVERIFY(!field("liveIP4")->isReadOnly());

    // Unticked, the group's default third byte shows again and the fields are read-only.
    QTest::mouseClick(ownBytes, Qt::LeftButton);
    // Unticking drops the own bytes and shows the defaults again.
    QCOMPARE(addressTexts().mid(2), (QStringList{"001", "255"}));
    QVERIFY(field("liveIP3")->isReadOnly());
}

void TestLivePage::addressFollowsTheCurrentController()
{
    writeSimulatorState(remoteControlled());
    connectSimulator();
    selectGroup(1, 1, 1);
    QCOMPARE(addressTexts(), (QStringList{"001", "001", "001", "255"}));
    selectGroup(2, 2, 3);
    QVERIFY(pageEnabled());
    // The address follows the newly selected controller 2.2 and its group 3.
    QCOMPARE(addressTexts(), (QStringList{"002", "002", "003", "255"}));
    release(45);
    QCOMPARE(sent->withCommand("setBR").last().value("data").toObject().value("ip").toArray(),
             (QJsonArray{2, 2, 3, 255}));
    // This controller's request is sent on channel 1.
    QCOMPARE(sent->withCommand("setBR").last().value("ch").toInt(-1), 1);
}

void TestLivePage::refusedCommandPutsTheSliderBack()
{
    // Remote control is on, but the simulator refuses setBR with an error code.
    writeSimulatorState({{"1.1", QJsonObject{{"cs", "K"}, {"fail", QJsonObject{{"setBR", 4098}}}}}});
    connectSimulator();
    selectGroup(1, 1, 1);
    release(70);
    QCOMPARE(sent->withCommand("setBR").size(), 1);
    // The refused command puts the slider back to its previous value, 0, and the percent field
    // follows.
    QCOMPARE(slider()->value(), 0);
    QCOMPARE(text("livePercentField"), QStringLiteral("0%"));
}

QTEST_MAIN(TestLivePage)
#include "tst_livepage.moc"
