// The main program's paths at city scale, each beside the bare form of the same work: the power
// records downloaded for the table, the table opened and closed, a disconnect, a reconnect, and
// the map painted after a connection.
#include "benchmarkmain.h"
#include "citysite.h"
#include "heapsize.h"

#include "driver.h"
#include "driverid.h"
#include "globals.h"
#include "group.h"
#include "mainwindow.h"
#include "powerconsumptiondialog.h"
#include "settings.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGraphicsPolygonItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

using namespace CitySite;

namespace {

// Set in the environment of the driver child: the benchmark program then serves as a driver of
// that many controllers that answers every request at once.
const char answeringDriverUnits[] = "VELTO_BENCH_DRIVER_UNITS";

QByteArray frameOf(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\0';
}

QByteArray infoFrame(const char* event, const QJsonValue& data)
{
    return frameOf({{"id", Driver_ID.toString()}, {"info", QJsonObject{{"event", event}, {"data", data}}}});
}

QJsonArray powerRecordsOf(int channel)
{
    QJsonArray records;
    for (int group = 0; group < groupsPerUnit; ++group) {
        const int n = channel * groupsPerUnit + group;
        records.append(QString::asprintf("%012x;%012x;%012x;%012x;%04x;%02x", 240000 + n, 120000 + n, 2400 + n,
                                         1200 + n, 100 + group, (n * 7) % 256));
    }
    return records;
}

// Reports the controllers, then answers each request at once until "quit".
int runAnsweringDriver(int units)
{
    QByteArray out = infoFrame("greeter", QJsonObject{{"name", "bench"}, {"version", "1.0"}});
    QJsonArray channels;
    for (int unit = 0; unit < units; ++unit)
        channels.append(QJsonObject{{"channel", unit}, {"port", QJsonObject{{"name", QStringLiteral("COM%1").arg(masterOf(unit) + 1)}}}});
    out += infoFrame("channels", channels);
    for (int unit = 0; unit < units; ++unit)
        out += infoFrame("connect_indication", QJsonObject{{"ch", unit},
                                                             {"ip", QJsonArray{masterOf(unit), submasterOf(unit)}},
                                                             {"mac", QJsonArray{0, 0, unit >> 8 & 255, unit & 255}},
                                                             {"rm", true}});
    out += infoFrame("init_done", QJsonValue());
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
        // Each request ends with 0x02 before the line feed.
        const QByteArray text = QByteArray::fromStdString(line);
        const QJsonObject request = QJsonDocument::fromJson(text.left(text.size() - 1)).object();
        const QString cmd = request.value(QLatin1String("cmd")).toString();
        if (cmd == QLatin1String("quit"))
            return 0;
        if (cmd == QLatin1String("cancel"))
            continue;
        const int channel = request.value(QLatin1String("ch")).toInt();
        QJsonObject reply{{"id", request.value(QLatin1String("id"))}, {"ch", channel}, {"result", QJsonValue()}};
        if (cmd == QLatin1String("PCdownload"))
            reply.insert(QStringLiteral("result"), powerRecordsOf(channel));
        const QByteArray frame = frameOf(reply);
        std::fwrite(frame.constData(), 1, size_t(frame.size()), stdout);
        std::fflush(stdout);
    }
    return 0;
}

QLabel* statusLabelOf(MainWindow& window)
{
    return window.findChild<QLabel*>(QStringLiteral("statusLabel"));
}

bool connected(MainWindow& window)
{
    return statusLabelOf(window)->text().startsWith(QLatin1String("Connected to"));
}

// A window over a site of the given size, linked to the answering driver.
class AnsweredProgram
{
public:
    explicit AnsweredProgram(int units)
        : files(units, Areas::Clickable)
    {
        qputenv(answeringDriverUnits, QByteArray::number(units));
        settings.load(Settings::settings_t::all);
        settings.driver = QCoreApplication::applicationFilePath().toStdString();
        window.setSettings(qApp, &settings);
        window.resize(1280, 900);
        window.show();
        qApp->installEventFilter(&closer);
        window.start();
        linked = runEventsUntil([&] { return connected(window) && !requestPending; }, 600000);
        qunsetenv(answeringDriverUnits);
    }

    ~AnsweredProgram()
    {
        qApp->removeEventFilter(&closer);
        window.stop();
        ncbs.infos.clear();
    }

    SiteFiles files;
    Settings settings;
    MainWindow window;
    BoxCloser closer;
    bool linked = false;
};

// Every record of the site, as the table's Download button asks for them.
void downloadAllRecords(benchmark::State& state)
{
    AnsweredProgram program(int(state.range(0)));
    if (!program.linked)
        state.SkipWithError("the site did not link");
    PowerConsumptionInfoSet records;
    for (auto _ : state)
        program.window.downloadPowerConsumption(records, true);
    state.counters["records"] = double(records.size());
}

// Sends the request and runs the waiter's loop until the reply with its id came; finish ends it.
template <typename Waiter>
void awaitReply(Driver& link, const QJsonObject& request, Waiter& waiter, void (Waiter::*finish)())
{
    const QString id = request.value(QLatin1String("id")).toString();
    const auto answered = QObject::connect(&link, &Driver::receive, &waiter, [&](const QJsonObject& reply) {
        if (reply.value(QLatin1String("id")).toString() == id)
            (waiter.*finish)();
    });
    link.send(request);
    waiter.exec();
    QObject::disconnect(answered);
}

// The download's "PCdownload" requests over the same link, one per controller, each awaited by
// roundTrip(window, link, request).
template <typename RoundTrip>
void downloadRoundTrips(benchmark::State& state, RoundTrip roundTrip)
{
    const int units = int(state.range(0));
    AnsweredProgram program(units);
    Driver* link = program.window.link();
    if (!program.linked || link == nullptr) {
        state.SkipWithError("the site did not link");
        return;
    }
    for (auto _ : state) {
        for (int unit = 0; unit < units; ++unit)
            roundTrip(program.window, *link,
                      QJsonObject{{"cmd", "PCdownload"}, {"ch", unit}, {"id", QUuid::createUuid().toString()}});
    }
}

// Each request awaited in a plain event loop.
void bareDownloadRoundTrips(benchmark::State& state)
{
    downloadRoundTrips(state, [](MainWindow&, Driver& link, const QJsonObject& request) {
        QEventLoop loop;
        awaitReply(link, request, loop, &QEventLoop::quit);
    });
}

// The floor of a download with one modal dialog per request: each request awaited in a plain
// dialog over the same window. Qt looks through every widget of the program whenever a window is
// activated, so this floor grows with the tool bar's buttons.
void bareDialogRoundTrips(benchmark::State& state)
{
    downloadRoundTrips(state, [](MainWindow& window, Driver& link, const QJsonObject& request) {
        QDialog dialog(&window);
        dialog.setModal(true);
        awaitReply(link, request, dialog, &QDialog::accept);
    });
}

// A window whose registry holds the site's controllers, linked to their areas, without a driver.
class RegisteredSite
{
public:
    explicit RegisteredSite(int units)
        : files(units, Areas::Clickable)
    {
        settings.load(Settings::settings_t::all);
        window.setSettings(qApp, &settings);
        window.resize(1280, 900);
        window.show();
        for (int unit = 0; unit < units; ++unit) {
            const NCB& ncb = registerUnit(unit);
            const QJsonArray texts = powerRecordsOf(unit);
            for (int group = 0; group < groupsPerUnit; ++group) {
                PowerConsumptionInfo record;
                record.grId = Group::idOf(ncb, unsigned(group));
                record.decode(texts.at(group).toString().toStdString());
                records.emplace(record.grId, record);
            }
        }
        window.linkNCB_Info();
    }

    ~RegisteredSite()
    {
        window.stop();
        ncbs.infos.clear();
    }

    SiteFiles files;
    Settings settings;
    MainWindow window;
    PowerConsumptionInfoSet records;
};

// Shows the widget and returns once its table has painted.
void showAndPaint(QWidget& widget, QTableWidget& table)
{
    PaintCounter counter;
    table.viewport()->installEventFilter(&counter);
    widget.show();
    runEventsUntil([&] { return counter.paints > 0; }, 600000);
    table.viewport()->removeEventFilter(&counter);
}

// Closed as a user closes it: hidden, deleted, and what the closing posted handled.
void closeShown(std::unique_ptr<QWidget>& shown)
{
    shown->close();
    shown.reset();
    QCoreApplication::processEvents();
}

// Times the opening of the widgets that open() makes, shows and paints; their closing untimed.
template <typename Open>
void timeOpening(benchmark::State& state, Open open)
{
    for (auto _ : state) {
        std::unique_ptr<QWidget> shown = open();
        state.PauseTiming();
        closeShown(shown);
        state.ResumeTiming();
    }
}

// Times the closing of the widgets that open() makes, shows and paints; their opening untimed.
template <typename Open>
void timeClosing(benchmark::State& state, Open open)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<QWidget> shown = open();
        state.ResumeTiming();
        closeShown(shown);
    }
}

// The table dialog built, filled, shown and painted.
std::unique_ptr<QWidget> openedPowerTable(RegisteredSite& site)
{
    auto dialog = std::make_unique<PowerConsumptionDialog>(&site.window, site.records, &site.settings);
    showAndPaint(*dialog, *dialog->findChild<QTableWidget*>());
    return dialog;
}

void openPowerTable(benchmark::State& state)
{
    RegisteredSite site(int(state.range(0)));
    timeOpening(state, [&] { return openedPowerTable(site); });
    state.counters["rows"] = double(site.records.size());
}

void closePowerTable(benchmark::State& state)
{
    RegisteredSite site(int(state.range(0)));
    timeClosing(state, [&] { return openedPowerTable(site); });
    state.counters["rows"] = double(site.records.size());
}

// A plain table of the same size with the same texts, shown and painted.
std::unique_ptr<QWidget> openedBareTable(const RegisteredSite& site)
{
    auto table = std::make_unique<QTableWidget>(int(site.records.size()), 10);
    QStringList labels;
    int row = 0;
    for (const auto& entry : site.records) {
        labels << Group::fromId(entry.first).getQName();
        for (int column = 0; column < 10; ++column)
            table->setItem(row, column, new QTableWidgetItem(QStringLiteral(" %1 ").arg(entry.second.watt * column)));
        ++row;
    }
    table->setVerticalHeaderLabels(labels);
    table->resize(1000, 600);
    showAndPaint(*table, *table);
    return table;
}

void openBareTable(benchmark::State& state)
{
    RegisteredSite site(int(state.range(0)));
    timeOpening(state, [&] { return openedBareTable(site); });
}

void closeBareTable(benchmark::State& state)
{
    RegisteredSite site(int(state.range(0)));
    timeClosing(state, [&] { return openedBareTable(site); });
}

// A window linked to a site of the given size from the driver's events, without a driver.
class FedSite
{
public:
    FedSite(int units, bool withAreas)
        : units(units)
        , files(units, withAreas ? Areas::Clickable : Areas::None)
    {
        settings.load(Settings::settings_t::all);
        window.setSettings(qApp, &settings);
        window.show();
        // After the show, which fits the window into the offscreen screen of 800 x 600.
        window.resize(1280, 900);
        toolBar = window.findChild<QToolBar*>(QStringLiteral("mainToolBar"));
    }

    ~FedSite()
    {
        window.stop();
        ncbs.infos.clear();
    }

    // The events of one connection, handled until the last button is there.
    bool link()
    {
        if (!announceUnits())
            return false;
        finishLink();
        return connected(window);
    }

    // The events of a connection before its "init_done", handled until the last button is there:
    // the events held back meanwhile are handled with the last button.
    bool announceUnits()
    {
        QJsonArray channels;
        for (int unit = 0; unit < units; ++unit)
            channels.append(QJsonObject{{"channel", unit}, {"port", QJsonObject{{"name", "COM2"}}}});
        window.on_info(QJsonObject{{"event", "channels"}, {"data", channels}});
        for (int unit = 0; unit < units; ++unit)
            window.on_info(QJsonObject{{"event", "connect_indication"},
                                       {"data", QJsonObject{{"ch", unit},
                                                            {"ip", QJsonArray{masterOf(unit), submasterOf(unit)}},
                                                            {"mac", QJsonArray{0, 0, 0, unit & 255}},
                                                            {"rm", true}}}});
        return runEventsUntil([&] { return toolBar->actions().size() == units + 1; }, 600000);
    }

    // Handled at once when no button waits: the status says "Connected to" and the areas are built.
    void finishLink() { window.on_info(QJsonObject{{"event", "init_done"}}); }

    int units;
    SiteFiles files;
    Settings settings;
    MainWindow window;
    QToolBar* toolBar = nullptr;
};

// The link stopped: buttons, areas (where the second argument is 1) and units gone. The heap
// that the linked site holds is counted over its linking.
void disconnectSite(benchmark::State& state)
{
    FedSite site(int(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        const double heapBefore = heapMegabytes();
        if (!site.link())
            state.SkipWithError("the site did not link");
        state.counters["heap_growth_MB"] = heapMegabytes() - heapBefore;
        state.ResumeTiming();
        site.window.stop();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Stopped and linked again from the same events.
void reconnectSite(benchmark::State& state)
{
    FedSite site(int(state.range(0)), state.range(1) != 0);
    if (!site.link())
        state.SkipWithError("the site did not link");
    for (auto _ : state) {
        site.window.stop();
        if (!site.link())
            state.SkipWithError("the site did not link again");
    }
}

// The bare Qt form of a linked site: as many plain buttons in a shown window and, with areas,
// as many polygons, each with its label as a child and the group id in a data slot, in a scene
// indexed as the map's. The areas look as the map's, their labels are plain text: the map draws
// its outlined labels its own way, as Qt's outlined text paints several times slower.
class BareSite
{
public:
    BareSite(int units, bool withAreas)
        : scene(0, 0, 4096, 4096)
        , units(units)
    {
        scene.setBspTreeDepth(mapIndexDepth);
        for (int unit = 0; withAreas && unit < units; ++unit) {
            for (int group = 0; group < groupsPerUnit; ++group)
                areas.push_back(areaOf(unit, group));
        }
    }

    void build()
    {
        buttons = std::make_unique<QWidget>();
        for (int unit = 0; unit < units; ++unit)
            new QPushButton(QStringLiteral("%1.%2").arg(masterOf(unit)).arg(submasterOf(unit)), buttons.get());
        buttons->show();
        buildAreas();
        // A look-up builds the item index, as the map's first paint does.
        scene.itemAt(QPointF(0, 0), QTransform());
        QCoreApplication::processEvents();
    }

    void buildAreas()
    {
        const QPen line(QBrush(QColor("#ff0000ff")), 5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
        const QBrush fill(QColor("#200000ff"));
        const QBrush text(QColor("#c0ffffff"));
        for (const Area& area : areas) {
            QGraphicsPolygonItem* item = scene.addPolygon(area.polygon, line, fill);
            item->setData(0, area.id);
            item->setFlags(QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemSendsScenePositionChanges);
            auto* label = new QGraphicsSimpleTextItem(area.name, item);
            label->setBrush(text);
            label->setData(0, area.id);
            label->setPos(area.labelAt);
            label->setScale(10);
        }
    }

    void tearDown()
    {
        buttons.reset();
        scene.clear();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QGraphicsScene scene;

private:
    static constexpr int mapIndexDepth = 8;

    struct Area
    {
        int id;
        QPolygonF polygon;
        QString name;
        QPointF labelAt;
    };

    Area areaOf(int unit, int group) const
    {
        const QJsonObject area = areaObject(unit, group, units);
        QPolygonF polygon;
        for (const QJsonValue knee : area.value(QLatin1String("polygon")).toArray())
            polygon << QPointF(knee[QLatin1String("x")].toDouble(), knee[QLatin1String("y")].toDouble());
        const QJsonObject offset = area.value(QLatin1String("labelOffset")).toObject();
        return {unit * groupsPerUnit + group, polygon, QStringLiteral("G %1.%2").arg(submasterOf(unit)).arg(group + 1),
                QPointF(offset.value(QLatin1String("x")).toDouble(), offset.value(QLatin1String("y")).toDouble())};
    }

    int units;
    std::vector<Area> areas;
    std::unique_ptr<QWidget> buttons;
};

// The floor of a disconnect: the bare site's buttons and areas deleted.
void bareDisconnect(benchmark::State& state)
{
    BareSite site(int(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        site.build();
        state.ResumeTiming();
        site.tearDown();
    }
}

// The floor of a reconnect: the bare site's buttons and areas deleted and made again.
void bareReconnect(benchmark::State& state)
{
    BareSite site(int(state.range(0)), state.range(1) != 0);
    site.build();
    for (auto _ : state) {
        site.tearDown();
        site.build();
    }
}

QGraphicsView* mapOf(MainWindow& window)
{
    return window.findChild<QGraphicsView*>(QStringLiteral("graphicsView"));
}

// From the driver's "init_done" to the map painted with the site's areas. The window handles it
// at once: the status says "Connected to", the areas are built (the part in areas_built_ms), and
// the map is painted in a later turn of the event loop, after the status.
void connectedToMapPainted(benchmark::State& state)
{
    FedSite site(int(state.range(0)), true);
    QWidget* map = mapOf(site.window)->viewport();
    PaintCounter counter;
    map->installEventFilter(&counter);
    double builtMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        site.window.stop();
        if (!site.announceUnits()) {
            state.SkipWithError("the buttons did not show");
            break;
        }
        map->update();
        if (!counter.waitForPaint(state))
            break;
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        site.finishLink();
        builtMs = double(clock.nsecsElapsed()) / 1e6;
        if (!connected(site.window)) {
            state.SkipWithError("the site did not link");
            break;
        }
        if (!counter.waitForPaint(state))
            break;
    }
    map->removeEventFilter(&counter);
    state.counters["areas_built_ms"] = builtMs;
}

// A plain view as the map shows a site: its size and scale in a window linked to one
// controller, its background, repainted only when asked.
void showLikeTheMap(QGraphicsView& view)
{
    FedSite linked(1, false);
    if (!linked.link())
        qFatal("the window over one controller did not link");
    const QGraphicsView& map = *mapOf(linked.window);
    view.setViewportUpdateMode(QGraphicsView::NoViewportUpdate);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setBackgroundBrush(map.backgroundBrush());
    view.setRenderHints(map.renderHints());
    view.resize(map.size());
    view.setTransform(map.transform());
    view.show();
}

// The bare form: the bare site's areas made in a plain scene and painted the first time.
void bareMapFirstPaint(benchmark::State& state)
{
    BareSite site(int(state.range(0)), true);
    QGraphicsView view(&site.scene);
    showLikeTheMap(view);
    PaintCounter counter;
    view.viewport()->installEventFilter(&counter);
    for (auto _ : state) {
        state.PauseTiming();
        site.tearDown();
        view.viewport()->update();
        if (!counter.waitForPaint(state))
            break;
        state.ResumeTiming();
        site.buildAreas();
        view.viewport()->update();
        if (!counter.waitForPaint(state))
            break;
    }
    view.viewport()->removeEventFilter(&counter);
}

void recordSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(3);
}

// Controllers without and with their 16 stored areas each.
void siteSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Args({500, 0})->Args({5000, 0})->Args({20000, 0})->Args({500, 1})->Args({5000, 1})->Args({20000, 1});
    benchmark->Unit(benchmark::kMillisecond)->Iterations(3);
}

void mapSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(500)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);
}

} // namespace

BENCHMARK(downloadAllRecords)->Apply(recordSizes);
BENCHMARK(bareDownloadRoundTrips)->Apply(recordSizes);
BENCHMARK(bareDialogRoundTrips)->Apply(recordSizes);
BENCHMARK(openPowerTable)->Apply(recordSizes);
BENCHMARK(openBareTable)->Apply(recordSizes);
BENCHMARK(closePowerTable)->Apply(recordSizes);
BENCHMARK(closeBareTable)->Apply(recordSizes);
BENCHMARK(disconnectSite)->Apply(siteSizes);
BENCHMARK(reconnectSite)->Apply(siteSizes);
BENCHMARK(bareDisconnect)->Apply(siteSizes);
BENCHMARK(bareReconnect)->Apply(siteSizes);
BENCHMARK(connectedToMapPainted)->Apply(mapSizes);
BENCHMARK(bareMapFirstPaint)->Apply(mapSizes);

int main(int argc, char** argv)
{
    const int driverUnits = qEnvironmentVariableIntValue(answeringDriverUnits);
    if (driverUnits > 0)
        return runAnsweringDriver(driverUnits);
    prepareOffscreenApplication();
    QApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
