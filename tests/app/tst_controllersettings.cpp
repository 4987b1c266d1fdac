// The Settings, NCB and Developer menus of the main window against the simulating driver:
// the information sheet, the value dialogs, the clock dialog, reboot and debug output.
#include "maxbrdialog.h"
#include "ncb_infodialog.h"
#include "ncbmodedialog.h"
#include "ntxdialog.h"
#include "setrealtimeclockdialog.h"
#include "simulatortesting.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

using namespace FakeDriverScript;

namespace {

// Object names of the information sheet's line edits, in the order openInformationSheet reads
// them. SheetSeen::lines follows this order, so index 2 is the mode, 3 the maximum brightness and
// 8 the TX attempts.
const char* const sheetFields[] = {"channelField", "portField", "modeField",     "maxBrField", "ipField",
                                   "macField",     "connField", "firmwareField", "ntxField"};

// The texts of the information sheet's lines, in form order, and its title.
struct SheetSeen
{
    // Stays empty until a sheet has been read; openInformationSheet relies on that to read each
    // sheet only once.
    QStringList lines;
    QString title;
};

// What a value dialog is to do once it shows: its object name, then a choice.
struct Choice
{
    // Compared with QDialog::objectName, so the watcher acts only on this dialog and passes over
    // any other one that shows.
    QString dialog;
    // Runs before the button press, so the value it sets is the one the dialog acts on.
    std::function<void(QDialog*)> choose;
};

// The rows pair index 2 with the command data "K" and the sheet text "Remote Control".
Choice chooseMode(int index)
{
    return {"ncbModeDialog", [index](QDialog* d) { d->findChild<QComboBox*>("ncbModeCB")->setCurrentIndex(index); }};
}

// The rows pair index 0 with the setNTX data 1 and the sheet text "1".
Choice chooseAttempts(int index)
{
    return {"ntxDialog", [index](QDialog* d) { d->findChild<QComboBox*>("ntxCB")->setCurrentIndex(index); }};
}

// Sets the slider value directly. The "snapped" row expects a value of 57 set here to reach the
// unit as 60.
Choice chooseMaximum(int value)
{
    return {"maxBrDialog", [value](QDialog* d) { d->findChild<QSlider*>("maxBrightnessSlider")->setValue(value); }};
}

// The time of a clock line such as "Monday 14.12.26 17:05:09"; invalid for an empty line.
QDateTime timeOfLine(const QString& line)
{
    // The clock watcher takes an invalid time to mean the dialog has not filled that field yet.
    if (line.isEmpty())
        return QDateTime();
    // Drops the weekday before the first space and parses the rest. Qt reads a two-digit "yy" as
    // 19yy, so 100 years are added to get 20yy.
    return QDateTime::fromString(line.section(QLatin1Char(' '), 1), QStringLiteral("dd.MM.yy hh:mm:ss")).addYears(100);
}

} // namespace

// Registers Choice as a metatype, so it can be a QTest data column and be read with QFETCH.
Q_DECLARE_METATYPE(Choice)

class TestControllerSettings : public SimulatorWindowTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void informationSheetShowsSimulatorValues();
    void informationSheetOpensDespiteFailedFetches();
    void acceptedValueIsSentAndSurvivesReconnect_data();
    void acceptedValueIsSentAndSurvivesReconnect();
    void refusedSetLeavesCacheUnchanged_data();
    void refusedSetLeavesCacheUnchanged();
    void dialogDoesNotOpenWhenFetchFails_data();
    void dialogDoesNotOpenWhenFetchFails();
    void cancelSendsNothing_data();
    void cancelSendsNothing();
    void outOfRangeMaximumIsClampedBeforeSending();
    void linkStoppedWhileDialogIsOpenSendsNothing();
    void clockDialogShowsAndSetsSimulatorClock();
    void rebootAsksAndReportsSuccess_data();
    void rebootAsksAndReportsSuccess();
    void debugOutputOnlyInDeveloperMode_data();
    void debugOutputOnlyInDeveloperMode();

private:
    // Opens the sheet through its action, records its lines and title, closes it with OK and
    // returns what was read.
    SheetSeen openInformationSheet();
    // Triggers the action, makes the choice in the value dialog that opens and presses the button;
    // returns how many such dialogs opened.
    int runValueDialog(const char* actionName, const Choice& choice, const char* button = "pushButton");
};

// Each test function and each data row starts with a window opened here and closed in cleanup.
void TestControllerSettings::init()
{
    openSimulatorWindow();
}

void TestControllerSettings::cleanup()
{
    closeSimulatorWindow();
}

SheetSeen TestControllerSettings::openInformationSheet()
{
    SheetSeen seen;
    ModalAnswerer watcher(QMessageBox::NoButton);
    watcher.whileShown<NCB_InfoDialog>([&](NCB_InfoDialog* sheet) {
        // The callback may run more than once while the sheet is open. The lines check makes it
        // read and close the sheet only the first time.
        if (!seen.lines.isEmpty())
            return;
        for (const char* name : sheetFields)
            seen.lines << sheet->findChild<QLineEdit*>(name)->text();
        seen.title = sheet->windowTitle();
        // Closing the sheet here lets the modal sheet end. Without the click it would stay open.
        sheet->findChild<QPushButton*>("okButton")->click();
    });
    // The sheet opens from this action, and seen is filled by the time trigger returns.
    trigger("action_Information");
    return seen;
}

int TestControllerSettings::runValueDialog(const char* actionName, const Choice& choice, const char* button)
{
    int opened = 0;
    ModalAnswerer watcher(QMessageBox::NoButton);
    watcher.whileShown<QDialog>([&](QDialog* dialog) {
        // The watcher sees any QDialog that shows, message boxes included. Only the named dialog
        // is acted on. The "chosen" property marks a dialog already handled, so a repeated
        // callback neither counts it again nor presses its button twice.
        if (dialog->objectName() != choice.dialog || dialog->property("chosen").toBool())
            return;
        dialog->setProperty("chosen", true);
        // Tests expect 1 here, or 0 where a failed fetch keeps the dialog from opening.
        ++opened;
        choice.choose(dialog);
        // The buttons act on the press.
        emit dialog->findChild<QPushButton*>(button)->pressed();
    });
    trigger(actionName);
    return opened;
}

void TestControllerSettings::informationSheetShowsSimulatorValues()
{
    // Unit 1.1 starts with firmware text "FW 7.1", maximum brightness 85, control source "K" and 1
    // attempt. The sheet shows these as "FW 7.1", "85%", "Remote Control" and "1".
    writeSimulatorState({{"1.1", QJsonObject{{"release", "FW 7.1"}, {"maxBr", 85}, {"cs", "K"}, {"ntx", 1}}}});
    connectSimulator();

    const SheetSeen first = openInformationSheet();
    QCOMPARE(first.title, QStringLiteral("NCB Information"));
    QCOMPARE(first.lines, (QStringList{"0", "auto", "Remote Control", "85%", "001.001", "86-77-01-01", "Direct",
                                       "FW 7.1", "1"}));
    // The first opening fetches the four unit values, in this order.
    QCOMPARE(sent->commands(), (QStringList{"getMaxBr", "getCS", "getRelease", "getNTX"}));

    // Known values are not asked for again.
    const SheetSeen second = openInformationSheet();
    QCOMPARE(second.lines, first.lines);
    // requests counts every request sent, so four means the second opening sent none.
    QCOMPARE(sent->requests.size(), 4);
}

void TestControllerSettings::informationSheetOpensDespiteFailedFetches()
{
    // Only getMaxBr and getRelease fail, each with a code. Those two lines read "- Unknown -", and
    // the sheet still opens.
    writeSimulatorState({{"1.1", QJsonObject{{"fail", QJsonObject{{"getMaxBr", 4104}, {"getRelease", 4104}}}}}});
    connectSimulator();

    const SheetSeen seen = openInformationSheet();
    // With no value stored, the simulator's control source reads as "Scenario" and its attempts as
    // "4".
    QCOMPARE(seen.lines, (QStringList{"0", "auto", "Scenario", "- Unknown -", "001.001", "86-77-01-01", "Direct",
                                      "- Unknown -", "4"}));
    // The failing fetches are still sent, once each and in the same order.
    QCOMPARE(sent->commands(), (QStringList{"getMaxBr", "getCS", "getRelease", "getNTX"}));
}

void TestControllerSettings::acceptedValueIsSentAndSurvivesReconnect_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<Choice>("choice");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QJsonValue>("data");
    // Index into SheetSeen::lines following sheetFields: 2 for the mode, 8 for the attempts, 3 for
    // the maximum brightness.
    QTest::addColumn<int>("sheetLine");
    QTest::addColumn<QString>("shown");

    QTest::newRow("control source") << "actionMode" << chooseMode(2) << "setCS" << QJsonValue("K") << 2
                                    << "Remote Control";
    QTest::newRow("TX attempts") << "actionTXAttempts" << chooseAttempts(0) << "setNTX" << QJsonValue(1) << 8 << "1";
    // The slider is set to 57, but setMaxBr carries 60 and the sheet shows "60%".
    QTest::newRow("maximum brightness, snapped") << "actionMaxBrightness" << chooseMaximum(57) << "setMaxBr"
                                                 << QJsonValue(60) << 3 << "60%";
}

void TestControllerSettings::acceptedValueIsSentAndSurvivesReconnect()
{
    QFETCH(QString, action);
    QFETCH(Choice, choice);
    QFETCH(QString, command);
    QFETCH(QJsonValue, data);
    QFETCH(int, sheetLine);
    QFETCH(QString, shown);

    connectSimulator();
    // trigger takes a char pointer, so the action name from the row is converted to Latin-1.
    QCOMPARE(runValueDialog(action.toLatin1().constData(), choice), 1);
    QCOMPARE(sent->withCommand(command).size(), 1);
    // The values are compared as JSON, so "K" must arrive as a string and 1 or 60 as numbers.
    QCOMPARE(sent->withCommand(command).first().value("data"), data);
    QCOMPARE(openInformationSheet().lines.at(sheetLine), shown);

    // Stops the link and opens a new one. The sheet must then show the value read back from the
    // simulator, not one kept by the old link.
    window->stop();
    reconnect();
    QCOMPARE(openInformationSheet().lines.at(sheetLine), shown);
    // The new link knew nothing and asked the simulator.
    QCOMPARE(sent->commands().size(), 4);
}

void TestControllerSettings::refusedSetLeavesCacheUnchanged_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<Choice>("choice");
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("sheetLine");
    QTest::addColumn<QString>("shown");

    // The expected texts are the values from before the set, the same ones a unit with no stored
    // state shows.
    QTest::newRow("control source") << "actionMode" << chooseMode(2) << "setCS" << 2 << "Scenario";
    QTest::newRow("TX attempts") << "actionTXAttempts" << chooseAttempts(0) << "setNTX" << 8 << "4";
    QTest::newRow("maximum brightness") << "actionMaxBrightness" << chooseMaximum(40) << "setMaxBr" << 3 << "100%";
}

void TestControllerSettings::refusedSetLeavesCacheUnchanged()
{
    QFETCH(QString, action);
    QFETCH(Choice, choice);
    QFETCH(QString, command);
    QFETCH(int, sheetLine);
    QFETCH(QString, shown);

    // Only the set command fails. The fetch before the dialog succeeds, so the dialog still opens.
    writeSimulatorState({{"1.1", QJsonObject{{"fail", QJsonObject{{command, 4098}}}}}});
    connectSimulator();
    QCOMPARE(runValueDialog(action.toLatin1().constData(), choice), 1);
    // The refused set is still sent exactly once.
    QCOMPARE(sent->withCommand(command).size(), 1);
    // The driver's error is shown, and the unit keeps the value it has.
    TIMED_VERIFY(answerer->titles().contains(QStringLiteral("Information")), waitMs);
    QCOMPARE(openInformationSheet().lines.at(sheetLine), shown);
}

void TestControllerSettings::dialogDoesNotOpenWhenFetchFails_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("fetch");
    QTest::addColumn<Choice>("choice");

    QTest::newRow("control source") << "actionMode" << "getCS" << chooseMode(2);
    QTest::newRow("TX attempts") << "actionTXAttempts" << "getNTX" << chooseAttempts(0);
    QTest::newRow("maximum brightness") << "actionMaxBrightness" << "getMaxBr" << chooseMaximum(40);
}

void TestControllerSettings::dialogDoesNotOpenWhenFetchFails()
{
    QFETCH(QString, action);
    QFETCH(QString, fetch);
    QFETCH(Choice, choice);

    // Failing the fetch keeps the dialog from opening. runValueDialog then counts 0, and the fetch
    // is the only command sent.
    writeSimulatorState({{"1.1", QJsonObject{{"fail", QJsonObject{{fetch, 4104}}}}}});
    connectSimulator();
    QCOMPARE(runValueDialog(action.toLatin1().constData(), choice), 0);
    QCOMPARE(sent->commands(), QStringList{fetch});
}

void TestControllerSettings::cancelSendsNothing_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<Choice>("choice");
    QTest::addColumn<QString>("fetch");
    QTest::addColumn<int>("sheetLine");
    QTest::addColumn<QString>("shown");

    QTest::newRow("control source") << "actionMode" << chooseMode(2) << "getCS" << 2 << "Scenario";
    QTest::newRow("TX attempts") << "actionTXAttempts" << chooseAttempts(0) << "getNTX" << 8 << "4";
    QTest::newRow("maximum brightness") << "actionMaxBrightness" << chooseMaximum(40) << "getMaxBr" << 3 << "100%";
}

void TestControllerSettings::cancelSendsNothing()
{
    QFETCH(QString, action);
    QFETCH(Choice, choice);
    QFETCH(QString, fetch);
    QFETCH(int, sheetLine);
    QFETCH(QString, shown);

    connectSimulator();
    // Makes the choice, then presses cancelButton instead of pushButton. Only the fetch goes out,
    // and the sheet keeps the old value.
    QCOMPARE(runValueDialog(action.toLatin1().constData(), choice, "cancelButton"), 1);
    QCOMPARE(sent->commands(), QStringList{fetch});
    QCOMPARE(openInformationSheet().lines.at(sheetLine), shown);
}

void TestControllerSettings::outOfRangeMaximumIsClampedBeforeSending()
{
    connectSimulator();
    // What a unit may report although its slider cannot show it.
    currentNCB->maxBr = 10;
    // Marking the value valid makes the dialog use it without fetching, which is why getMaxBr is
    // not among the commands.
    currentNCB->maxBrValid = true;
    // The choice changes nothing, so the dialog sends what its slider holds. The reported 10 goes
    // out as 20.
    QCOMPARE(runValueDialog("actionMaxBrightness", {"maxBrDialog", [](QDialog*) {}}), 1);
    QCOMPARE(sent->commands(), QStringList{"setMaxBr"});
    QCOMPARE(sent->requests.first().value("data").toInt(), 20);
}

void TestControllerSettings::linkStoppedWhileDialogIsOpenSendsNothing()
{
    connectSimulator();
    // Stops the link from inside the open dialog, before runValueDialog presses the button.
    const Choice stopFirst{"maxBrDialog", [this](QDialog*) { window->stop(); }};
    QCOMPARE(runValueDialog("actionMaxBrightness", stopFirst), 1);
    // getMaxBr was sent before the dialog opened and quit when the link stopped. The press that
    // follows sends no setMaxBr.
    QCOMPARE(sent->commands(), (QStringList{"getMaxBr", "quit"}));
    QCOMPARE(window->link(), nullptr);
}

void TestControllerSettings::clockDialogShowsAndSetsSimulatorClock()
{
    // 3 * 24 * 3600 * 1000 = 259,200,000 ms, computed in qint64.
    const qint64 threeDaysMs = 3 * 24 * 3600 * qint64(1000);
    // The simulated unit runs three days behind. The first reading should therefore show the
    // computer about 259,200 s ahead.
    writeSimulatorState({{"1.1", QJsonObject{{"clockOffsetMs", double(-threeDaysMs)}}}});
    connectSimulator();

    qint64 shownOffsetS = 0;
    qint64 offsetAfterSetS = -1;
    bool pressed = false;
    QElapsedTimer clock;
    clock.start();
    ModalAnswerer watcher(QMessageBox::NoButton);
    // Runs while the dialog stays open. It waits until both fields parse, then presses Set once.
    // After that it waits until the two clocks are under 5 s apart, or 30 s have passed, and then
    // closes.
    watcher.whileShown<SetRealtimeClockDialog>([&](SetRealtimeClockDialog* dialog) {
        const QDateTime unitTime = timeOfLine(dialog->findChild<QLineEdit*>("ncbField")->text());
        const QDateTime computerTime = timeOfLine(dialog->findChild<QLineEdit*>("computerField")->text());
        if (!unitTime.isValid() || !computerTime.isValid())
            return;
        if (!pressed) {
            // Positive while the unit's clock is behind the computer's.
            shownOffsetS = unitTime.secsTo(computerTime);
            pressed = true;
            dialog->findChild<QPushButton*>("setButton")->click();
        } else if (qAbs(unitTime.secsTo(computerTime)) < 5 || clock.elapsed() > 30000) {
            offsetAfterSetS = unitTime.secsTo(computerTime);
            dialog->findChild<QPushButton*>("closeButton")->click();
        }
    });
    trigger("actionSetRealtimeClock");

    // Allows 5 s either way for the time that passes between setting the offset and reading the
    // fields.
    QVERIFY2(qAbs(shownOffsetS - threeDaysMs / 1000) < 5, qPrintable(QString::number(shownOffsetS)));
    QVERIFY2(qAbs(offsetAfterSetS) < 5, qPrintable(QString::number(offsetAfterSetS)));
    QCOMPARE(sent->withCommand("setRTC").size(), 1);
    window->stop();
    // Read after the link has stopped. The offset the simulator keeps must now be under 5 s.
    QVERIFY(qAbs(simulatorState("1.1").value("clockOffsetMs").toDouble()) < 5000);
}

void TestControllerSettings::rebootAsksAndReportsSuccess_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QStringList>("texts");

    // Yes sends reboot and adds the success report. No sends nothing, so the question is the only
    // box shown.
    QTest::newRow("yes") << int(QMessageBox::Yes) << QStringList{"reboot"}
                         << QStringList{"Reboot NCB?", "Successfully rebooted NCB 1.1"};
    QTest::newRow("no") << int(QMessageBox::No) << QStringList() << QStringList{"Reboot NCB?"};
}

void TestControllerSettings::rebootAsksAndReportsSuccess()
{
    QFETCH(int, answer);
    QFETCH(QStringList, commands);
    QFETCH(QStringList, texts);

    connectSimulator();
    // The answerer gives this button to the confirmation box.
    answerer->setAnswer(QMessageBox::StandardButton(answer));
    trigger("action_Reboot_NCB");
    QCOMPARE(sent->commands(), commands);
    QCOMPARE(answerer->texts(), texts);
    // Every box shown, the question and any report, carries the same title.
    for (const QString& title : answerer->titles())
        QCOMPARE(title, QStringLiteral("NCB reboot request"));
}

void TestControllerSettings::debugOutputOnlyInDeveloperMode_data()
{
    QTest::addColumn<bool>("developer");
    QTest::addColumn<QStringList>("commands");

    QTest::newRow("developer mode") << true << QStringList{"debugOn", "debugOff"};
    QTest::newRow("user mode") << false << QStringList();
}

void TestControllerSettings::debugOutputOnlyInDeveloperMode()
{
    QFETCH(bool, developer);
    QFETCH(QStringList, commands);

    // The Developer menu is set up when the window is built.
    closeSimulatorWindow();
    developerMode = developer;
    openSimulatorWindow();
    // Reset right after the window is built, so the flag does not carry into later tests. The menu
    // keeps the mode it was built with.
    developerMode = false;
    connectSimulator();
    trigger("actionDebug_On");
    trigger("actionDebug_Off");
    // In user mode both actions send nothing.
    QCOMPARE(sent->commands(), commands);
}

QTEST_MAIN(TestControllerSettings)
#include "tst_controllersettings.moc"
