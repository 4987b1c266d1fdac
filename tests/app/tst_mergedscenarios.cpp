// The scenario page's list of every group's scenarios, shown while no group is selected, on a page
// built with a small context: the window's form without the window, an idle link and one unit.
#include "driver.h"
#include "globals.h"
#include "modalanswerer.h"
#include "pagecontext.h"
#include "registryfixture.h"
#include "scenariopage.h"
#include "sceneryeditor.h"
#include "scenerylistmodel.h"
#include "settings.h"
#include "ui_mainwindow.h"

#include <QCheckBox>
#include <QListView>
#include <QMainWindow>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// Groups 1 and 2 of the unit 5.3, "G 3.1" and "G 3.2".
const int firstGroup = RegistryFixture::idOf(5, 3, 0);
const int secondGroup = RegistryFixture::idOf(5, 3, 1);

// Answers the next editor: toggles Monday, then presses the button.
void answerEditor(const char* button)
{
    ModalAnswerer::onNext<SceneryEditor>([button](SceneryEditor* editor) {
        QTest::mouseClick(editor->findChild<QCheckBox*>("moCb"), Qt::LeftButton);
        QTest::mousePress(editor->findChild<QPushButton*>(button), Qt::LeftButton);
    });
}

} // namespace

class TestMergedScenarios : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void changesReachGroupLists();

private:
    QModelIndex row(int number) const { return form.scenariosList->model()->index(number, 0); }
    QStringList shownTitles() const;

    std::unique_ptr<QMainWindow> host;
    Ui_MainWindow form;
    Settings settings;
    // Never started: what the page's actions check is only that a link is there.
    Driver link;
    std::unique_ptr<ScenarioPage> page;
    // The groups the page chose, in order.
    QList<int> chosenGroups;
};

void TestMergedScenarios::init()
{
    RegistryFixture::fill({{0, 5, 3, false}});
    currentNCB = &ncbs.units.front();
    host = std::make_unique<QMainWindow>();
    form.setupUi(host.get());
    auto* list = new SceneryListModel(host.get());
    form.scenariosList->setModel(list);

    PageContext context;
    context.window = host.get();
    context.link = [this] { return &link; };
    context.selectedGroup = [] { return static_cast<Group*>(nullptr); };
    context.settings = [this] { return &settings; };
    // The window's choice of a group refreshes the page.
    context.chooseGroup = [this](int groupId) {
        chosenGroups << groupId;
        page->update();
    };
    page = std::make_unique<ScenarioPage>(context, form, nullptr, list);
    chosenGroups.clear();
}

void TestMergedScenarios::cleanup()
{
    page.reset();
    host.reset();
    RegistryFixture::empty();
}

QStringList TestMergedScenarios::shownTitles() const
{
    const QAbstractItemModel* model = form.scenariosList->model();
    QStringList titles;
    for (int number = 0; number < model->rowCount(); ++number)
        titles << row(number).data().toString();
    return titles;
}

void TestMergedScenarios::changesReachGroupLists()
{
    ModalAnswerer answerer(QMessageBox::Yes);
    currentNCB->scenarios[0].insert(Scenario(firstGroup));
    currentNCB->scenarios[1].insert(Scenario(secondGroup));
    page->update();
    QCOMPARE(shownTitles(), (QStringList{"G 3.1: Always", "G 3.2: Always"}));

    // Editing the second row without a current group changes its group's own list.
    answerEditor("okButton");
    page->editScenario(row(1));
    QCOMPARE(int(currentNCB->scenarios[1].front().days), 0x7E);
    page->update();
    QCOMPARE(shownTitles(), (QStringList{"G 3.1: Always", "G 3.2: Tuesday - Sunday"}));

    // Cancelling an edit leaves the scenario as it was.
    answerEditor("cancelButton");
    page->editScenario(row(1));
    QCOMPARE(int(currentNCB->scenarios[1].front().days), 0x7E);

    // Removing the first row asks with its title and empties its group's list.
    form.scenariosList->setCurrentIndex(row(0));
    page->removeScenario();
    QCOMPARE(answerer.texts(), QStringList{"G 3.1: Always delete?"});
    QVERIFY(currentNCB->scenarios[0].empty());
    page->update();
    QCOMPARE(shownTitles(), QStringList{"G 3.2: Tuesday - Sunday"});

    answerer.clear();
    page->deleteScenarios();
    QCOMPARE(answerer.texts(), QStringList{"Delete complete scenario for this NCB?"});
    QVERIFY(currentNCB->scenarios[1].empty());
    QCOMPARE(chosenGroups, QList<int>{-1});
    QCOMPARE(shownTitles(), QStringList());
}

QTEST_MAIN(TestMergedScenarios)
#include "tst_mergedscenarios.moc"
