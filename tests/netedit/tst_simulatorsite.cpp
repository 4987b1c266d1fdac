// The network file that the simulator writes for its built-in site, opened in the editor on a
// computer without serial adapters as the demo runs: the editor's own direct port is the file's,
// so a save writes back what was read and each edit reaches the simulator as that edit alone.
// CTest runs it in a locale whose collation lists "auto" first and in one that lists "COM2" first.
#include "editorfixture.h"
#include "editorsteps.h"
#include "modalanswerer.h"
#include "simulatorrun.h"

#include <QtTest>

#include <algorithm>
#include <functional>

namespace {

using Edit = std::function<void(MainWindow&)>;

const QStringList builtInSite{"auto 1.1", "COM2 2.2", "COM2 2.3", "COM2 2.4"};

// The controllers with their ports in the order of the ports in `site`: the simulator's channels
// follow the locale's order of the ports, which a save in the editor keeps.
QStringList inPortOrderOf(const QStringList& site, QStringList controllers)
{
    const auto portRank = [&site](const QString& controller) {
        const QString port = controller.section(QLatin1Char(' '), 0, 0) + QLatin1Char(' ');
        return std::find_if(site.begin(), site.end(), [&port](const QString& known) { return known.startsWith(port); })
               - site.begin();
    };
    std::stable_sort(controllers.begin(), controllers.end(),
                     [&portRank](const QString& left, const QString& right) { return portRank(left) < portRank(right); });
    return controllers;
}

} // namespace

Q_DECLARE_METATYPE(Edit)

class TestSimulatorSite : public QObject
{
    Q_OBJECT

private slots:
    void editorWritesTheSimulatorsFileAgain();
    void editReachesSimulatorAlone_data();
    void editReachesSimulatorAlone();
};

void TestSimulatorSite::editorWritesTheSimulatorsFileAgain()
{
    EditorFixture fixture;
    // The first run writes the site into the fixture's data folder.
    const QStringList site = simulatedControllers();
    QCOMPARE(inPortOrderOf(site, builtInSite), site);
    MainWindow& window = fixture.open();
    ModalAnswerer answerer;
    QVERIFY(window.load());
    QCOMPARE(answerer.texts(), QStringList());
    QCOMPARE(treeOf(window)->topLevelItemCount(), 2);
    const QString copy = fixture.path(QStringLiteral("copy.net"));
    QVERIFY(window.save(copy.toStdString()));
    QCOMPARE(fileBytes(copy), fixture.network());
}

void TestSimulatorSite::editReachesSimulatorAlone_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QStringList>("controllers");

    QTest::newRow("nothing changed") << Edit([](MainWindow&) {}) << builtInSite;
    QTest::newRow("radio device added") << Edit([](MainWindow& window) {
        select(window, QStringLiteral("COM2"));
        addDeviceByWizard(window, QStringLiteral("5"));
    }) << builtInSite + QStringList{"COM2 2.5"};
    // The dialog shows the direct port's master identifier 0 as 1.
    QTest::newRow("direct port made a radio network") << Edit([](MainWindow& window) {
        select(window, QStringLiteral("auto"));
        makeRadioNetworkInDialog(window);
    }) << QStringList{"COM2 2.2", "COM2 2.3", "COM2 2.4"};
    QTest::newRow("direct port made a radio network with a device") << Edit([](MainWindow& window) {
        select(window, QStringLiteral("auto"));
        makeRadioNetworkInDialog(window);
        addDeviceByWizard(window, QStringLiteral("7"));
    }) << QStringList{"auto 1.7", "COM2 2.2", "COM2 2.3", "COM2 2.4"};
}

// The edit, then OK, as the operator leaves the editor.
void TestSimulatorSite::editReachesSimulatorAlone()
{
    QFETCH(Edit, edit);
    QFETCH(QStringList, controllers);

    EditorFixture fixture;
    const QStringList site = simulatedControllers();
    QCOMPARE(inPortOrderOf(site, builtInSite), site);
    MainWindow& window = fixture.open();
    ModalAnswerer answerer;
    QVERIFY(window.load());
    window.show();
    edit(window);
    press(window, "okButton");
    QVERIFY(!window.isVisible());
    QCOMPARE(answerer.texts(), QStringList());
    QCOMPARE(simulatedControllers(), inPortOrderOf(site, controllers));
}

QTEST_MAIN(TestSimulatorSite)
#include "tst_simulatorsite.moc"
