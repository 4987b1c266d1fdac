// The site map scene's context menus and the boxes and dialogs they lead to.
#include "groupdlg.h"
#include "menusteps.h"
#include "modalanswerer.h"
#include "scenefixture.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

class TestSceneMenus : public QObject, public SceneFixture
{
    Q_OBJECT

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void pressOnAreaOfUnknownUnitShowsNotConnected();
    void editModeThroughContextMenu();
    void contextMenuOnAreaInEditModeStaysInEditMode();
    void saveThroughContextMenu();
    void deleteAreaThroughContextMenu_data();
    void deleteAreaThroughContextMenu();
    void newGroupThroughDialog();
    void newGroupWithoutCurrentUnitShowsNotConnected();
    void failingStoreEndsInCriticalBox_data();
    void failingStoreEndsInCriticalBox();
};

void TestSceneMenus::pressOnAreaOfUnknownUnitShowsNotConnected()
{
    group(0).newArea(scene, QPointF(1000, 1000));
    // Without the unit's entry, a press on its area must show an information box instead of
    // selecting.
    ncbs.byAddress.erase(0x0101);
    signalLog.clear();
    ModalAnswerer answerer;

    click(QPointF(1000, 1100));

    // The box appears through the event loop, so the test waits up to ten seconds for it.
    QTRY_COMPARE_WITH_TIMEOUT(answerer.count(), 1, 10000);
    QCOMPARE(answerer.seen().first().title, QString("Information"));
    QCOMPARE(answerer.seen().first().text, QString("Not connected"));
    QVERIFY(signalLog.isEmpty());
}

void TestSceneMenus::editModeThroughContextMenu()
{
    group(0).newArea(scene, QPointF(1000, 1000));
    click(QPointF(1000, 1100));
    signalLog.clear();
    MenuSteps steps;
    MenuSeen menu;
    steps.chooseMenuItem("Edit", &menu);

    rightClick(QPointF(1000, 1100));

    QTRY_VERIFY_WITH_TIMEOUT(steps.done(), 10000);
    QCOMPARE(menu.title, QString("Context menue"));
    // Outside edit mode Save is the bracketed entry; in edit mode Edit is.
    QCOMPARE(menu.actions, (QStringList{"(Save)", "Edit", "Delete"}));
    QTRY_COMPARE_WITH_TIMEOUT(group(0).groupArea->handles.size(), std::size_t(4), 10000);
    QCOMPARE(group(0).groupArea->polygonItem->pen().color(), QColor("#ffff0000"));
    QVERIFY(signalLog.isEmpty());
    // Each handle's disc carries the group id and its knee index; next wraps around, so handle 3
    // points to knee 0.
    for (unsigned k = 0; k < 4; ++k) {
        const PolygonHandle* handle = group(0).groupArea->getPolygonHandle(k);
        QCOMPARE(handle->disc->data(0).toInt(), group0);
        QCOMPARE(handle->disc->data(1).toUInt(), k);
        QCOMPARE(handle->next, int((k + 1) % 4));
    }
}

void TestSceneMenus::contextMenuOnAreaInEditModeStaysInEditMode()
{
    showAreaInEditMode();
    MenuSteps steps;
    MenuSeen menu;
    // "none" picks no entry; the menu is only opened and closed.
    steps.chooseMenuItem("none", &menu);

    rightClick(QPointF(1000, 1100));

    QTRY_VERIFY_WITH_TIMEOUT(steps.done(), 10000);
    QCOMPARE(menu.actions, (QStringList{"Save", "(Edit)", "Delete"}));
    // Opening the menu on an area in edit mode stores it once, hence the single edited signal.
    QCOMPARE(signalLog, QStringList{edited(group0)});
    QCOMPARE(group(0).groupArea->handles.size(), std::size_t(4));
}

void TestSceneMenus::saveThroughContextMenu()
{
    showAreaInEditMode();
    MenuSteps steps;
    steps.chooseMenuItem("Save");

    rightClick(QPointF(1000, 1100));

    QTRY_VERIFY_WITH_TIMEOUT(steps.done(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(signalLog.size(), 5, 10000);
    // The store when the menu opens comes first, then the saving, deselection, a further store and
    // reselection, all in this order.
    QCOMPARE(signalLog, (QStringList{edited(group0), edited(group0), change(-1), edited(group0), change(group0)}));
    QVERIFY(group(0).groupArea->handles.empty());
    QCOMPARE(group(0).groupArea->polygonItem->pen().color(), QColor("#ff00ff00"));
}

void TestSceneMenus::deleteAreaThroughContextMenu_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("deleted");

    // Only Yes deletes; No and Cancel leave the area as it was.
    QTest::newRow("yes") << int(QMessageBox::Yes) << true;
    QTest::newRow("no") << int(QMessageBox::No) << false;
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << false;
}

void TestSceneMenus::deleteAreaThroughContextMenu()
{
    QFETCH(int, answer);
    QFETCH(bool, deleted);
    group(0).newArea(scene, QPointF(1000, 1000));
    click(QPointF(1000, 1100));
    signalLog.clear();
    const int itemsWithArea = scene->items().size();
    ModalAnswerer answerer{QMessageBox::StandardButton(answer)};
    MenuSteps steps;
    steps.chooseMenuItem("Delete");

    rightClick(QPointF(1000, 1100));

    QTRY_VERIFY_WITH_TIMEOUT(steps.done(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(answerer.count(), 1, 10000);
    QCOMPARE(answerer.seen().first().title, QString("Enquiry"));
    QCOMPARE(answerer.seen().first().text, QString("Delete area for group G 1.1?"));
    if (deleted) {
        QTRY_COMPARE_WITH_TIMEOUT(signalLog, (QStringList{edited(group0), change(-1)}), 10000);
        QVERIFY(!group(0).area && !group(0).groupArea);
        QVERIFY(!ncbs.infos.at(0x0101).areas[0]);
        // Deleting takes the area's polygon and label out of the scene, two items.
        QCOMPARE(scene->items().size(), itemsWithArea - 2);
    } else {
        QVERIFY(signalLog.isEmpty());
        QCOMPARE(kneesOf(storedArea(0)), square);
        QCOMPARE(scene->items().size(), itemsWithArea);
    }
}

void TestSceneMenus::newGroupThroughDialog()
{
    group(0).newArea(scene, QPointF(1000, 1000));
    signalLog.clear();
    MenuSteps steps;
    MenuSeen menu;
    steps.chooseMenuItem("New group ...", &menu);
    // NoButton: no message box needs an answer, only the group dialog.
    ModalAnswerer groupDialog(QMessageBox::NoButton);
    groupDialog.answerNext<GroupDlg>([](GroupDlg* dialog) {
        QTest::mouseClick(dialog->findChild<QRadioButton*>("radioButton_3"), Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<QPushButton*>("okButton"), Qt::LeftButton);
    });

    // (2000, 1600) is bare picture, so the picture's menu with its single entry opens.
    rightClick(QPointF(2000, 1600));

    QTRY_VERIFY_WITH_TIMEOUT(steps.done(), 10000);
    QVERIFY(groupDialog.nextAnswered());
    QTRY_VERIFY_WITH_TIMEOUT(group(2).groupArea != nullptr, 10000);
    QCOMPARE(menu.title, QString("Context Menu"));
    QCOMPARE(menu.actions, QStringList{"New group ..."});
    // The new area is a square with knees 200 units around the click point.
    QCOMPARE(kneesOf(storedArea(2)), (Knees{{1800, 1400}, {2200, 1400}, {2200, 1800}, {1800, 1800}}));
    QCOMPARE(group(2).area.get(), &storedArea(2));
    QCOMPARE(group(2).groupArea->handles.size(), std::size_t(4));
    // The new area is in edit mode with four handles, announced by a single change.
    QCOMPARE(signalLog, (QStringList{change(group2)}));
}

void TestSceneMenus::newGroupWithoutCurrentUnitShowsNotConnected()
{
    // With no current unit, creating a group must stop at the information box.
    currentNCB = &NCB::Null;
    ModalAnswerer answerer;
    MenuSteps steps;
    steps.chooseMenuItem("New group ...");

    rightClick(QPointF(2000, 1600));

    QTRY_COMPARE_WITH_TIMEOUT(answerer.count(), 1, 10000);
    QCOMPARE(answerer.seen().first().text, QString("Not connected"));
    // Group::Null must not get an area.
    QVERIFY(!Group::Null.area);
}

void TestSceneMenus::failingStoreEndsInCriticalBox_data()
{
    QTest::addColumn<bool>("throughMenu");

    QTest::newRow("press on the picture ends edit mode") << false;
    QTest::newRow("save from the context menu") << true;
}

void TestSceneMenus::failingStoreEndsInCriticalBox()
{
    QFETCH(bool, throughMenu);
    showAreaInEditMode();
    // Opening the menu on an area in edit mode stores it once before the menu shows.
    int storesBeforeFailure = throughMenu ? 1 : 0;
    connect(scene, &Scene::groupEdited, this, [&storesBeforeFailure] {
        // The counter is compared before it is decremented: starting at 1, the first call passes
        // and the second throws; starting at 0, the first throws.
        if (storesBeforeFailure-- <= 0)
            throw std::runtime_error("Unable to write file ncb.cnf");
    });
    ModalAnswerer answerer;
    MenuSteps steps;

    if (throughMenu) {
        steps.chooseMenuItem("Save");
        rightClick(QPointF(1000, 1100));
        QTRY_VERIFY_WITH_TIMEOUT(steps.done(), 10000);
    } else {
        click(QPointF(3000, 2000));
    }

    QTRY_COMPARE_WITH_TIMEOUT(answerer.count(), 1, 10000);
    QCOMPARE(answerer.seen().first().title, QString("Error"));
    QCOMPARE(answerer.seen().first().text, QString("Unable to write file ncb.cnf"));
    QCOMPARE(answerer.seen().first().icon, QMessageBox::Critical);
    // The box shows the exception's text as a critical error, and edit mode is left even though
    // the store failed.
    QVERIFY(group(0).groupArea->handles.empty());
    // Outside edit mode a drag of the polygon moves nothing, so the stored knees stay the square.
    drag(QPointF(1000, 1100), QPointF(1400, 1500));
    QCOMPARE(kneesOf(storedArea(0)), square);
    // The lambda holds a reference to a local counter, so it is disconnected before the test
    // returns.
    disconnect(scene, &Scene::groupEdited, this, nullptr);
}

QTEST_MAIN(TestSceneMenus)
#include "tst_scenemenus.moc"
