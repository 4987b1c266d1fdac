/*
 * Tests the group-creation dialog against one registered unit. Each case builds a GroupDlg over
 * ncbs.units[0], sometimes after giving some groups an area, and checks its radio buttons, its
 * create button and its chosen pointer. Buttons are found by object name: radioButton_N and
 * okButton. Cases that run the modal loop queue their clicks with a zero timer so the clicks fire
 * inside exec.
 */
#include "globals.h"
#include "group.h"
#include "groupdlg.h"
#include "modaldeadline.h"
#include "registryfixture.h"
#include "scene.h"

#include <QCloseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <memory>

class TestGroupDlg : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void buttonsShowGroupNames();
    void groupsWithAreaCannotBeChosen();
    void everyGroupWithAreaLeavesOnlyCancel();
    void clickingChoosesAndEnablesCreate();
    void createAcceptsWithChosenGroup();
    void cancelAndCloseClearTheChoice_data();
    void cancelAndCloseClearTheChoice();
    void deletedAreaIsOfferedAgain();

private:
    // Radio N stands for group index N - 1. Clicking radioButton_4 makes getGroup(3) the choice.
    QRadioButton* radio(GroupDlg& dialog, int number) const
    {
        return dialog.findChild<QRadioButton*>(QString("radioButton_%1").arg(number));
    }
    QPushButton* createButton(GroupDlg& dialog) const { return dialog.findChild<QPushButton*>("okButton"); }
    void showArea(unsigned index);

    std::unique_ptr<Scene> scene;
};

// Each case gets a freshly filled registry and a scene with a placeholder pixmap. cleanup empties
// both, so areas shown in one case are gone in the next.
void TestGroupDlg::init()
{
    RegistryFixture::fill({{0, 5, 3, true}});
    scene = std::make_unique<Scene>(nullptr);
    QPixmap placeholder(":/img/NULL.png");
    scene->setPixmap(&placeholder);
}

void TestGroupDlg::cleanup()
{
    RegistryFixture::empty();
    scene.reset();
}

// Gives group index its area at x = 1000 + 100 × index, so index 5 lands at (1500, 1000). That
// group's radio is number index + 1.
void TestGroupDlg::showArea(unsigned index)
{
    ncbs.units[0].getGroup(index).newArea(scene.get(), QPointF(1000 + 100 * index, 1000));
}

void TestGroupDlg::buttonsShowGroupNames()
{
    GroupDlg dialog(nullptr, ncbs.units[0]);

    QCOMPARE(radio(dialog, 1)->text(), QString("G 3.1"));
    QCOMPARE(radio(dialog, 16)->text(), QString("G 3.16"));
    QCOMPARE(dialog.windowTitle(), QString("Gruppe anlegen"));
    QVERIFY(!createButton(dialog)->isEnabled());
    QVERIFY(!dialog.chosen);
}

void TestGroupDlg::groupsWithAreaCannotBeChosen()
{
    // Index 1 is radio 2, so only that button goes grey while its neighbours 1 and 3 stay open.
    showArea(1);
    GroupDlg dialog(nullptr, ncbs.units[0]);

    QVERIFY(!radio(dialog, 2)->isEnabled());
    QVERIFY(radio(dialog, 1)->isEnabled());
    QVERIFY(radio(dialog, 3)->isEnabled());
}

void TestGroupDlg::everyGroupWithAreaLeavesOnlyCancel()
{
    // All 16 groups get an area, so no radio can be picked and Create stays off.
    for (unsigned i = 0; i < 16; ++i)
        showArea(i);
    GroupDlg dialog(nullptr, ncbs.units[0]);

    for (int number = 1; number <= 16; ++number)
        QVERIFY(!radio(dialog, number)->isEnabled());
    QVERIFY(!createButton(dialog)->isEnabled());
}

void TestGroupDlg::clickingChoosesAndEnablesCreate()
{
    GroupDlg dialog(nullptr, ncbs.units[0]);
    dialog.show();

    QTest::mouseClick(radio(dialog, 4), Qt::LeftButton);
    QCOMPARE(dialog.chosen, &ncbs.units[0].getGroup(3));
    QVERIFY(createButton(dialog)->isEnabled());

    QTest::mouseClick(radio(dialog, 9), Qt::LeftButton);
    QCOMPARE(dialog.chosen, &ncbs.units[0].getGroup(8));
    QVERIFY(createButton(dialog)->isEnabled());
    QVERIFY(!radio(dialog, 4)->isChecked());
}

void TestGroupDlg::createAcceptsWithChosenGroup()
{
    GroupDlg dialog(nullptr, ncbs.units[0]);
    ModalDeadline deadline(dialog);
    // exec blocks in its own event loop, so the clicks are queued with a zero timer and run once
    // that loop is going.
    QTimer::singleShot(0, &dialog, [&] {
        QTest::mouseClick(radio(dialog, 7), Qt::LeftButton);
        QTest::mouseClick(createButton(dialog), Qt::LeftButton);
    });

    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(dialog.chosen, &ncbs.units[0].getGroup(6));
}

void TestGroupDlg::cancelAndCloseClearTheChoice_data()
{
    QTest::addColumn<bool>("byClose");

    QTest::newRow("cancel button") << false;
    QTest::newRow("window close") << true;
}

void TestGroupDlg::cancelAndCloseClearTheChoice()
{
    QFETCH(bool, byClose);
    GroupDlg dialog(nullptr, ncbs.units[0]);
    ModalDeadline deadline(dialog);
    QTimer::singleShot(0, &dialog, [&] {
        QTest::mouseClick(radio(dialog, 2), Qt::LeftButton);
        if (byClose)
            dialog.close();
        else
            QTest::mouseClick(dialog.findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
    });

    // Radio 2 was picked before dismissal, so a null chosen shows that both Cancel and closing
    // clear it.
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QVERIFY(!dialog.chosen);
}

void TestGroupDlg::deletedAreaIsOfferedAgain()
{
    showArea(5);
    // Deleting the area makes index 5, radio 6, selectable again.
    ncbs.units[0].getGroup(5).delArea();

    GroupDlg dialog(nullptr, ncbs.units[0]);

    QVERIFY(radio(dialog, 6)->isEnabled());
}

QTEST_MAIN(TestGroupDlg)
#include "tst_groupdlg.moc"
