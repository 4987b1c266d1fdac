// A first start of the main program with the simulation, then the network editor from its
// Settings menu: the editor opens the network that the main window shows, without asking to
// create one of its own, and a device added there joins the site and nothing else changes.
#include "firststartwizard.h"
#include "globals.h"
#include "modalanswerer.h"
#include "settings.h"
#include "testpaths.h"
#include "windowtesting.h"

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

const int waitMs = 30000;

// The demo's network as the editor shows it on a computer without adapters.
const QString demoTree = QStringLiteral("auto | Direct NCB\n"
                                        "COM2 | LRR ID: 2, retries: 5, delay: 5000\n"
                                        "  2.1 | retries: 5 (inherit), delay: 5000 (inherit)\n"
                                        "  2.2 | retries: 5 (inherit), delay: 5000 (inherit)\n"
                                        "  2.3 | retries: 5 (inherit), delay: 5000 (inherit)\n");

QString textOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The areas of the street lamps' template, the site of the first start.
std::set<int> templateAreas()
{
    std::set<int> ids;
    const QString path = TestPaths::runDir() + QStringLiteral("/templates/streets/ncb.cnf");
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

private:
    void useEditorProbe(const QString& arguments);
    void startFirstTime();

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

// The first-start wizard accepted, the main window connects to the simulator.
void TestFirstStartNetwork::startFirstTime()
{
    lang = "en";
    Settings::setFirstStartDialog(&FirstStartWizard::ask);
    // Accepted with its defaults: street lamps, English, simulation.
    ModalAnswerer::onNext<FirstStartWizard>([](FirstStartWizard* wizard) { wizard->accept(); });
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
    QTRY_COMPARE_WITH_TIMEOUT(buttonTexts(*window), (QStringList{"1.1", "2.1", "2.2", "2.3"}), waitMs);

    child<QAction>(*window, "actionNetworkConfiguration")->trigger();
    QCOMPARE(textOf(runDir->filePath(QStringLiteral("tree.txt"))), demoTree);
}

// The areas are stored by address: a controller that moved would lose its areas from the map.
void TestFirstStartNetwork::deviceAddedInEditorJoinsTheSimulatedSite()
{
    useEditorProbe(QStringLiteral("add COM2 4"));
    startFirstTime();
    QTRY_COMPARE_WITH_TIMEOUT(buttonTexts(*window), (QStringList{"1.1", "2.1", "2.2", "2.3"}), waitMs);
    const std::set<int> areas = templateAreas();
    QVERIFY(!areas.empty());
    QTRY_COMPARE_WITH_TIMEOUT(areasOnMap(*window), areas, waitMs);

    child<QAction>(*window, "actionNetworkConfiguration")->trigger();
    QCOMPARE(textOf(runDir->filePath(QStringLiteral("tree.txt"))), demoTree);
    window->stop();
    window->start();
    QTRY_COMPARE_WITH_TIMEOUT(buttonTexts(*window), (QStringList{"1.1", "2.1", "2.2", "2.3", "2.4"}), waitMs);
    QTRY_COMPARE_WITH_TIMEOUT(areasOnMap(*window), areas, waitMs);
}

int main(int argc, char* argv[])
{
    // The editor lists its ports in the locale's collation and writes them in that order: here
    // "auto" before "COM2", as the simulator writes them, so the channels keep their order.
    qputenv("LC_ALL", "en_US.UTF-8");
    QApplication application(argc, argv);
    TestFirstStartNetwork test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_firststartnetwork.moc"
