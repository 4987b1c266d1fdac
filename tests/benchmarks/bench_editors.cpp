// The scenario graph, the traffic monitor, the merged scenario list and the import of a scenario
// file at large sizes; every figure runs beside a bare Qt form of the same work.
#include "benchmarkmain.h"
#include "driver.h"
#include "monitor.h"
#include "paintwaiting.h"
#include "scenario.h"
#include "scenariofile.h"
#include "scenarioscene.h"
#include "sceneryeditor.h"
#include "scenerylist.h"
#include "scenerylistmodel.h"
#include "settings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGraphicsRectItem>
#include <QGraphicsView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListView>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QStringListModel>
#include <QTextBrowser>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

namespace {

constexpr int dayMinutes = 1440;

// count points spread over the day, neighbours never at the same level; above 1440 points some
// share a minute, as a controller's download may bring them.
Scenario scenarioOf(int count)
{
    Scenario scenario(0x010100);
    for (int k = 0; k < count; ++k) {
        const int minutes = int(std::int64_t(k) * dayMinutes / count);
        LumiEvent e;
        e.hour = std::uint8_t(minutes / 60);
        e.minute = std::uint8_t(minutes % 60);
        e.br = std::uint8_t(k * 37 % 256);
        scenario.events.push_back(e);
    }
    return scenario;
}

// The scenario editor shown at its form size, with its graph.
class ShownGraph
{
public:
    explicit ShownGraph(int points)
        : scenario(scenarioOf(points))
        , editor(nullptr, &scenario, &settings)
    {
        editor.show();
        view = editor.findChild<QGraphicsView*>(QStringLiteral("graphicsView"));
        view->viewport()->installEventFilter(&counter);
        runEventsUntil([&] { return counter.paints > 0; });
    }

    ~ShownGraph() { view->viewport()->removeEventFilter(&counter); }

    QPoint viewPoint(double minutes, double percent) const
    {
        return view->mapFromScene(ScenarioScene::MATRIX.map(QPointF(minutes, percent)));
    }

    void send(QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, at, view->viewport()->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(view->viewport(), &event);
    }

    Settings settings;
    Scenario scenario;
    SceneryEditor editor;
    QGraphicsView* view = nullptr;
    PaintCounter counter;
};

// One mouse move of a held point, up and down in level, until the view has painted it.
void graphDragStep(benchmark::State& state)
{
    ShownGraph graph(int(state.range(0)));
    // A press takes the first point within a minute of its time on the 5-minute raster; one taken
    // at its own level is dragged in time and level, and each step moves it in level.
    const double minutes = dayMinutes / 2;
    const LumiEvent& held = *std::find_if(graph.scenario.events.begin(), graph.scenario.events.end(),
                                          [&](const LumiEvent& e) { return std::fabs(e.time() - minutes) <= 1; });
    const double percent = held.br * 100.0 / 255.0;
    graph.send(QEvent::MouseButtonPress, graph.viewPoint(minutes, percent), Qt::LeftButton);
    int turn = 0;
    for (auto _ : state) {
        const double level = turn++ % 2 ? percent : (percent < 50 ? percent + 20 : percent - 20);
        graph.send(QEvent::MouseMove, graph.viewPoint(minutes, level), Qt::LeftButton);
        if (!graph.counter.waitForPaint(state))
            break;
    }
    graph.send(QEvent::MouseButtonRelease, graph.viewPoint(minutes, percent), Qt::NoButton);
}

// A double-click between two points adds one, the next removes it again. The graph normalises
// its points first, which leaves at most one a minute; these scenarios are normal already, so
// the case measures as many points as it names.
void graphDoubleClick(benchmark::State& state)
{
    ShownGraph graph(int(state.range(0)));
    graph.scenario.normalize(nullptr);
    if (graph.scenario.events.size() != std::size_t(state.range(0))) {
        state.SkipWithError("the normalised scenario has fewer points than its size");
        return;
    }
    const QPoint at = graph.viewPoint(722.5, 50);
    for (auto _ : state) {
        graph.send(QEvent::MouseButtonPress, at, Qt::LeftButton);
        graph.send(QEvent::MouseButtonRelease, at, Qt::NoButton);
        graph.send(QEvent::MouseButtonDblClick, at, Qt::LeftButton);
        graph.send(QEvent::MouseButtonRelease, at, Qt::NoButton);
        if (!graph.counter.waitForPaint(state))
            break;
    }
}

// The bare form: a view of the same size over one rectangle item per segment, one of which
// changes its height.
void bareSegmentGraph(benchmark::State& state)
{
    const int segments = int(state.range(0));
    ShownGraph sized(0);
    QGraphicsScene scene(0, 0, 1517, 788);
    auto* graph = scene.addRect(QRectF(0, 0, dayMinutes, 100), QPen(Qt::black, 0), QBrush(Qt::yellow));
    graph->setTransform(ScenarioScene::MATRIX);
    std::vector<QGraphicsRectItem*> steps;
    const double width = double(dayMinutes) / segments;
    for (int k = 0; k < segments; ++k) {
        auto* step = new QGraphicsRectItem(k * width, k * 37 % 101, width, 100 - k * 37 % 101, graph);
        step->setPen(QPen(Qt::black, 0));
        step->setBrush(QColor(QStringLiteral("#e0f0f0ff")));
        steps.push_back(step);
    }
    QGraphicsView view(&scene);
    view.resize(sized.view->size());
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const double s = std::min(view.height() / 788.0, view.width() / 1517.0);
    view.scale(s, s);
    PaintCounter counter;
    view.viewport()->installEventFilter(&counter);
    view.show();
    runEventsUntil([&] { return counter.paints > 0; });
    QGraphicsRectItem* moved = steps[steps.size() / 2];
    const QRectF rest = moved->rect();
    int turn = 0;
    for (auto _ : state) {
        moved->setRect(turn++ % 2 ? rest : rest.adjusted(0, 20, 0, 0));
        if (!counter.waitForPaint(state))
            break;
    }
    view.viewport()->removeEventFilter(&counter);
}

// Traffic lines of the given length as a flooding driver sends them.
QStringList trafficLines(int length)
{
    QStringList lines;
    for (int i = 0; i < 200; ++i) {
        QString line = QStringLiteral("<<RX>>: {\"id\":\"%1\",\"ch\":0,\"result\":\"").arg(i);
        line += QString(std::max(0, length - line.size() - 2), QLatin1Char('a' + i % 26));
        lines << line + QStringLiteral("\"}");
    }
    return lines;
}

// Lines shown by the monitor window, which then paints.
void monitorFlood(benchmark::State& state)
{
    const QStringList lines = trafficLines(int(state.range(0)));
    Monitor monitor(nullptr);
    monitor.show();
    auto* log = monitor.findChild<QTextBrowser*>(QStringLiteral("textBrowser"));
    PaintCounter counter;
    log->viewport()->installEventFilter(&counter);
    for (auto _ : state) {
        for (const QString& line : lines)
            monitor.on_monitor(line);
        log->viewport()->update();
        if (!counter.waitForPaint(state))
            break;
    }
    log->viewport()->removeEventFilter(&counter);
    state.SetItemsProcessed(state.iterations() * lines.size());
}

// The bare reader: a plain text view that keeps its last lines and appends, in one go, those
// of one read that it keeps (laid out in full, the lines of a read of long lines cost several
// times what the monitor takes).
void bareMonitorFlood(benchmark::State& state)
{
    const QStringList lines = trafficLines(int(state.range(0)));
    const int kept = std::max(1, 10000 / int(state.range(0)));
    QPlainTextEdit log;
    log.setReadOnly(true);
    log.setMaximumBlockCount(kept);
    log.resize(1204, 420);
    log.show();
    PaintCounter counter;
    log.viewport()->installEventFilter(&counter);
    for (auto _ : state) {
        log.appendPlainText(lines.mid(std::max(0, lines.size() - kept)).join(QLatin1Char('\n')));
        log.viewport()->update();
        if (!counter.waitForPaint(state))
            break;
    }
    log.viewport()->removeEventFilter(&counter);
    state.SetItemsProcessed(state.iterations() * lines.size());
}

// Set in the environment of the driver child: the benchmark program then floods reply frames of
// about that many bytes until "quit".
const char floodingDriverFrameBytes[] = "VELTO_BENCH_FLOOD_FRAME_BYTES";

QByteArray floodBlock(int frameBytes)
{
    QByteArray block;
    for (int i = 0; i < 64; ++i) {
        QByteArray frame = QByteArrayLiteral("{\"id\":\"") + QByteArray::number(i) + "\",\"ch\":0,\"result\":\"";
        frame += QByteArray(std::max(0, frameBytes - frame.size() - 2), char('a' + i % 26));
        block += frame + "\"}" + '\0';
    }
    return block;
}

// Writes frames as fast as the link takes them; a reader thread hears "quit" meanwhile.
int runFloodingDriver(int frameBytes)
{
    std::atomic<bool> quitRead{false};
    std::thread requests([&] {
        std::string line;
        while (std::getline(std::cin, line) && line.find("\"quit\"") == std::string::npos) {
        }
        quitRead = true;
    });
    const QByteArray block = floodBlock(frameBytes);
    while (!quitRead && std::fwrite(block.constData(), 1, size_t(block.size()), stdout) == size_t(block.size()))
        std::fflush(stdout);
    requests.join();
    return 0;
}

// Sees the probe events posted to the watched widget.
class PostedEventWatch : public QObject
{
public:
    static QEvent::Type type() { return QEvent::Type(QEvent::User + 17); }
    qint64 answeredNs = -1;
    const QElapsedTimer* sent = nullptr;
    const qint64* timerNs = nullptr;
    QEventLoop* loop = nullptr;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != type())
            return false;
        answeredNs = sent->nsecsElapsed();
        if (*timerNs >= 0)
            loop->quit();
        return true;
    }
};

// A short timer and a posted event sent to target again and again while the real link reads a
// flooding driver: the longest time until each was handled, and the replies read meanwhile.
void answerUnderFlood(benchmark::State& state, QWidget* target, Driver& link)
{
    int replies = 0;
    QObject::connect(&link, &Driver::receive, [&replies] { ++replies; });
    qputenv(floodingDriverFrameBytes, QByteArray::number(qint64(state.range(0))));
    const bool attached = link.attach(QCoreApplication::applicationFilePath().toStdString());
    qunsetenv(floodingDriverFrameBytes);
    if (!attached || !runEventsUntil([&] { return replies > 1000; })) {
        state.SkipWithError("the flooding driver sent nothing");
        return;
    }
    PostedEventWatch watch;
    target->installEventFilter(&watch);
    QElapsedTimer sent;
    watch.sent = &sent;
    qint64 longestTimerNs = 0;
    qint64 longestPostedNs = 0;
    const int repliesBefore = replies;
    QElapsedTimer flood;
    flood.start();
    for (auto _ : state) {
        qint64 timerNs = -1;
        watch.answeredNs = -1;
        sent.start();
        // The program's own loop: under exec, Qt runs timers only when nothing else is waiting.
        QEventLoop loop;
        watch.loop = &loop;
        QTimer::singleShot(1, target, [&] {
            timerNs = sent.nsecsElapsed();
            if (watch.answeredNs >= 0)
                loop.quit();
        });
        watch.timerNs = &timerNs;
        QCoreApplication::postEvent(target, new QEvent(PostedEventWatch::type()));
        loop.exec();
        longestTimerNs = std::max(longestTimerNs, timerNs);
        longestPostedNs = std::max(longestPostedNs, watch.answeredNs);
    }
    const double floodSeconds = flood.nsecsElapsed() / 1e9;
    target->removeEventFilter(&watch);
    state.counters["longest_timer_ms"] = longestTimerNs / 1e6;
    state.counters["longest_posted_ms"] = longestPostedNs / 1e6;
    state.counters["replies_per_s"] = (replies - repliesBefore) / floodSeconds;
    link.shutdown();
}

// The monitor window open and connected to the link.
void monitorAnswerUnderFlood(benchmark::State& state)
{
    Monitor monitor(nullptr);
    monitor.show();
    Driver link;
    monitor.connectThread(&link);
    answerUnderFlood(state, &monitor, link);
    monitor.disconnectThread(&link);
}

// The bare form: the same link and a plain window, with no monitor open.
void bareAnswerUnderFlood(benchmark::State& state)
{
    QWidget window;
    window.resize(1204, 458);
    window.show();
    Driver link;
    answerUnderFlood(state, &window, link);
}

// Sixteen groups of date scenarios, count in all, as insert() leaves them.
std::vector<SceneryList> groupListsOf(int count)
{
    std::vector<SceneryList> lists(16);
    for (int k = 0; k < count; ++k) {
        const int group = k % 16;
        const int day = k / 16;
        lists[group].insert(Scenario(0x010100 | group, 0, std::uint8_t(1 + day / 28 % 12), std::uint8_t(1 + day % 28)));
    }
    return lists;
}

// The scenario page's list while no group is chosen: merged, titled and shown.
template <typename Merge>
void showMerged(benchmark::State& state, Merge merge)
{
    const std::vector<SceneryList> lists = groupListsOf(int(state.range(0)));
    SceneryListModel model(nullptr);
    QListView view;
    view.setModel(&model);
    view.show();
    PaintCounter counter;
    view.viewport()->installEventFilter(&counter);
    SceneryList all;
    for (auto _ : state) {
        all = merge(lists);
        model.setScenarios(&all);
        if (!counter.waitForPaint(state))
            break;
    }
    view.viewport()->removeEventFilter(&counter);
    state.SetComplexityN(state.range(0));
}

void mergedScenarioList(benchmark::State& state)
{
    showMerged(state, [](const std::vector<SceneryList>& lists) { return SceneryList::merged(lists.data(), 16); });
}

// The former way: every scenario inserted with its own sort.
void mergedOneByOne(benchmark::State& state)
{
    showMerged(state, [](const std::vector<SceneryList>& lists) {
        SceneryList all;
        for (const SceneryList& list : lists) {
            for (const Scenario& s : list)
                all.insert(s);
        }
        return all;
    });
}

// The bare form: as many titles of a plain format in a string list model of a list view.
void bareTitleList(benchmark::State& state)
{
    const int count = int(state.range(0));
    QStringListModel model;
    QListView view;
    view.setModel(&model);
    view.show();
    PaintCounter counter;
    view.viewport()->installEventFilter(&counter);
    for (auto _ : state) {
        QStringList titles;
        for (int k = 0; k < count; ++k)
            titles << QString::asprintf("G 1.%d: %d. %s", k % 16 + 1, k / 16 % 28 + 1, "December");
        titles.sort();
        model.setStringList(titles);
        if (!counter.waitForPaint(state))
            break;
    }
    view.viewport()->removeEventFilter(&counter);
    state.SetComplexityN(state.range(0));
}

// A scenario file of count scenarios that take days and dates from each other: weekday scenarios
// of one to three days and date scenarios, each with two switch points.
QByteArray scenarioFileOf(int count)
{
    QJsonArray scenarios;
    for (int k = 0; k < count; ++k) {
        const QJsonArray events{QJsonObject{{"hour", k % 12}, {"minute", k % 60}, {"brightness", 200}},
                                QJsonObject{{"hour", 12 + k % 12}, {"minute", 0}, {"brightness", 0}}};
        QJsonObject scenario{{"events", events}};
        if (k % 2 == 0) {
            scenario.insert(QStringLiteral("days"), (0x07 << (k / 2 % 7)) & Scenario::everyDay);
        } else {
            scenario.insert(QStringLiteral("month"), 1 + k / 2 % 12);
            scenario.insert(QStringLiteral("dom"), 1 + k / 24 % 28);
        }
        scenarios.append(scenario);
    }
    return QJsonDocument(QJsonObject{{"scenarios", scenarios}}).toJson(QJsonDocument::Indented);
}

// The scenario page's import into an empty group: the file read, its scenarios put into the
// group's list, the list titled and shown.
template <typename Insert>
void showImported(benchmark::State& state, Insert insert)
{
    const QByteArray text = scenarioFileOf(int(state.range(0)));
    SceneryListModel model(nullptr);
    QListView view;
    view.setModel(&model);
    view.show();
    PaintCounter counter;
    view.viewport()->installEventFilter(&counter);
    for (auto _ : state) {
        SceneryList list;
        insert(list, ScenarioFile::read(text, 0x010100));
        model.setScenarios(&list);
        if (!counter.waitForPaint(state))
            break;
    }
    view.viewport()->removeEventFilter(&counter);
    state.SetComplexityN(state.range(0));
}

void importScenarioFile(benchmark::State& state)
{
    showImported(state, [](SceneryList& list, std::vector<Scenario> read) { list.insertAll(std::move(read)); });
}

// The former way: every scenario inserted with its own sort.
void importOneByOne(benchmark::State& state)
{
    showImported(state, [](SceneryList& list, const std::vector<Scenario>& read) {
        for (const Scenario& s : read)
            list.insert(s);
    });
}

// The bare form: the same file parsed, one title per scenario sorted into a string list model
// of a list view.
void bareImport(benchmark::State& state)
{
    const QByteArray text = scenarioFileOf(int(state.range(0)));
    QStringListModel model;
    QListView view;
    view.setModel(&model);
    view.show();
    PaintCounter counter;
    view.viewport()->installEventFilter(&counter);
    for (auto _ : state) {
        const QJsonArray scenarios = QJsonDocument::fromJson(text).object().value(QLatin1String("scenarios")).toArray();
        QStringList titles;
        for (const QJsonValue scenario : scenarios) {
            const QJsonObject object = scenario.toObject();
            titles << QString::asprintf("G 1.1: %d %d. %d", object.value(QLatin1String("days")).toInt(),
                                        object.value(QLatin1String("dom")).toInt(),
                                        object.value(QLatin1String("month")).toInt());
        }
        titles.sort();
        model.setStringList(titles);
        if (!counter.waitForPaint(state))
            break;
    }
    view.viewport()->removeEventFilter(&counter);
    state.SetComplexityN(state.range(0));
}

void graphSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(1440)->Arg(4096)->Unit(benchmark::kMillisecond)->MinTime(1.0);
}

// Normalised points: one every two minutes, one every minute.
void normalGraphSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(720)->Arg(1440)->Unit(benchmark::kMillisecond)->MinTime(1.0);
}

// The bare graph beside both.
void bareGraphSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(720)->Arg(1440)->Arg(4096)->Unit(benchmark::kMillisecond)->MinTime(1.0);
}

void lineLengths(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(60)->Arg(1024)->Unit(benchmark::kMillisecond);
}

void floodFrameSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(60)->Arg(1024)->Unit(benchmark::kMillisecond)->MinTime(2.0);
}

void listSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(1440)->Arg(2880)->Arg(5760)->Unit(benchmark::kMillisecond)->Complexity();
}

void importSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(2500)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();
}

// One by one, 20000 scenarios take most of a minute per run.
void importOneByOneSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity();
}

} // namespace

BENCHMARK(graphDragStep)->Apply(graphSizes);
BENCHMARK(graphDoubleClick)->Apply(normalGraphSizes);
BENCHMARK(bareSegmentGraph)->Apply(bareGraphSizes);
BENCHMARK(monitorFlood)->Apply(lineLengths);
BENCHMARK(bareMonitorFlood)->Apply(lineLengths);
BENCHMARK(monitorAnswerUnderFlood)->Apply(floodFrameSizes);
BENCHMARK(bareAnswerUnderFlood)->Apply(floodFrameSizes);
BENCHMARK(mergedScenarioList)->Apply(listSizes);
BENCHMARK(mergedOneByOne)->Apply(listSizes);
BENCHMARK(bareTitleList)->Apply(listSizes);
BENCHMARK(importScenarioFile)->Apply(importSizes);
BENCHMARK(importOneByOne)->Apply(importOneByOneSizes);
BENCHMARK(bareImport)->Apply(importSizes);

int main(int argc, char** argv)
{
    const int floodFrameBytes = qEnvironmentVariableIntValue(floodingDriverFrameBytes);
    if (floodFrameBytes > 0)
        return runFloodingDriver(floodFrameBytes);
    prepareOffscreenApplication();
    QApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
