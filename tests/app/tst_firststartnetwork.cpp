// A first start of the main program with the simulation, then the network editor from its
// Settings menu: the editor opens the network that the main window shows, without asking to
// create one of its own, and a device added there joins the site and nothing else changes.
// The groups of the demo's controllers, from either template, each have a name of their own.
#include "filecontent.h"
#include "firststartwizard.h"
#include "globals.h"
#include "group.h"
#include "groupsperunit.h"
#include "modalanswerer.h"
#include "settings.h"
#include "testpaths.h"
#include "timedwait.h"
#include "windowtesting.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

const int waitMs = 30000;

// The demo's network as the editor shows it on a computer without adapters.
const QString demoTree = QStringLiteral("auto | Direct NCB\n"
                                        "COM2 | LRR ID: 2, retries: 5, delay: 5000\n"
                                        "  2.2 | retries: 5 (inherit), delay: 5000 (inherit)\n"
                                        "  2.3 | retries: 5 (inherit), delay: 5000 (inherit)\n"
                                        "  2.4 | retries: 5 (inherit), delay: 5000 (inherit)\n");
const QStringList demoUnits{"1.1", "2.2", "2.3", "2.4"};

// The areas of a template ("streets", the wizard's default, or "halls"), the site of the first start.
std::set<int> templateAreas(const QString& name = QStringLiteral("streets"))
{
    std::set<int> ids;
    const QString path = TestPaths::runDir() + QStringLiteral("/templates/%1/ncb.cnf").arg(name);
    for (const QJsonValue& record : readJson(path).value("ncbs").toArray()) {
        const QJsonArray ip = record.toObject().value("ip").toArray();
        for (const QJsonValue& area : record.toObject().value("areas").toArray())
            ids.insert(groupId(ip.at(0).toInt(), ip.at(1).toInt(), area.toObject().value("group").toInt() - 1));
    }
    return ids;
}

} // namespace

class TestFirstStartNetwork : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void editorOpensTheSimulatedSite();
    void deviceAddedInEditorJoinsTheSimulatedSite();
    void groupNamesOfTheDemoDiffer_data();
    void groupNamesOfTheDemoDiffer();

private:
    void useEditorProbe(const QString& arguments);
    void startFirstTime(const QString& usecase = QStringLiteral("Street lamps"));

    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<QTemporaryDir> runDir;
    QString startDir;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<ModalAnswerer> answerer;
};

void TestFirstStartNetwork::init()
{
    home = std::make_unique<QTemporaryDir>();
    qputenv("XDG_DATA_HOME", home->filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", home->filePath(QStringLiteral("config")).toUtf8());
    // The build's simulator and templates; the editor is the probe, which prints its tree.
    runDir = std::make_unique<QTemporaryDir>();
    for (const char* name : {"VeltoMOC.exe", "templates"})
        QVERIFY(QFile::link(TestPaths::runDir() + QLatin1Char('/') + QLatin1String(name),
                            runDir->filePath(QLatin1String(name))));
    startDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(runDir->path()));
}

void TestFirstStartNetwork::cleanup()
{
    if (window)
        window->stop();
    window.reset();
    answerer.reset();
    settings.reset();
    QVERIFY(QDir::setCurrent(startDir));
    runDir.reset();
    home.reset();
}

// "radmap.exe" in the run directory: the probe with the given arguments before the main
// program's, printing to "tree.txt".
void TestFirstStartNetwork::useEditorProbe(const QString& arguments)
{
    const QString editor = runDir->filePath(QStringLiteral("radmap.exe"));
    writeFile(editor, QStringLiteral("#!/bin/sh\nexec '%1' %2 \"$@\" > tree.txt\n")
                          .arg(TestPaths::networkProbe(), arguments)
                          .toUtf8());
    QVERIFY(QFile::setPermissions(editor, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

// The first-start wizard accepted with the usecase, the main window connects to the simulator.
void TestFirstStartNetwork::startFirstTime(const QString& usecase)
{
    lang = "en";
    Settings::setFirstStartDialog(&FirstStartWizard::ask);
    // Accepted with the usecase and the defaults: English, simulation.
    ModalAnswerer::onNext<FirstStartWizard>([usecase](FirstStartWizard* wizard) {
        auto* usecases = wizard->page(wizard->pageIds().at(1))->findChild<QComboBox*>();
        usecases->setCurrentIndex(usecases->findText(usecase));
        wizard->accept();
    });
    settings = std::make_unique<Settings>();
    settings->load(Settings::settings_t::all);
    window = std::make_unique<MainWindow>();
    window->setSettings(qApp, settings.get());
    window->show();
    answerer = std::make_unique<ModalAnswerer>();
    window->start();
}

void TestFirstStartNetwork::editorOpensTheSimulatedSite()
{
    useEditorProbe(QString());
    startFirstTime();
    TIMED_COMPARE(buttonTexts(*window), demoUnits, waitMs);

    child<QAction>(*window, "actionNetworkConfiguration")->trigger();
    QCOMPARE(QString::fromUtf8(fileBytes(runDir->filePath(QStringLiteral("tree.txt")))), demoTree);
}

// The areas are stored by address: a controller that moved would lose its areas from the map.
void TestFirstStartNetwork::deviceAddedInEditorJoinsTheSimulatedSite()
{
    useEditorProbe(QStringLiteral("add COM2 5"));
    startFirstTime();
    TIMED_COMPARE(buttonTexts(*window), demoUnits, waitMs);
    const std::set<int> areas = templateAreas();
    QVERIFY(!areas.empty());
    TIMED_COMPARE(areasOnMap(*window), areas, waitMs);

    child<QAction>(*window, "actionNetworkConfiguration")->trigger();
    QCOMPARE(QString::fromUtf8(fileBytes(runDir->filePath(QStringLiteral("tree.txt")))), demoTree);
    window->stop();
    window->start();
    TIMED_COMPARE(buttonTexts(*window), (QStringList{"1.1", "2.2", "2.3", "2.4", "2.5"}), waitMs);
    TIMED_COMPARE(areasOnMap(*window), areas, waitMs);
}

void TestFirstStartNetwork::groupNamesOfTheDemoDiffer_data()
{
    QTest::addColumn<QString>("usecase");
    QTest::addColumn<QString>("templateName");
    QTest::newRow("street lamps") << "Street lamps" << "streets";
    QTest::newRow("production halls") << "Production Halls" << "halls";
}

// A group is named by its controller's second address byte: two controllers of the demo that
// shared one would show the same names on the map, in the group fields and in the power table.
void TestFirstStartNetwork::groupNamesOfTheDemoDiffer()
{
    QFETCH(QString, usecase);
    QFETCH(QString, templateName);
    startFirstTime(usecase);
    TIMED_COMPARE(buttonTexts(*window), demoUnits, waitMs);
    TIMED_COMPARE(areasOnMap(*window), templateAreas(templateName), waitMs);

    QStringList names;
    for (const NCB& unit : ncbs.units) {
        for (unsigned index = 0; index < groupsPerUnit; ++index)
            names << Group::fromId(Group::idOf(unit, index)).getQName();
    }
    QStringList repeated = names;
    for (const QString& name : QSet<QString>(names.begin(), names.end()))
        repeated.removeOne(name);
    QVERIFY2(repeated.isEmpty(), qPrintable(QStringLiteral("named twice: ") + repeated.join(QStringLiteral(", "))));
}

int main(int argc, char* argv[])
{
    // The editor and the simulator list the ports in the locale's collation: here "auto" comes
    // before "COM2", as in demoTree.
    qputenv("LC_ALL", "en_US.UTF-8");
    QApplication application(argc, argv);
    TestFirstStartNetwork test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_firststartnetwork.moc"
