// The choice of the current unit and group in the main window: by the units' buttons, by the
// areas on the site map, and what a stop forgets of it.
#include "globals.h"
#include "group.h"
#include "mainwindow.h"
#include "modalanswerer.h"
#include "scene.h"
#include "settings.h"
#include "silentlinktesting.h"
#include "windowtesting.h"

#include <QGraphicsPolygonItem>
#include <QGraphicsView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>
#include <QtTest>

namespace {

QStringList groupFields(MainWindow& window)
{
    // The three group fields, read in order 1, 2, 3.
    return {child<QLineEdit>(window, "groupField_1")->text(), child<QLineEdit>(window, "groupField_2")->text(),
            child<QLineEdit>(window, "groupField_3")->text()};
}

// Enabled by the window itself, whether or not its page is enabled yet.
bool enabledByWindow(QWidget* widget)
{
    // Qt sets WA_ForceDisabled only through setEnabled(false) on the widget itself; a disabled
    // parent does not set it.
    return !widget->testAttribute(Qt::WA_ForceDisabled);
}

bool groupButtonsEnabled(MainWindow& window)
{
    const bool add = enabledByWindow(child<QPushButton>(window, "addScenarioButton"));
    const bool power = enabledByWindow(child<QPushButton>(window, "setPowerButton"));
    // The two buttons must always agree; qFatal aborts the whole test program if they do not.
    if (add != power)
        qFatal("group buttons disagree");
    return add;
}

} // namespace

// init opens a new window before each test function and cleanup closes it, so no selection carries
// over between tests.
class TestUnitSelection : public SilentLinkTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void buttonClickSwitchesUnitAndGroup();
    void areaSelectionSetsGroupFields();
    void unaddressedUnitIsNeverCurrent();
    void withoutUnitsGroupChangeEmptiesFields();
    void groupEditSavesSiteFile_data();
    void groupEditSavesSiteFile();
    void scenarioListPressEnablesRemove();
    void stopForgetsSelectionAndAreas();

private:
    // Three units on channels 0, 1, 2 at 5.3, 1.200 and 5.4; stored areas for groups 3 of 5.3
    // and 1 and 2 of 1.200.
    void connectThreeUnits();
    Scene* scene();
};

void TestUnitSelection::init()
{
    openWindow();
}

void TestUnitSelection::cleanup()
{
    closeWindow();
}

void TestUnitSelection::connectThreeUnits()
{
    // The site is written before linking, so the stored areas are read while the units connect.
    writeSite({record(5, 3, {areaOf(3, 100)}), record(1, 200, {areaOf(1, 1000), areaOf(2, 2000)})});
    startSilentLink();
    // Driver messages are fed in order: greeting, channel list, one connect indication per
    // channel, then init_done.
    window->on_info(info("greeter", QJsonObject{{"name", "drv"}, {"version", "2.1"}}));
    window->on_info(info("channels", QJsonArray{channel(0, "COM3"), channel(1, "COM4"), channel(2, "COM7")}));
    window->on_info(info("connect_indication", indication(0, QJsonArray{5, 3})));
    window->on_info(info("connect_indication", indication(1, QJsonArray{1, 200})));
    window->on_info(info("connect_indication", indication(2, QJsonArray{5, 4})));
    window->on_info(info("init_done"));
    // Notices of the linking are dropped here, so each test sees only its own.
    takeNotices();
    requestPending = false;
}

Scene* TestUnitSelection::scene()
{
    // The view's scene is assumed to be a Scene.
    return static_cast<Scene*>(child<QGraphicsView>(*window, "graphicsView")->scene());
}

void TestUnitSelection::buttonClickSwitchesUnitAndGroup()
{
    connectThreeUnits();
    NCB& unit53 = ncbs.units[0];
    NCB& unit1200 = ncbs.units[1];
    QCOMPARE(currentNCB, &unit1200);
    // Buttons are ordered by address text, not by channel: button 1 is 5.3 on channel 0 and button
    // 0 is 1.200 on channel 1.
    QCOMPARE(buttonTexts(*window), (QStringList{"1.200", "5.3", "5.4"}));
    // Linking showed each area once; the last one shown is the group each unit remembers.
    QCOMPARE(unit1200.currentGroup, 1u);

    // The current unit's button changes nothing.
    unitButtons(*window).at(0)->click();
    // Clicking the current unit's button must produce no event at all.
    QVERIFY(window->events().empty());

    // A group of 1.200 is selected; the button of 5.3 deselects it and selects 5.3's group 3.
    scene()->setSelectGroup(groupId(1, 200, 0), true);
    QCOMPARE(groupFields(*window), (QStringList{"G 200.1", "G 200.1", "G 200.1"}));
    unitButtons(*window).at(1)->click();
    QCOMPARE(currentNCB, &unit53);
    // Only the current unit's button is yellow; the others are lightGray.
    QCOMPARE(buttonStyles(*window), (QStringList{"lightGray", "yellow", "lightGray"}));
    QCOMPARE(groupFields(*window), (QStringList{"G 3.3", "G 3.3", "G 3.3"}));
    // Switching units gives exactly one Update notice with no text.
    QCOMPARE(takeNotices(), (QList<Notice>{Notice{Event::Update, QString()}}));

    // 5.4 has no area: its button only makes it current.
    unitButtons(*window).at(2)->click();
    QCOMPARE(currentNCB, &ncbs.units[2]);
    // With no group chosen, the fields show "*" in place of the group number.
    QCOMPARE(groupFields(*window), (QStringList{"G 4.*", "G 4.*", "G 4.*"}));
    QVERIFY(!groupButtonsEnabled(*window));
}

void TestUnitSelection::areaSelectionSetsGroupFields()
{
    connectThreeUnits();
    NCB& unit53 = ncbs.units[0];
    // Selecting an area of a unit that is not current makes that unit current.
    const int id = groupId(5, 3, 2);
    scene()->setSelectGroup(id, true);
    QCOMPARE(groupFields(*window), (QStringList{"G 3.3", "G 3.3", "G 3.3"}));
    QVERIFY(groupButtonsEnabled(*window));
    QCOMPARE(currentNCB, &unit53);
    QCOMPARE(unit53.currentGroup, 2u);

    // Clearing the selection keeps the remembered group of the unit.
    scene()->setSelectGroup(id, false);
    QCOMPARE(groupFields(*window), (QStringList{"G 3.*", "G 3.*", "G 3.*"}));
    QVERIFY(!groupButtonsEnabled(*window));
    QCOMPARE(unit53.currentGroup, 2u);
    QCOMPARE(currentNCB, &unit53);
}

// Channel 0 never got a connect indication, so neither setCurrentNCB nor its button can make it
// current.
void TestUnitSelection::unaddressedUnitIsNeverCurrent()
{
    startSilentLink();
    window->on_info(info("channels", QJsonArray{channel(0, "COM3"), channel(1, "COM4")}));
    window->on_info(info("connect_indication", indication(1, QJsonArray{5, 3})));
    window->setCurrentNCB(ncbs.units[1]);
    QCOMPARE(currentNCB, &ncbs.units[1]);
    window->setCurrentNCB(ncbs.units[0]);
    QCOMPARE(currentNCB, &ncbs.units[1]);
    window->NCB_ButtonClicked(0);
    QCOMPARE(currentNCB, &ncbs.units[1]);
    QCOMPARE(buttonStyles(*window), (QStringList{"lightGray", "yellow"}));
}

void TestUnitSelection::withoutUnitsGroupChangeEmptiesFields()
{
    startSilentLink();
    auto* model = child<QListView>(*window, "scenariosList")->model();
    // The list is filled first, so the check below shows the group change really empties it.
    static_cast<QStringListModel*>(model)->setStringList({"left over"});
    // -1 stands for no group here; the fields and the scenario list are emptied and the group
    // buttons disabled.
    window->on_groupChange(-1);
    QCOMPARE(groupFields(*window), (QStringList{"", "", ""}));
    QVERIFY(!groupButtonsEnabled(*window));
    QCOMPARE(model->rowCount(), 0);
}

void TestUnitSelection::groupEditSavesSiteFile_data()
{
    QTest::addColumn<int>("groupNo");
    QTest::addColumn<bool>("writable");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QStringList>("boxes");

    // Each row gives the group passed to on_groupEdited, whether the settings directory can be
    // written, whether the change reaches ncb.cnf and which box titles are expected.
    QTest::newRow("edited") << groupId(5, 3, 2) << true << true << QStringList();
    QTest::newRow("no group") << -1 << true << false << QStringList();
    QTest::newRow("unwritable") << groupId(5, 3, 2) << false << false << QStringList{"Error"};
}

void TestUnitSelection::groupEditSavesSiteFile()
{
    QFETCH(int, groupNo);
    QFETCH(bool, writable);
    QFETCH(bool, saved);
    QFETCH(QStringList, boxes);

    connectThreeUnits();
    Settings::Area& area = *Group::fromId(groupId(5, 3, 2)).area;
    // The area's label offset is changed in memory; only a save puts 123 into the site file.
    area.labelOffset = {123, 456};
    if (!writable)
        settings->dir = home->filePath(QStringLiteral("missing")).toStdString();
    ModalAnswerer answerer;
    window->on_groupEdited(groupNo);
    // The save, and its box, wait for the event loop.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(answerer.titles(), boxes);
    const QJsonArray records = readJson(dataDir + QStringLiteral("/ncb.cnf")).value("ncbs").toArray();
    // The compact JSON has no spaces, so the saved offset appears as "x":123 exactly when it was
    // written.
    const QString text = QString::fromUtf8(QJsonDocument(records).toJson(QJsonDocument::Compact));
    QCOMPARE(text.contains(QStringLiteral("\"x\":123")), saved);
}

void TestUnitSelection::scenarioListPressEnablesRemove()
{
    startSilentLink();
    auto* list = child<QListView>(*window, "scenariosList");
    static_cast<QStringListModel*>(list->model())->setStringList({"G 3.3: Always"});
    auto* remove = child<QPushButton>(*window, "removeScenarioButton");
    // Pressing a valid row enables the remove button and pressing an invalid index disables it
    // again.
    window->on_scenariosList_pressed(list->model()->index(0, 0));
    QVERIFY(enabledByWindow(remove));
    window->on_scenariosList_pressed(QModelIndex());
    QVERIFY(!enabledByWindow(remove));
}

void TestUnitSelection::stopForgetsSelectionAndAreas()
{
    connectThreeUnits();
    scene()->setSelectGroup(groupId(5, 3, 2), true);
    QVERIFY(groupButtonsEnabled(*window));
    // Stopping empties the group fields, disables the group buttons, removes all unit buttons and
    // removes every area polygon from the scene.
    window->stop();
    QCOMPARE(groupFields(*window), (QStringList{"", "", ""}));
    QVERIFY(!groupButtonsEnabled(*window));
    QVERIFY(unitButtons(*window).isEmpty());
    for (QGraphicsItem* item : scene()->items())
        QVERIFY(!qgraphicsitem_cast<QGraphicsPolygonItem*>(item));

    // A new connection with the same site switches units and their groups as before.
    startSilentLink();
    // The site file is not rewritten, so the stored areas come back from disk as the units link
    // again.
    window->on_info(info("channels", QJsonArray{channel(0, "COM3"), channel(1, "COM4")}));
    window->on_info(info("connect_indication", indication(0, QJsonArray{5, 3})));
    window->on_info(info("connect_indication", indication(1, QJsonArray{1, 200})));
    window->on_info(info("init_done"));
    // Cleared so the button clicks below are not held back by a request still counted as open.
    requestPending = false;
    QCOMPARE(currentNCB, &ncbs.units[1]);
    window->NCB_ButtonClicked(0);
    QCOMPARE(currentNCB, &ncbs.units[0]);
    QCOMPARE(groupFields(*window), (QStringList{"G 3.3", "G 3.3", "G 3.3"}));
    window->NCB_ButtonClicked(1);
    QCOMPARE(currentNCB, &ncbs.units[1]);
    // Each unit again shows its own group when its button makes it current.
    QCOMPARE(groupFields(*window), (QStringList{"G 200.2", "G 200.2", "G 200.2"}));
}

QTEST_MAIN(TestUnitSelection)
#include "tst_unitselection.moc"
