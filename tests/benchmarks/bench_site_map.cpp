// The site map and the driver link on sites of 50, 500 and 5000 controllers with 16 areas of
// 8 knees each; every figure runs beside a bare baseline of the same work.
#include "globals.h"
#include "group.h"
#include "grouparea.h"
#include "mainwindow.h"
#include "paintwaiting.h"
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
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

constexpr int GROUPS = 16;
constexpr int KNEES = 8;

// Controller i has the address [1 + i / 250, 1 + i % 250], as an LRR device of its master.
int masterOf(int unit) { return 1 + unit / 250; }
int submasterOf(int unit) { return 1 + unit % 250; }

// Areas on a grid over the 4096 x 4096 picture, octagons around each cell centre. They are as
// large as areas a user sees and clicks, tens of pixels across on the screen, so on the larger
// sites they overlap their neighbours.
constexpr double AREA_RADIUS = 110;

QJsonObject areaObject(int unit, int group, int units)
{
    const int cells = int(std::ceil(std::sqrt(double(units) * GROUPS)));
    const double cell = 4096.0 / cells;
    const int n = unit * GROUPS + group;
    const double cx = (n % cells + 0.5) * cell;
    const double cy = (n / cells + 0.5) * cell;
    const double radius = AREA_RADIUS;
    QJsonArray polygon;
    for (int k = 0; k < KNEES; ++k) {
        const double angle = 2 * M_PI * k / KNEES;
        polygon.append(QJsonObject{{"x", cx + radius * std::cos(angle)}, {"y", cy + radius * std::sin(angle)}});
    }
    return {{"group", group + 1}, {"labelOffset", QJsonObject{{"x", cx - radius}, {"y", cy - radius}}}, {"polygon", polygon}};
}

QByteArray siteRecords(int units, bool withAreas)
{
    QJsonArray records;
    for (int unit = 0; unit < units; ++unit) {
        QJsonArray areas;
        for (int group = 0; withAreas && group < GROUPS; ++group)
            areas.append(areaObject(unit, group, units));
        records.append(QJsonObject{{"ip", QJsonArray{masterOf(unit), submasterOf(unit)}}, {"since", ""}, {"areas", areas}});
    }
    return QJsonDocument(QJsonObject{{"ncbs", records}}).toJson(QJsonDocument::Indented);
}

QByteArray networkOf(int units)
{
    QJsonArray ports;
    for (int first = 0; first < units; first += 250) {
        QJsonArray devices;
        for (int unit = first; unit < std::min(units, first + 250); ++unit)
            devices.append(QJsonObject{{"submaster_id", submasterOf(unit)}});
        ports.append(QJsonObject{{"name", QStringLiteral("COM%1").arg(masterOf(first) + 1)}, {"type", "lrr"},
                                 {"master_id", masterOf(first)}, {"ncbs", devices}});
    }
    return QJsonDocument(QJsonObject{{"net", ports}}).toJson();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

double residentMegabytes()
{
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

constexpr double MEGABYTE = 1024.0 * 1024.0;

// A data directory of its own with the settings files of a site of the given size, and the
// simulator's network of the same controllers.
class SiteFiles
{
public:
    // An empty site has the controllers but no stored areas.
    explicit SiteFiles(int units, bool withAreas = true)
    {
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
        dataDir = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
        QDir().mkpath(dataDir);
        QDir().mkpath(home.filePath(QStringLiteral("data/veltoncb")));
        writeFile(dataDir + "/all.cnf", R"({"timestamp": "1"})");
        writeFile(dataDir + "/gen.cnf", R"({"driver": "", "language": "en", "picture": ""})");
        writeFile(dataDir + "/gui.cnf", "{}");
        records = siteRecords(units, withAreas);
        writeFile(ncbPath(), records);
        writeFile(home.filePath(QStringLiteral("data/veltoncb/config.net")), networkOf(units));
    }

    QString ncbPath() const { return dataDir + "/ncb.cnf"; }
    QString homePath() const { return home.path(); }

    QTemporaryDir home;
    QString dataDir;
    QByteArray records;
};

// A window with a linked site of the given size; the units come without a driver.
class LinkedSite
{
public:
    explicit LinkedSite(int units)
        : files(units)
    {
        // The records are read by the linking, as after a driver start.
        settings.load_direct(files.dataDir.toStdString(), Settings::settings_t::gen);
        settings.load_direct(files.dataDir.toStdString(), Settings::settings_t::gui);
        window = std::make_unique<MainWindow>();
        window->setSettings(qApp, &settings);
        window->resize(1280, 900);
        window->show();
        for (int unit = 0; unit < units; ++unit) {
            ncbs.units.emplace_back(unit);
            ncbs.byChannel.emplace(unit, unsigned(unit));
            NCB& ncb = ncbs.units.back();
            ncb.ip[0] = std::uint8_t(masterOf(unit));
            ncb.ip[1] = std::uint8_t(submasterOf(unit));
            ncbs.byAddress.emplace(ncb.addressKey(), unsigned(unit));
        }
        window->linkNCB_Info();
        view = window->findChild<QGraphicsView*>(QStringLiteral("graphicsView"));
        scene = static_cast<Scene*>(view->scene());
        view->viewport()->installEventFilter(&counter);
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

    // Returns once the viewport painted after the call.
    void waitForPaint() { counter.waitForPaint(); }

    QPointF centreOf(int id) const
    {
        const GroupArea& items = *Group::fromId(id).groupArea;
        return items.polygonItem->mapToScene(items.polygon.boundingRect().center());
    }

    SiteFiles files;
    Settings settings;
    std::unique_ptr<MainWindow> window;
    QGraphicsView* view = nullptr;
    Scene* scene = nullptr;
    PaintCounter counter;
};

int idOfUnit(int unit, int group)
{
    return masterOf(unit) << 16 | submasterOf(unit) << 8 | group;
}

void loadSite(benchmark::State& state)
{
    const SiteFiles files(int(state.range(0)));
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
    const SiteFiles files(int(state.range(0)));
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
    const SiteFiles files(int(state.range(0)));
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
    const SiteFiles files(int(state.range(0)));
    const QJsonDocument document = QJsonDocument::fromJson(files.records);
    for (auto _ : state) {
        QSaveFile file(files.ncbPath());
        file.open(QIODevice::WriteOnly);
        file.write(document.toJson(QJsonDocument::Indented));
        file.commit();
    }
    state.SetBytesProcessed(state.iterations() * files.records.size());
}

// A click on a group's area, alternating between two groups of the middle controller.
void selectGroup(benchmark::State& state)
{
    const int units = int(state.range(0));
    LinkedSite site(units);
    const QPoint points[2] = {site.viewPoint(site.centreOf(idOfUnit(units / 2, 3))),
                              site.viewPoint(site.centreOf(idOfUnit(units / 2, 4)))};
    int turn = 0;
    for (auto _ : state) {
        const QPoint at = points[turn++ % 2];
        site.send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        site.send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        site.waitForPaint();
    }
}

// One mouse move of a knee in edit mode, back and forth by a few pixels.
void dragKnee(benchmark::State& state)
{
    const int units = int(state.range(0));
    LinkedSite site(units);
    // The area made last lies on top of its overlapping neighbours, so the press takes its knee.
    const int id = idOfUnit(units - 1, GROUPS - 1);
    site.scene->setEditGroup(id, true);
    const PolygonHandle* handle = Group::fromId(id).groupArea->getPolygonHandle(0);
    const QPoint start = site.viewPoint(handle->disc->mapToScene(handle->rect.center()));
    site.send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    int turn = 0;
    for (auto _ : state) {
        const QPoint at = start + QPoint(turn++ % 2 ? 0 : 3, 0);
        site.send(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
        site.waitForPaint();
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
        site.waitForPaint();
    }
}

QLabel* statusLabelOf(MainWindow& window)
{
    return window.findChild<QLabel*>(QStringLiteral("statusLabel"));
}

// Closes every message box as soon as it shows: the connection toast would stay ten seconds.
class BoxCloser : public QObject
{
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* box = qobject_cast<QMessageBox*>(watched))
                QMetaObject::invokeMethod(box, "reject", Qt::QueuedConnection);
        return false;
    }
};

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

// From the driver's start to the site linked with the records read at the program's start.
void linkSite(benchmark::State& state)
{
    const SiteFiles files(int(state.range(0)));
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
    const SiteFiles site(units);
    const SiteFiles empty(units, false);
    std::vector<double> growths;
    for (auto _ : state)
        growths.push_back(residentAfterLink(site) - residentAfterLink(empty));
    std::sort(growths.begin(), growths.end());
    const double growth = growths.empty() ? 0 : growths[growths.size() / 2];
    state.counters["growth_MB"] = growth;
    state.counters["ncb_cnf_MB"] = double(site.records.size()) / MEGABYTE;
    state.counters["growth_per_file_size"] = growth * MEGABYTE / double(site.records.size());
}

// The baseline: the simulator alone, from its start to its "init_done".
void simulatorStartUp(benchmark::State& state)
{
    const SiteFiles files(int(state.range(0)));
    for (auto _ : state) {
        QProcess simulator;
        simulator.start(TestPaths::simulator(), QStringList());
        QByteArray output;
        while (!output.contains("init_done") && simulator.waitForReadyRead(60000))
            output += simulator.readAllStandardOutput();
        state.PauseTiming();
        simulator.kill();
        simulator.waitForFinished();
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

} // namespace

BENCHMARK(loadSite)->Apply(siteSizes);
BENCHMARK(bareReadAndParse)->Apply(siteSizes);
BENCHMARK(saveSite)->Apply(siteSizes);
BENCHMARK(bareSerializeAndWrite)->Apply(siteSizes);
BENCHMARK(selectGroup)->Apply(interactiveSizes);
BENCHMARK(dragKnee)->Apply(interactiveSizes);
BENCHMARK(repaintBareItem)->Apply(interactiveSizes);
BENCHMARK(linkSite)->Apply(siteSizes)->Iterations(3)->UseManualTime();
BENCHMARK(simulatorStartUp)->Apply(siteSizes)->Iterations(3);
BENCHMARK(residentOverEmptySite)->Apply(siteSizes)->Iterations(3);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("QT_LOGGING_RULES"))
        qputenv("QT_LOGGING_RULES", "*.debug=false");
    QApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--resident-after-link")
        return printResidentAfterLink(QString::fromLocal8Bit(argv[2]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
