// The editor's window driven as a user drives it: menus, buttons, wizards, dialogs and boxes.
#include "editorfixture.h"
#include "modalanswerer.h"
#include "networkdeviceitem.h"
#include "networkdevicepropertiesdialog.h"
#include "networkportpropertiesdialog.h"
#include "newnetworkdevicewizard.h"
#include "newnetworkportwizard.h"
#include "portfilter.h"
#include "treefixture.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

namespace {

// enabledControls() reports names in this order, so each expected list in enableRule_data must
// follow it too.
const QStringList allControls{"actionNetwork_create", "actionNetwork_delete", "action_Export",  "action_Import",
                              "actionAdd_Port",       "actionAdd_Device",     "actionDelete_Port", "actionEdit_Port",
                              "actionDelete_Device",  "actionEdit_Device",    "action_Cut",     "actionCopy",
                              "action_Paste",         "addButton",            "deleteButton",   "editButton",
                              "cutButton",            "copyButton",           "pasteButton"};

// COM3 is radio with devices 4 and 5, COM4 is direct, COM6 is radio with device 1, and COM9 is
// unused. These give each kind of port for the enable and paste rules.
const QByteArray twoPortNetwork = R"({"net": [
    {"name": "COM3", "type": "lrr", "master_id": 7, "ncbs": [{"submaster_id": 4}, {"submaster_id": 5}]},
    {"name": "COM4", "type": "direct"},
    {"name": "COM6", "type": "lrr", "master_id": 8, "ncbs": [{"submaster_id": 1}]},
    {"name": "COM9", "type": "ignored"}]})";

// The names of the enabled controls among allControls.
QStringList enabledControls(QWidget& window)
{
    QStringList enabled;
    for (const QString& name : allControls) {
        QObject* control = child(window, name);
        // An object is either an action or a widget, so at most one of the two checks adds its
        // name.
        if (auto* action = qobject_cast<QAction*>(control); action != nullptr && action->isEnabled())
            enabled << name;
        if (auto* widget = qobject_cast<QWidget*>(control); widget != nullptr && widget->isEnabled())
            enabled << name;
    }
    return enabled;
}

void runPortWizard(const QString& name, const QString& typeButton, const QString& masterId)
{
    // Page one takes the name, page two the port type. The master identifier is typed only when
    // the row gives one.
    ModalAnswerer::onNext<NewNetworkPortWizard>([=](NewNetworkPortWizard* wizard) {
        QTest::keyClicks(wizard->findChild<QLineEdit*>("portNameEdit"), name);
        wizard->next();
        wizard->findChild<QRadioButton*>(typeButton)->setChecked(true);
        if (!masterId.isEmpty())
            QTest::keyClicks(wizard->findChild<QLineEdit*>("masterIdEdit"), masterId);
        wizard->next();
        wizard->accept();
    });
}

void runDeviceWizard(const QString& submasterId)
{
    // The only input is the submaster identifier, on the first page.
    ModalAnswerer::onNext<NewNetworkDeviceWizard>([=](NewNetworkDeviceWizard* wizard) {
        QTest::keyClicks(wizard->findChild<QLineEdit*>("submasterIdEdit"), submasterId);
        wizard->next();
        wizard->accept();
    });
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void formAndTitle();
    void enableRule_data();
    void enableRule();
    void pasteOffered_data();
    void pasteOffered();
    void enableRuleSurvivesUnusableDataFolder();
    void addPort_data();
    void addPort();
    void addDevice_data();
    void addDevice();
    void cancelledWizardChangesNothing();
    void editPortToDirectDropsDevices();
    void editDeviceMarksModified();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void cutCopyPaste_data();
    void cutCopyPaste();
    void sortsByLocale();
    void readFitsTheFirstColumn();
    void portFilter_data();
    void portFilter();

private:
    std::unique_ptr<EditorFixture> fixture;
};

void TestMainWindow::init()
{
    fixture = std::make_unique<EditorFixture>();
}

void TestMainWindow::cleanup()
{
    fixture.reset();
}

void TestMainWindow::formAndTitle()
{
    MainWindow& window = fixture->open();
    QCOMPARE(window.windowTitle(), QStringLiteral("Long Range Radio Network Editor [1.1.0]"));
    QStringList menus;
    // Each menu becomes "title: entries", with entries joined by '|' and separators written as
    // '-'. The whole menu layout is then checked in one comparison.
    for (QAction* menu : window.menuBar()->actions()) {
        QStringList entries;
        for (QAction* entry : menu->menu()->actions())
            entries << (entry->isSeparator() ? QStringLiteral("-") : entry->text());
        menus << menu->text() + QStringLiteral(": ") + entries.join(QLatin1Char('|'));
    }
    QCOMPARE(menus, (QStringList{"&File: &Import|&Export|-|E&xit",
                                 "&Edit: -|&Cut|C&opy|&Paste|-|Network de&lete|Network &create|-|Add Port|Delete "
                                 "Port|Edit &Port|-|Add Device|Delete Device|Edit &Device",
                                 "&Help: &about radmap|about &Qt"}));
    QCOMPARE(treeOf(window)->headerItem()->text(0), QStringLiteral("Port"));
    QCOMPARE(treeOf(window)->headerItem()->text(1), QStringLiteral("Properties"));
}

void TestMainWindow::enableRule_data()
{
    QTest::addColumn<bool>("withFile");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QStringList>("enabled");

    // Offered whenever a network file exists, whatever is selected.
    const QStringList always{"actionNetwork_delete", "action_Export", "action_Import", "actionAdd_Port"};
    // Buttons that act on one selected item.
    const QStringList oneItem{"deleteButton", "editButton", "cutButton", "copyButton"};
    const QStringList cutCopy{"action_Cut", "actionCopy"};
    // Without a file, only Create is offered, even with COM3 selected.
    QTest::newRow("no file") << false << "COM3" << QStringList{"actionNetwork_create"};
    QTest::newRow("nothing selected") << true << "" << always;
    // A direct port takes no devices, so Add Device and the add button stay off.
    QTest::newRow("direct port") << true << "COM4"
                                 << always + QStringList{"actionDelete_Port", "actionEdit_Port"} + cutCopy + oneItem;
    QTest::newRow("radio port") << true << "COM3"
                                << always + QStringList{"actionAdd_Device", "actionDelete_Port", "actionEdit_Port"}
                                       + cutCopy + QStringList{"addButton"} + oneItem;
    // A device offers its own Delete and Edit, and adding goes to its port.
    QTest::newRow("device") << true << "COM3/4"
                            << always + QStringList{"actionAdd_Device", "actionDelete_Device", "actionEdit_Device"}
                                   + cutCopy + QStringList{"addButton"} + oneItem;
}

void TestMainWindow::enableRule()
{
    QFETCH(bool, withFile);
    QFETCH(QString, selected);
    QFETCH(QStringList, enabled);

    MainWindow& window = fixture->openLoaded(twoPortNetwork);
    if (!withFile)
        QVERIFY(QFile::remove(fixture->networkFile()));
    select(window, selected);
    QCOMPARE(enabledControls(window), enabled);
    // Exit, the about entries and the three bottom buttons stay enabled in every row.
    for (const char* name : {"actionE_xit", "action_aboutThis", "action_aboutQt"})
        QVERIFY(actionOf(window, name)->isEnabled());
    for (const char* name : {"cancelButton", "applyButton", "okButton"})
        QVERIFY(child<QPushButton>(window, name)->isEnabled());
}

void TestMainWindow::pasteOffered_data()
{
    QTest::addColumn<QString>("copied");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("offered");

    // A copied device may go onto a radio port that lacks its submaster identifier, or onto a
    // device of such a port. It may not go onto its own port, a direct or unused port, or itself.
    QTest::newRow("device onto radio port without it") << "COM3/4" << "COM6" << true;
    QTest::newRow("device onto its own port") << "COM3/4" << "COM3" << false;
    QTest::newRow("device onto direct port") << "COM3/4" << "COM4" << false;
    QTest::newRow("device onto unused port") << "COM3/4" << "COM9" << false;
    QTest::newRow("device onto itself") << "COM3/4" << "COM3/4" << false;
    QTest::newRow("device onto another device") << "COM3/4" << "COM6/1" << true;
    // A copied port may replace a direct port but not an unused one.
    QTest::newRow("port onto direct port") << "COM3" << "COM4" << true;
    QTest::newRow("port onto unused port") << "COM3" << "COM9" << false;
    QTest::newRow("nothing copied") << "" << "COM6" << false;
}

void TestMainWindow::pasteOffered()
{
    QFETCH(QString, copied);
    QFETCH(QString, target);
    QFETCH(bool, offered);

    MainWindow& window = fixture->openLoaded(twoPortNetwork);
    select(window, copied);
    press(window, "copyButton");
    select(window, target);
    QCOMPARE(actionOf(window, "action_Paste")->isEnabled(), offered);
    QCOMPARE(child<QPushButton>(window, "pasteButton")->isEnabled(), offered);
}

void TestMainWindow::enableRuleSurvivesUnusableDataFolder()
{
    MainWindow& window = fixture->openLoaded(twoPortNetwork);
    // The data folder's place is taken by a file: the path can no longer be formed.
    QDir(fixture->path(QStringLiteral("data"))).removeRecursively();
    writeFile(fixture->path(QStringLiteral("data")), "in the way");
    select(window, QStringLiteral("COM3"));
    QCOMPARE(enabledControls(window), QStringList{"actionNetwork_create"});
}

void TestMainWindow::addPort_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typeButton");
    QTest::addColumn<QString>("masterId");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("added");

    QTest::newRow("radio network") << "COM7" << "lrrButton" << "12" << ""
                                   << "COM7 present=0 type=2 master=12 retries=5 delay=5000 | COM7 | LRR ID: 12, "
                                      "retries: 5, delay: 5000";
    // Blanks around the name are trimmed before it is stored.
    QTest::newRow("blanks around the name") << "  COM8 " << "localNCBButton" << "" << ""
                                            << "COM8 present=0 type=1 master=0 retries=5 delay=5000 | COM8 | Direct NCB";
    QTest::newRow("direct port ignores master identifier") << "COM8" << "localNCBButton" << "" << ""
                                                           << "COM8 present=0 type=1 master=0 retries=5 delay=5000 | "
                                                              "COM8 | Direct NCB";
    // Names are checked after trimming. Names are compared without regard to case. Master
    // identifiers must lie in 1 to 255, so 0 and 256 are both refused.
    QTest::newRow("empty name") << "   " << "unusedButton" << "" << "The port needs a name" << "";
    QTest::newRow("name in use in another case") << "com3" << "unusedButton" << ""
                                                 << "Port \"com3\" is already defined" << "";
    QTest::newRow("master identifier 0") << "COM7" << "lrrButton" << "0" << "Master ID 0 is invalid [1..255]" << "";
    QTest::newRow("master identifier 256") << "COM7" << "lrrButton" << "256" << "Master ID 256 is invalid [1..255]"
                                           << "";
}

void TestMainWindow::addPort()
{
    QFETCH(QString, name);
    QFETCH(QString, typeButton);
    QFETCH(QString, masterId);
    QFETCH(QString, refusal);
    QFETCH(QString, added);

    MainWindow& window = fixture->openLoaded(twoPortNetwork);
    const QStringList before = describe(*treeOf(window));
    ModalAnswerer answerer;
    runPortWizard(name, typeButton, masterId);
    actionOf(window, "actionAdd_Port")->trigger();

    if (refusal.isEmpty()) {
        QVERIFY(answerer.texts().isEmpty());
        QVERIFY(window.isModified());
        QStringList after = describe(*treeOf(window));
        // On success exactly one row is added, and every other row stays as before.
        QVERIFY(after.removeOne(added));
        QCOMPARE(after, before);
    } else {
        QCOMPARE(answerer.titles(), QStringList{"Add port request"});
        QCOMPARE(answerer.texts(), QStringList{refusal});
        QVERIFY(!window.isModified());
        QCOMPARE(describe(*treeOf(window)), before);
    }
}

void TestMainWindow::addDevice_data()
{
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("submasterId");
    QTest::addColumn<QString>("refusal");

    // Adding at a device adds to that device's port, COM6. Identifiers must lie in 1 to 255 and be
    // unused on the port: COM3 already has 5.
    QTest::newRow("at a port") << "COM6" << "5" << "";
    QTest::newRow("at a device of the port") << "COM6/1" << "5" << "";
    QTest::newRow("identifier 0") << "COM6" << "0" << "Submaster ID 0 is invalid [1..255]";
    QTest::newRow("identifier 256") << "COM6" << "256" << "Submaster ID 256 is invalid [1..255]";
    QTest::newRow("identifier in use") << "COM3" << "5" << "Submaster ID 5 is already in use";
}

void TestMainWindow::addDevice()
{
    QFETCH(QString, selected);
    QFETCH(QString, submasterId);
    QFETCH(QString, refusal);

    MainWindow& window = fixture->openLoaded(twoPortNetwork);
    const QStringList before = describe(*treeOf(window));
    select(window, selected);
    ModalAnswerer answerer;
    runDeviceWizard(submasterId);
    press(window, "addButton");

    if (refusal.isEmpty()) {
        QVERIFY(answerer.texts().isEmpty());
        QVERIFY(window.isModified());
        // The new device takes the submaster identifier typed in and is named after it.
        NetworkDeviceItem* device = portNamed(window, "COM6")->find_device(5);
        QVERIFY(device != nullptr);
        QCOMPARE(device->name, QStringLiteral("NCB .5"));
        QCOMPARE(describe(*treeOf(window)).size(), before.size() + 1);
    } else {
        QCOMPARE(answerer.titles(), QStringList{"Add device request"});
        QCOMPARE(answerer.texts(), QStringList{refusal});
        QVERIFY(!window.isModified());
        QCOMPARE(describe(*treeOf(window)), before);
    }
}

void TestMainWindow::cancelledWizardChangesNothing()
{
    MainWindow& window = fixture->openLoaded(twoPortNetwork);
    const QStringList before = describe(*treeOf(window));
    // Each of the three dialogs is rejected, and the tree and modified state must be unchanged
    // afterwards.
    ModalAnswerer::onNext<NewNetworkPortWizard>([](NewNetworkPortWizard* wizard) { wizard->reject(); });
    actionOf(window, "actionAdd_Port")->trigger();
    select(window, QStringLiteral("COM3"));
    ModalAnswerer::onNext<NewNetworkDeviceWizard>([](NewNetworkDeviceWizard* wizard) { wizard->reject(); });
    actionOf(window, "actionAdd_Device")->trigger();
    ModalAnswerer::onNext<NetworkPortPropertiesDialog>([](NetworkPortPropertiesDialog* dialog) { dialog->reject(); });
    press(window, "editButton");
    QCOMPARE(describe(*treeOf(window)), before);
    QVERIFY(!window.isModified());
}

void TestMainWindow::editPortToDirectDropsDevices()
{
    MainWindow& window = fixture->openLoaded(twoPortNetwork);
    select(window, QStringLiteral("COM3/4"));
    // The device is copied before the edit to show that the clipboard is emptied along with the
    // port's devices.
    press(window, "copyButton");
    select(window, QStringLiteral("COM3"));
    ModalAnswerer answerer;
    ModalAnswerer::onNext<NetworkPortPropertiesDialog>([](NetworkPortPropertiesDialog* dialog) {
        dialog->findChild<QRadioButton*>("localNCBRadioButton")->setChecked(true);
        dialog->accept();
    });
    actionOf(window, "actionEdit_Port")->trigger();

    QVERIFY(answerer.texts().isEmpty());
    // Made direct, COM3 loses its devices but keeps master identifier 7 in its fields.
    QCOMPARE(describe(portNamed(window, "COM3")),
             QStringList{"COM3 present=0 type=1 master=7 retries=5 delay=5000 | COM3 | Direct NCB"});
    QVERIFY(window.isModified());
    // The copied device went with its port: nothing is left to paste.
    select(window, QStringLiteral("COM6"));
    // COM6 lacks submaster 4 and would accept that device, so paste is offered no more only
    // because the clipboard was emptied.
    QVERIFY(!actionOf(window, "action_Paste")->isEnabled());
}

void TestMainWindow::editDeviceMarksModified()
{
    MainWindow& window = fixture->openLoaded(twoPortNetwork);
    select(window, QStringLiteral("COM6/1"));
    ModalAnswerer::onNext<NetworkDevicePropertiesDialog>([](NetworkDevicePropertiesDialog* dialog) {
        // Retries are inherited until the box is unchecked.
        dialog->findChild<QCheckBox*>("retriesInherit")->setChecked(false);
        auto* box = dialog->findChild<QSpinBox*>("retriesSpinBox");
        // Selecting all first makes the typed 9 replace the old value instead of joining it.
        box->selectAll();
        QTest::keyClicks(box, "9");
        dialog->accept();
    });
    actionOf(window, "actionEdit_Device")->trigger();
    QVERIFY(window.isModified());
    QCOMPARE(portNamed(window, "COM6")->find_device(1)->retries, 9);
}

void TestMainWindow::deleteAsksFirst_data()
{
    QTest::addColumn<QString>("selected");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("left");

    // COM3 is present through the adapter. Its device stores -1 for retries and delay and shows
    // the port's 2 and 9 as inherited.
    const QString com3 = QStringLiteral("COM3 present=1 type=2 master=7 retries=2 delay=9 | COM3 | LRR ID: 7, retries: 2, delay: 9");
    const QString device4 = QStringLiteral("  NCB .4 port=COM3 submaster=4 retries=-1 delay=-1 | 7.4 | retries: 2 (inherit), delay: 9 (inherit)");
    const QString com4 = QStringLiteral("COM4 present=0 type=1 master=0 retries=5 delay=5000 | COM4 | Direct NCB");
    QTest::newRow("device, yes") << "COM3/4" << true << "Delete device NCB .4?" << QStringList{com3, com4};
    QTest::newRow("device, no") << "COM3/4" << false << "Delete device NCB .4?" << QStringList{com3, device4, com4};
    // Deleting a present port keeps its row as an unused port with master 7 and drops its device.
    // A port that is not present loses its row.
    QTest::newRow("present port, yes")
        << "COM3" << true << "Delete port COM3?"
        << QStringList{"COM3 present=1 type=0 master=7 retries=2 delay=9 | COM3 | Not used", com4};
    QTest::newRow("port not present, yes") << "COM4" << true << "Delete port COM4?" << QStringList{com3, device4};
    QTest::newRow("port, no") << "COM4" << false << "Delete port COM4?" << QStringList{com3, device4, com4};
}

void TestMainWindow::deleteAsksFirst()
{
    QFETCH(QString, selected);
    QFETCH(bool, yes);
    QFETCH(QString, question);
    QFETCH(QStringList, left);

    MainWindow& window = fixture->openLoaded(R"({"net": [
        {"name": "COM3", "type": "lrr", "master_id": 7, "retries": 2, "delay": 9, "ncbs": [{"submaster_id": 4}]},
        {"name": "COM4", "type": "direct"}]})",
                                         {{"COM3", "cp210x"}});
    select(window, selected);
    ModalAnswerer answerer(yes ? QMessageBox::Yes : QMessageBox::No);
    press(window, "deleteButton");
    QCOMPARE(answerer.titles(), QStringList{"Enquiry"});
    QCOMPARE(answerer.texts(), QStringList{question});
    QCOMPARE(describe(*treeOf(window)), left);
    // Only a yes changes anything.
    QCOMPARE(window.isModified(), yes);
}

void TestMainWindow::cutCopyPaste_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("tree");
    QTest::addColumn<bool>("pasteAgain");

    const QString com3 = QStringLiteral("COM3 present=1 type=2 master=7 retries=5 delay=5000 | COM3 | LRR ID: 7, retries: 5, delay: 5000");
    // Device 4 has its own retries, 3, and inherits the delay. These values travel with it when it
    // is pasted.
    const QString com3device4 = QStringLiteral("  NCB .4 port=COM3 submaster=4 retries=3 delay=-1 | 7.4 | retries: 3, delay: 5000 (inherit)");
    const QString com6 = QStringLiteral("COM6 present=0 type=2 master=8 retries=5 delay=5000 | COM6 | LRR ID: 8, retries: 5, delay: 5000");
    const QString com6device1 = QStringLiteral("  NCB .1 port=COM6 submaster=1 retries=-1 delay=-1 | 8.1 | retries: 5 (inherit), delay: 5000 (inherit)");
    const QString com6device4 = QStringLiteral("  NCB .4 port=COM6 submaster=4 retries=3 delay=-1 | 8.4 | retries: 3, delay: 5000 (inherit)");
    const QString com4 = QStringLiteral("COM4 present=0 type=1 master=0 retries=5 delay=5000 | COM4 | Direct NCB");

    // Pasted onto COM6, the copy becomes 8.4 with retries 3, and the source stays.
    QTest::newRow("copy device onto port") << "COM3/4" << false << "COM6"
                                           << QStringList{com3, com3device4, com4, com6, com6device1, com6device4}
                                           << false;
    // NCB .1 is sorted in before NCB .4 under COM3.
    QTest::newRow("copy device onto port: sorted in")
        << "COM6/1" << false << "COM3"
        << QStringList{com3,
                       "  NCB .1 port=COM3 submaster=1 retries=-1 delay=-1 | 7.1 | retries: 5 (inherit), delay: 5000 (inherit)",
                       com3device4, com4, com6, com6device1}
        << false;
    // Cutting moves the device, so COM3 has none left.
    QTest::newRow("cut device onto port: moved") << "COM3/4" << true << "COM6"
                                                 << QStringList{com3, com4, com6, com6device1, com6device4} << false;
    // Pasting onto a device gives that device the copied settings and keeps its own identifier:
    // COM6's device 1 now has retries 3. The cut source is kept.
    QTest::newRow("cut device onto device: kept")
        << "COM3/4" << true << "COM6/1"
        << QStringList{com3, com3device4, com4, com6,
                       "  NCB .1 port=COM6 submaster=1 retries=3 delay=-1 | 8.1 | retries: 3, delay: 5000 (inherit)"}
        << false;
    // COM4 takes COM6's type, master 8 and device. COM6 stays, and the copy can be pasted again.
    QTest::newRow("copy port: pasted again") << "COM6" << false << "COM4"
                                             << QStringList{com3, com3device4,
                                                            "COM4 present=0 type=2 master=8 retries=5 delay=5000 | COM4 | LRR ID: 8, retries: 5, delay: 5000",
                                                            "  NCB .1 port=COM4 submaster=1 retries=-1 delay=-1 | 8.1 | retries: 5 (inherit), delay: 5000 (inherit)",
                                                            com6, com6device1}
                                             << true;
    // After a cut port is pasted, the source's row is gone.
    QTest::newRow("cut port not present: row gone")
        << "COM6" << true << "COM4"
        << QStringList{com3, com3device4,
                       "COM4 present=0 type=2 master=8 retries=5 delay=5000 | COM4 | LRR ID: 8, retries: 5, delay: 5000",
                       "  NCB .1 port=COM4 submaster=1 retries=-1 delay=-1 | 8.1 | retries: 5 (inherit), delay: 5000 (inherit)"}
        << false;
    // A cut present port also loses its row, unlike a deleted one. COM6 takes master 7 and device
    // 4 in place of its own device 1.
    QTest::newRow("cut present port: row gone")
        << "COM3" << true << "COM6"
        << QStringList{com4,
                       "COM6 present=0 type=2 master=7 retries=5 delay=5000 | COM6 | LRR ID: 7, retries: 5, delay: 5000",
                       "  NCB .4 port=COM6 submaster=4 retries=3 delay=-1 | 7.4 | retries: 3, delay: 5000 (inherit)"}
        << false;
}

void TestMainWindow::cutCopyPaste()
{
    QFETCH(QString, source);
    QFETCH(bool, cut);
    QFETCH(QString, target);
    QFETCH(QStringList, tree);
    QFETCH(bool, pasteAgain);

    MainWindow& window = fixture->openLoaded(R"({"net": [
        {"name": "COM3", "type": "lrr", "master_id": 7, "ncbs": [{"submaster_id": 4, "retries": 3}]},
        {"name": "COM4", "type": "direct"},
        {"name": "COM6", "type": "lrr", "master_id": 8, "ncbs": [{"submaster_id": 1}]}]})",
                                         {{"COM3", "cp210x"}});
    select(window, source);
    press(window, cut ? "cutButton" : "copyButton");
    // Cut alone removes nothing: all five rows remain until the paste.
    QCOMPARE(describe(*treeOf(window)).size(), 5);
    select(window, target);
    press(window, "pasteButton");

    QCOMPARE(describe(*treeOf(window)), tree);
    QVERIFY(window.isModified());
    // Rows added later still find their place.
    QVERIFY(treeOf(window)->isSortingEnabled());
    // Sorting stays on the first column, ascending.
    QCOMPARE(treeOf(window)->header()->sortIndicatorSection(), 0);
    QCOMPARE(treeOf(window)->header()->sortIndicatorOrder(), Qt::AscendingOrder);
    select(window, QStringLiteral("COM4"));
    // With COM4 selected again, paste is offered only in the row that copied a port.
    QCOMPARE(actionOf(window, "action_Paste")->isEnabled(), pasteAgain);
}

void TestMainWindow::sortsByLocale()
{
    // Given in the order com4, COM3, auto, so the order shown comes from the sort and not from the
    // file.
    MainWindow& window = fixture->openLoaded(R"({"net": [{"name": "com4", "type": "direct"}, {"name": "COM3", "type": "direct"},
                                                     {"name": "auto", "type": "direct"}]})");
    QStringList rows;
    for (int i = 0; i < treeOf(window)->topLevelItemCount(); ++i)
        rows << treeOf(window)->topLevelItem(i)->text(0);
    // English collation, pinned by main(): case does not come first, as it would by byte order.
    QCOMPARE(rows, (QStringList{"auto", "COM3", "com4"}));
}

// The column is fitted once after the read, to every row it then holds.
void TestMainWindow::readFitsTheFirstColumn()
{
    MainWindow& window = fixture->openLoaded(R"({"net": [
        {"name": "COM3", "type": "lrr", "master_id": 7, "ncbs": [{"submaster_id": 4}]},
        {"name": "a port with a name longer than the column", "type": "lrr", "master_id": 9,
         "ncbs": [{"submaster_id": 1}, {"submaster_id": 2}]}]})");
    QTreeWidget* tree = treeOf(window);
    const int width = tree->columnWidth(0);
    // The width already exceeds the longest name.
    QVERIFY(width > tree->fontMetrics().horizontalAdvance(QStringLiteral("a port with a name longer than the column")));
    // Resizing again leaves the width unchanged. That holds only if the first fit measured every
    // row, including the devices read with the port.
    tree->resizeColumnToContents(0);
    QCOMPARE(tree->columnWidth(0), width);
    QVERIFY(tree->isSortingEnabled());
}

void TestMainWindow::portFilter_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("passes");

    // Passes only when "cp210x" occurs anywhere in the description, in any case. "CP2102N" lacks
    // the "x", and an empty description fails.
    QTest::newRow("lower case") << "cp210x" << true;
    QTest::newRow("mixed case in a sentence") << "Silicon Labs Cp210X USB to UART Bridge" << true;
    QTest::newRow("other adapter") << "USB Serial Port" << false;
    QTest::newRow("chip name only") << "CP2102N USB to UART Bridge Controller" << false;
    QTest::newRow("empty") << "" << false;
}

void TestMainWindow::portFilter()
{
    QFETCH(QString, description);
    QFETCH(bool, passes);

    // passes() takes a std::string, so the QString is converted.
    QCOMPARE(PortFilter::passes(description.toStdString()), passes);
}

int main(int argc, char* argv[])
{
    // The tree sorts with the system locale's collation; the test fixes it.
    qputenv("LC_ALL", "en_US.UTF-8");
    QApplication application(argc, argv);
    TestMainWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainwindow.moc"
