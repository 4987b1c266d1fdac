// The site map and the driver link on sites of 50, 500 and 5000 controllers with 16 areas of
// 8 knees each, a click on an area also at 1000 and 20000; every figure runs beside a bare
// baseline of the same work.
#include "benchmarkmain.h"
#include "citysite.h"
#include "group.h"
#include "grouparea.h"
#include "mainwindow.h"
#include "polygonhandle.h"
#include "scene.h"
#include "settings.h"
#include "testpaths.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsEllipseItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsRectItem>
#include <QGraphicsView>
#include <QJsonDocument>
#include <QLabel>
#include <QMouseEvent>
#include <QProcess>
#include <QSaveFile>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <vector>

using namespace CitySite;

namespace {

constexpr double megabyte = 1024.0 * 1024.0;

// A window with a linked site of the given size; the units come without a driver.
class LinkedSite
{
public:
    explicit LinkedSite(int units)
        : files(units, Areas::Clickable)
    {
        // The records are read by the linking, as after a driver start.
        settings.load_direct(files.dataDir.toStdString(), Settings::settings_t::gen);
        settings.load_direct(files.dataDir.toStdString(), Settings::settings_t::gui);
        window = std::make_unique<MainWindow>();
        window->setSettings(qApp, &settings);
        window->show();
        // After the show: the first show fits the window into the offscreen screen of 800 x 600,
        // where neighbouring areas of the largest site share their pixels.
        window->resize(1280, 900);
        for (int unit = 0; unit < units; ++unit)
            registerUnit(unit);
        window->linkNCB_Info();
        view = window->findChild<QGraphicsView*>(QStringLiteral("graphicsView"));
        scene = static_cast<Scene*>(view->scene());
        view->viewport()->installEventFilter(&counter);
        QObject::connect(scene, &Scene::groupChange, scene, [this](int id) {
            if (id >= 0)
                selected = id;
        });
        runEventsUntil([&] { return counter.paints > 0; });
    }

    ~LinkedSite()
    {
        view->viewport()->removeEventFilter(&counter);
        window->stop();
        ncbs.infos.clear();
    }

    QPoint viewPoint(const QPointF& scenePos) const { return view->mapFromScene(scenePos); }

    void send(QEvent::Type type, const QPoint& at, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, at, view->viewport()->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(view->viewport(), &event);
    }

    void click(const QPoint& at)
    {
        send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }

    // Whether the viewport painted after the call; a missed paint ends the case.
    bool waitForPaint(benchmark::State& state) { return counter.waitForPaint(state); }

    QPointF centreOf(int id) const
    {
        const GroupArea& items = *Group::fromId(id).groupArea;
        return items.polygonItem->mapToScene(items.polygon.boundingRect().center());
    }

    // Where the area lies in the viewport: a repaint of its look covers at least this.
    QRect viewRectOf(int id) const
    {
        const GroupArea& items = *Group::fromId(id).groupArea;
        return view->mapFromScene(items.polygonItem->mapToScene(items.polygon.boundingRect())).boundingRect();
    }

    SiteFiles files;
    Settings settings;
    std::unique_ptr<MainWindow> window;
    QGraphicsView* view = nullptr;
    Scene* scene = nullptr;
    PaintCounter counter;
    // The group that the last click selected.
    int selected = -1;
};

int idOfUnit(int unit, int group)
{
    return masterOf(unit) << 16 | submasterOf(unit) << 8 | group;
}

void loadSite(benchmark::State& state)
{
    const SiteFiles files(int(state.range(0)), Areas::Clickable);
    Settings settings;
    for (auto _ : state) {
        ncbs.infos.clear();
        settings.load_direct(files.dataDir.toStdString(), Settings::settings_t::ncb);
    }
    ncbs.infos.clear();
    state.SetBytesProcessed(state.iterations() * files.records.size());
}

void bareReadAndParse(benchmark::State& state)
{
    const SiteFiles files(int(state.range(0)), Areas::Clickable);
    for (auto _ : state) {
        QFile file(files.ncbPath());
        file.open(QIODevice::ReadOnly);
        QJsonDocument document = QJsonDocument::fromJson(file.readAll());
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(state.iterations() * files.records.size());
}

void saveSite(benchmark::State& state)
{
    const SiteFiles files(int(state.range(0)), Areas::Clickable);
    Settings settings;
    ncbs.infos.clear();
    settings.load_direct(files.dataDir.toStdString(), Settings::settings_t::ncb);
    for (auto _ : state)
        settings.save(Settings::settings_t::ncb);
    ncbs.infos.clear();
    state.SetBytesProcessed(state.iterations() * files.records.size());
}

// The same records turned into text and written, from a document made beforehand.
void bareSerializeAndWrite(benchmark::State& state)
{
    const SiteFiles files(int(state.range(0)), Areas::Clickable);
    const QJsonDocument document = QJsonDocument::fromJson(files.records);
    for (auto _ : state) {
        QSaveFile file(files.ncbPath());
        file.open(QIODevice::WriteOnly);
        file.write(document.toJson(QJsonDocument::Indented));
        file.commit();
    }
    state.SetBytesProcessed(state.iterations() * files.records.size());
}

// Clicks alternate between the areas on top at the centres of two groups' areas; each until the
// map repainted both the area it selected and the one it left, in one paint or more.
void alternateSelection(benchmark::State& state, int first, int second)
{
    LinkedSite site(int(state.range(0)));
    const QPoint points[2] = {site.viewPoint(site.centreOf(first)), site.viewPoint(site.centreOf(second))};
    int chosen[2];
    for (int turn : {0, 1}) {
        site.click(points[turn]);
        chosen[turn] = site.selected;
    }
    if (chosen[0] == chosen[1]) {
        state.SkipWithError("both points select the same area");
        return;
    }
    const QRegion both = QRegion(site.viewRectOf(chosen[0])) + site.viewRectOf(chosen[1]);
    int turn = 0;
    for (auto _ : state) {
        site.counter.painted = QRegion();
        site.click(points[turn++ % 2]);
        if (!site.counter.waitForPainted(state, both))
            break;
    }
}

// Between neighbouring groups of the middle controller.
void selectGroup(benchmark::State& state)
{
    const int units = int(state.range(0));
    alternateSelection(state, idOfUnit(units / 2, 3), idOfUnit(units / 2, 4));
}

// The group whose area lies in the cell of the site's grid.
int idAtCell(int units, int row, int column)
{
    const int area = row * cellsPerRow(units) + column;
    return idOfUnit(area / groupsPerUnit, area % groupsPerUnit);
}

// The areas a quarter of the site in from opposite corners: half its width and half its height
// apart, whatever its size.
std::array<int, 2> farAreas(int units)
{
    const int cells = cellsPerRow(units);
    return {idAtCell(units, cells / 4, cells / 4), idAtCell(units, cells * 3 / 4, cells * 3 / 4)};
}

void selectFarGroup(benchmark::State& state)
{
    const std::array<int, 2> ids = farAreas(int(state.range(0)));
    alternateSelection(state, ids[0], ids[1]);
}

// One mouse move of a knee in edit mode, back and forth by a few pixels.
void dragKnee(benchmark::State& state)
{
    const int units = int(state.range(0));
    LinkedSite site(units);
    // The area made last lies on top of its overlapping neighbours, so the press takes its knee.
    const int id = idOfUnit(units - 1, groupsPerUnit - 1);
    site.scene->setEditGroup(id, true);
    const PolygonHandle* handle = Group::fromId(id).groupArea->getPolygonHandle(0);
    const QPoint start = site.viewPoint(handle->disc->mapToScene(handle->rect.center()));
    site.send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    int turn = 0;
    for (auto _ : state) {
        const QPoint at = start + QPoint(turn++ % 2 ? 0 : 3, 0);
        site.send(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
        if (!site.waitForPaint(state))
            break;
    }
    site.send(QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);
}

// The baseline of both: one plain item of the same scene asks for its repaint.
void repaintBareItem(benchmark::State& state)
{
    LinkedSite site(int(state.range(0)));
    auto* item = site.scene->addRect(QRectF(100, 100, 80, 80), QPen(Qt::black), QBrush(Qt::white));
    for (auto _ : state) {
        item->setPos(item->pos().x() > 0 ? 0 : 3, 0);
        const QRectF dirty = item->sceneBoundingRect().adjusted(-3, 0, 3, 0);
        site.view->viewport()->update(site.view->mapFromScene(dirty).boundingRect().adjusted(-2, -2, 2, 2));
        if (!site.waitForPaint(state))
            break;
    }
}

// The baseline of the far click: a plain item over each of the two far areas moves, the first
// painted at once, the second in the next paint, as the map paints far areas one by one.
void repaintBareFarItems(benchmark::State& state)
{
    LinkedSite site(int(state.range(0)));
    QGraphicsRectItem* items[2];
    QRect rects[2];
    const std::array<int, 2> ids = farAreas(int(state.range(0)));
    for (int i : {0, 1}) {
        rects[i] = site.viewRectOf(ids[i]);
        items[i] = site.scene->addRect(QRectF(site.centreOf(ids[i]), QSizeF(80, 80)), QPen(Qt::black),
                                       QBrush(Qt::white));
    }
    const auto moved = [&](int i) {
        items[i]->setPos(items[i]->pos().x() > 0 ? 0 : 3, 0);
        return rects[i] | site.view->mapFromScene(items[i]->sceneBoundingRect().adjusted(-3, 0, 3, 0))
                              .boundingRect()
                              .adjusted(-2, -2, 2, 2);
    };
    const QRegion both = QRegion(rects[0]) + rects[1];
    for (auto _ : state) {
        site.counter.painted = QRegion();
        site.view->viewport()->repaint(moved(0));
        site.view->viewport()->update(moved(1));
        if (!site.counter.waitForPainted(state, both))
            break;
    }
}

QLabel* statusLabelOf(MainWindow& window)
{
    return window.findChild<QLabel*>(QStringLiteral("statusLabel"));
}

// A window over the site's settings as the program has it after its start.
class StartedProgram
{
public:
    StartedProgram()
    {
        settings.load(Settings::settings_t::all);
        settings.driver = TestPaths::simulator().toStdString();
        window.setSettings(qApp, &settings);
        window.show();
        status = statusLabelOf(window);
        qApp->installEventFilter(&closer);
    }

    ~StartedProgram()
    {
        qApp->removeEventFilter(&closer);
        window.stop();
    }

    // Milliseconds from the driver's start to the site linked, or -1. A zero timer watches the
    // status, so the time is taken even inside the event loop of the connection toast.
    double link()
    {
        QElapsedTimer elapsed;
        double linkedMs = -1;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (linkedMs < 0 && status->text().startsWith(QLatin1String("Connected to")))
                linkedMs = double(elapsed.nsecsElapsed()) / 1e6;
        });
        watch.start(0);
        elapsed.start();
        window.start();
        runEventsUntil([&] { return linkedMs >= 0 && QApplication::activeModalWidget() == nullptr; });
        return linkedMs;
    }

    Settings settings;
    MainWindow window;
    QLabel* status = nullptr;
    BoxCloser closer;
};

// Starts the simulator and reads its output up to its "init_done".
void startSimulator(QProcess& simulator)
{
    simulator.start(TestPaths::simulator(), QStringList());
    QByteArray output;
    while (!output.contains("init_done") && simulator.waitForReadyRead(60000))
        output += simulator.readAllStandardOutput();
}

// Ended as the main program ends it: the simulator saves its state, which its next start reads.
void quitSimulator(QProcess& simulator)
{
    simulator.write("{\"cmd\":\"quit\"}\x02\n");
    if (!simulator.waitForFinished(60000))
        simulator.kill();
    simulator.waitForFinished();
}

// Leaves the simulator's saved state behind, as a site has it after its first connection.
void runSimulatorOnce()
{
    QProcess simulator;
    startSimulator(simulator);
    quitSimulator(simulator);
}

// From the driver's start to the site linked with the records read at the program's start. The
// simulator reads the state it saved before, as it does at every start but its first.
void linkSite(benchmark::State& state)
{
    const SiteFiles files(int(state.range(0)), Areas::Clickable);
    runSimulatorOnce();
    for (auto _ : state) {
        StartedProgram program;
        const double linkedMs = program.link();
        if (linkedMs < 0)
            state.SkipWithError("the site did not link");
        state.SetIterationTime(linkedMs / 1000);
    }
}

// The program linked over the site in the given home, painted once: prints its resident size.
int printResidentAfterLink(const QString& home)
{
    qputenv("XDG_DATA_HOME", QDir(home).filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", QDir(home).filePath(QStringLiteral("config")).toUtf8());
    StartedProgram program;
    auto* view = program.window.findChild<QGraphicsView*>(QStringLiteral("graphicsView"));
    PaintCounter counter;
    view->viewport()->installEventFilter(&counter);
    if (program.link() < 0 || !runEventsUntil([&] { return counter.paints > 0; }))
        return 1;
    view->viewport()->removeEventFilter(&counter);
    std::printf("%f\n", residentMegabytes());
    return 0;
}

double residentAfterLink(const SiteFiles& files)
{
    QProcess program;
    program.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--resident-after-link"), files.homePath()});
    if (!program.waitForFinished(600000) || program.exitCode() != 0)
        return -1;
    return program.readAllStandardOutput().trimmed().toDouble();
}

// The resident size of a linked program over the site, less that over the same controllers
// without areas, against the size of "ncb.cnf"; each measured in a program of its own. A
// reading varies by a few hundred kilobytes from program to program: the median of the runs.
void residentOverEmptySite(benchmark::State& state)
{
    const int units = int(state.range(0));
    const SiteFiles site(units, Areas::Clickable);
    const SiteFiles empty(units, Areas::None);
    std::vector<double> growths;
    for (auto _ : state)
        growths.push_back(residentAfterLink(site) - residentAfterLink(empty));
    std::sort(growths.begin(), growths.end());
    const double growth = growths.empty() ? 0 : growths[growths.size() / 2];
    state.counters["growth_MB"] = growth;
    state.counters["ncb_cnf_MB"] = double(site.records.size()) / megabyte;
    state.counters["growth_per_file_size"] = growth * megabyte / double(site.records.size());
}

// The baseline: the simulator alone, from its start to its "init_done". Each start reads the
// state that the one before saved, as each start of the linking does.
void simulatorStartUp(benchmark::State& state)
{
    const SiteFiles files(int(state.range(0)), Areas::Clickable);
    runSimulatorOnce();
    for (auto _ : state) {
        QProcess simulator;
        startSimulator(simulator);
        state.PauseTiming();
        quitSimulator(simulator);
        state.ResumeTiming();
    }
}

void siteSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
}

void interactiveSizes(benchmark::internal::Benchmark* benchmark)
{
    siteSizes(benchmark);
    benchmark->MinTime(1.0);
}

// Up to a city's size, where a click's cost shows how it grows with the site.
void selectionSizes(benchmark::internal::Benchmark* benchmark)
{
    for (const int units : {50, 500, 1000, 5000, 20000})
        benchmark->Arg(units);
    benchmark->Unit(benchmark::kMillisecond)->MinTime(1.0);
}

} // namespace

BENCHMARK(loadSite)->Apply(siteSizes);
BENCHMARK(bareReadAndParse)->Apply(siteSizes);
BENCHMARK(saveSite)->Apply(siteSizes);
BENCHMARK(bareSerializeAndWrite)->Apply(siteSizes);
BENCHMARK(selectGroup)->Apply(selectionSizes);
BENCHMARK(selectFarGroup)->Apply(selectionSizes);
BENCHMARK(dragKnee)->Apply(interactiveSizes);
BENCHMARK(repaintBareItem)->Apply(selectionSizes);
BENCHMARK(repaintBareFarItems)->Apply(selectionSizes);
BENCHMARK(linkSite)->Apply(siteSizes)->Iterations(3)->UseManualTime();
BENCHMARK(simulatorStartUp)->Apply(siteSizes)->Iterations(3);
BENCHMARK(residentOverEmptySite)->Apply(siteSizes)->Iterations(3);

int main(int argc, char** argv)
{
    prepareOffscreenApplication();
    QApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--resident-after-link")
        return printResidentAfterLink(QString::fromLocal8Bit(argv[2]));
    return runBenchmarks(argc, argv);
}
