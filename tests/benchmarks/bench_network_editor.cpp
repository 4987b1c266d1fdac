// The network editor on networks of 100, 1000 and 10000 radio devices: start to painted window,
// and a 250-device port cut and pasted onto an empty port; each beside a bare form of the same
// work done with a plain QTreeWidget.
#include "benchmarkmain.h"
#include "heapsize.h"
#include "mainwindow.h"
#include "serial.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Port size shared by the written network, the bare tree and the paste check: 1000 devices make 4
// full ports, while 100 devices make one port of 100.
constexpr int devicesPerPort = 250;

QString portName(int index)
{
    return QStringLiteral("COM%1").arg(index + 1);
}

// Ports of 250 devices each, every fourth device with values of its own, and one empty LRR port.
QByteArray networkOf(int devices)
{
    QJsonArray ports;
    // Rounds up, so a partly filled port still gets made: 100 gives 1 port, 1000 gives 4, 10000
    // gives 40.
    const int portCount = (devices + devicesPerPort - 1) / devicesPerPort;
    for (int p = 0; p < portCount; ++p) {
        QJsonArray ncbs;
        // d walks the port's slice of the global index and stops at the total. Submaster ids
        // restart on each port, so d = 251 becomes submaster 2 on COM2.
        for (int d = p * devicesPerPort; d < devices && d < (p + 1) * devicesPerPort; ++d) {
            QJsonObject ncb{{"submaster_id", 1 + d % devicesPerPort}};
            // Devices 0, 4, 8 and so on get a retries key of their own; the rest carry only their
            // submaster id.
            if (d % 4 == 0)
                ncb.insert("retries", 3);
            ncbs.append(ncb);
        }
        ports.append(QJsonObject{{"name", portName(p)}, {"type", "lrr"}, {"master_id", 1 + p}, {"retries", 5},
                                 {"delay", 5000}, {"ncbs", ncbs}});
    }
    // Master id 250 does not clash with the numbered ports, whose ids run only up to 40 at the
    // largest size.
    ports.append(QJsonObject{{"name", "EMPTY"}, {"type", "lrr"}, {"master_id", 250}, {"ncbs", QJsonArray()}});
    return QJsonDocument(QJsonObject{{"net", ports}}).toJson();
}

// The editor's data folder with its network file, for the whole process.
class NetworkFolder
{
public:
    explicit NetworkFolder(int devices)
    {
        // The variable is set in the constructor body, after the QTemporaryDir member already
        // exists, and before any editor is made, so the editor's data folder lies under the
        // temporary directory.
        qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
        QDir().mkpath(home.filePath("data/veltoncb"));
        QFile file(path());
        // A failed open or write stops the whole run, because every case reads this file.
        if (!file.open(QIODevice::WriteOnly) || file.write(networkOf(devices)) < 0)
            qFatal("cannot write the network file");
    }

    QString path() const { return home.filePath("data/veltoncb/config.net"); }

private:
    // Holds the temporary directory and deletes it with its contents when the folder goes out of
    // scope at the end of a benchmark function.
    QTemporaryDir home;
};

void paint(QWidget& widget)
{
    // Pending events such as the show are handled first; repaint then paints at once, so the
    // measured work ends with a painted widget.
    QCoreApplication::processEvents();
    widget.repaint();
}

std::unique_ptr<MainWindow> loadedEditor()
{
    // The callback empties the serial port list it is given.
    auto window = std::make_unique<MainWindow>(nullptr, [](std::vector<RS232::Serial>& ports) { ports.clear(); });
    // Without a loaded network there is nothing to measure, so the run stops.
    if (!window->load())
        qFatal("network not loaded");
    window->show();
    paint(*window);
    return window;
}

QTreeWidget* treeOf(MainWindow& window)
{
    return window.findChild<QTreeWidget*>(QStringLiteral("treeWidget"));
}

void trigger(MainWindow& window, const char* action)
{
    // The result of findChild is used unchecked, so the action name must match an object name in
    // the editor.
    window.findChild<QAction*>(QLatin1String(action))->trigger();
}

QTreeWidgetItem* topLevelNamed(QTreeWidget& tree, const QString& name)
{
    // Without Qt::MatchRecursive, findItems searches only top-level items in column 0, that is
    // port names; it gives null when no port has the name.
    const QList<QTreeWidgetItem*> found = tree.findItems(name, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

void editorStart(benchmark::State& state)
{
    // Created outside the loop, so every iteration loads the same file.
    const NetworkFolder folder(int(state.range(0)));
    double growth = 0;
    for (auto _ : state) {
        // Heap growth covers construction, load and paint; only the last iteration's figure
        // reaches the counter.
        const double before = heapMegabytes();
        std::unique_ptr<MainWindow> window = loadedEditor();
        growth = heapMegabytes() - before;
        // Destroying the window is kept out of the timing.
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
    state.counters["heap_growth_MB"] = growth;
}

// The same file parsed and its rows put into a plain tree at once, sorted and fitted once.
void bareStart(benchmark::State& state)
{
    const NetworkFolder folder(int(state.range(0)));
    const QIcon portIcon(QStringLiteral(":/res/network-wireless.ico"));
    const QIcon deviceIcon(QStringLiteral(":/res/device.ico"));
    double growth = 0;
    for (auto _ : state) {
        const double before = heapMegabytes();
        auto tree = std::make_unique<QTreeWidget>();
        tree->setColumnCount(2);
        QFile file(folder.path());
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read the network file");
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
        QList<QTreeWidgetItem*> ports;
        for (const QJsonValue& portValue : document.object().value("net").toArray()) {
            const QJsonObject port = portValue.toObject();
            const int master = port.value("master_id").toInt();
            // The type goes in column 1 with the port icon. Device text is master.submaster, so
            // submaster 7 on COM2 (master 2) reads "2.7".
            auto* portItem = new QTreeWidgetItem(QStringList{port.value("name").toString(), QStringLiteral("LRR")});
            portItem->setIcon(1, portIcon);
            QList<QTreeWidgetItem*> devices;
            for (const QJsonValue& deviceValue : port.value("ncbs").toArray()) {
                const int submaster = deviceValue.toObject().value("submaster_id").toInt();
                auto* device = new QTreeWidgetItem(
                    QStringList{QStringLiteral("%1.%2").arg(master).arg(submaster), QStringLiteral("retries")});
                device->setIcon(0, deviceIcon);
                devices << device;
            }
            // Children are added in one batch, and the ports in one batch at the top level.
            portItem->addChildren(devices);
            ports << portItem;
        }
        tree->addTopLevelItems(ports);
        tree->expandAll();
        // Sorting is switched on only after all items are in, so the rows are sorted once.
        tree->setSortingEnabled(true);
        tree->sortByColumn(0, Qt::AscendingOrder);
        tree->resizeColumnToContents(0);
        tree->show();
        paint(*tree);
        growth = heapMegabytes() - before;
        state.PauseTiming();
        tree.reset();
        state.ResumeTiming();
    }
    state.counters["heap_growth_MB"] = growth;
}

// Each round cuts the port that the last one filled and pastes it onto a new empty port, so
// the tree keeps its size; selecting the two ports is not timed.
void pasteCutPort(benchmark::State& state)
{
    const NetworkFolder folder(int(state.range(0)));
    std::unique_ptr<MainWindow> window = loadedEditor();
    QTreeWidget& tree = *treeOf(*window);
    // The first round cuts COM1, which holds a full 250 devices at both paste sizes.
    QString source = portName(0);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The names TARGET0, TARGET1 and so on are new each round, so topLevelNamed finds only the
        // fresh port.
        const QString target = QStringLiteral("TARGET%1").arg(round++);
        // Master id 200 matches the "200.n" device texts that the bare paste gives its copies.
        window->addNetworkPort(target, NetworkPortItem::LRR_NETWORK, 200);
        tree.setCurrentItem(topLevelNamed(tree, source));
        trigger(*window, "action_Cut");
        tree.setCurrentItem(topLevelNamed(tree, target));
        // The setup's repaint finishes before timing resumes, so only the paste and the tree's
        // repaint count.
        paint(*window);
        state.ResumeTiming();
        trigger(*window, "action_Paste");
        // The rest of the window does not change.
        paint(tree);
        source = target;
    }
    // Checked once after all rounds: the last target must hold every device of the port that was
    // first cut.
    if (topLevelNamed(tree, source)->childCount() != devicesPerPort)
        state.SkipWithError("the paste lost devices");
}

// The same rows made anew under an empty item of a plain tree and the old item deleted.
void barePaste(benchmark::State& state)
{
    const QIcon portIcon(QStringLiteral(":/res/network-wireless.ico"));
    const QIcon deviceIcon(QStringLiteral(":/res/device.ico"));
    QTreeWidget tree;
    tree.setColumnCount(2);
    const int devices = int(state.range(0));
    // The same layout as networkOf, built straight into the tree: ports while p * 250 < devices,
    // each device capped at the total.
    for (int p = 0; p * devicesPerPort < devices; ++p) {
        auto* port = new QTreeWidgetItem(&tree, QStringList{portName(p), QStringLiteral("LRR")});
        port->setIcon(1, portIcon);
        for (int d = 1; d <= devicesPerPort && p * devicesPerPort + d <= devices; ++d) {
            auto* device = new QTreeWidgetItem(
                port, QStringList{QStringLiteral("%1.%2").arg(p + 1).arg(d), QStringLiteral("retries")});
            device->setIcon(0, deviceIcon);
        }
    }
    tree.expandAll();
    tree.show();
    QTreeWidgetItem* source = tree.topLevelItem(0);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The empty target is appended at the end and painted before timing resumes.
        auto* target = new QTreeWidgetItem(&tree, QStringList{QStringLiteral("TARGET%1").arg(round++), QStringLiteral("LRR")});
        target->setIcon(1, portIcon);
        paint(tree);
        state.ResumeTiming();
        QList<QTreeWidgetItem*> copies;
        for (int i = 0; i < source->childCount(); ++i) {
            // Copies are numbered 200.1, 200.2 and so on, with the source row's column 1 text.
            auto* copy = new QTreeWidgetItem(QStringList{QStringLiteral("200.%1").arg(i + 1), source->child(i)->text(1)});
            copy->setIcon(0, deviceIcon);
            copies << copy;
        }
        target->addChildren(copies);
        target->setExpanded(true);
        // Deleting the source port also deletes its children, so the tree holds the same number of
        // devices each round.
        delete source;
        paint(tree);
        source = target;
    }
}

void startSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(5);
}

void pasteSizes(benchmark::internal::Benchmark* benchmark)
{
    // 100 is left out because COM1 would then hold only 100 devices, and pasteCutPort's final
    // check expects 250.
    benchmark->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(5);
}

} // namespace

BENCHMARK(editorStart)->Apply(startSizes);
BENCHMARK(bareStart)->Apply(startSizes);
BENCHMARK(pasteCutPort)->Apply(pasteSizes);
BENCHMARK(barePaste)->Apply(pasteSizes);

int main(int argc, char** argv)
{
    // The QApplication must exist before any benchmark makes widgets, and it lives until
    // runBenchmarks returns.
    prepareOffscreenApplication();
    QApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
