// A channel list up to the longest that two address bytes can name, its first channel answering,
// handed to the main window as the driver's events: the time until the window is connected with
// every button made, and the longest time meanwhile that the window did not answer.
#include "benchmarkmain.h"
#include "citysite.h"
#include "heapsize.h"

#include "globals.h"
#include "mainwindow.h"
#include "settings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QTimer>
#include <QToolBar>

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace CitySite;

namespace {

// The longest time between two turns of the event loop while this object lives.
class AnswerGaps
{
public:
    AnswerGaps()
    {
        QObject::connect(&tick, &QTimer::timeout, [this] {
            longestMs = std::max(longestMs, clock.restart());
        });
        clock.start();
        tick.start(0);
    }

    qint64 longestMs = 0;

private:
    QTimer tick;
    QElapsedTimer clock;
};

QJsonObject info(const char* event, const QJsonValue& data = QJsonValue())
{
    return {{"event", event}, {"data", data}};
}

void fullChannelList(benchmark::State& state)
{
    const int channels = int(state.range(0));
    SiteFiles files(0, Areas::None);
    Settings settings;
    settings.load(Settings::settings_t::all);
    MainWindow window;
    window.setSettings(qApp, &settings);
    window.resize(1280, 900);
    window.show();
    auto* toolBar = window.findChild<QToolBar*>(QStringLiteral("mainToolBar"));
    auto* status = window.findChild<QLabel*>(QStringLiteral("statusLabel"));
    QJsonArray list;
    for (int channel = 0; channel < channels; ++channel)
        list.append(QJsonObject{{"channel", channel}, {"port", QJsonObject{{"name", QStringLiteral("COM%1").arg(channel)}}}});
    const QJsonObject answering{{"ch", 0}, {"ip", QJsonArray{5, 3}}, {"mac", QJsonArray{1, 2, 3, 4}}, {"rm", false}};

    for (auto _ : state) {
        const double heapBefore = heapMegabytes();
        AnswerGaps gaps;
        window.on_info(info("channels", list));
        window.on_info(info("connect_indication", answering));
        window.on_info(info("init_done"));
        if (!runEventsUntil([&] { return status->text().startsWith(QLatin1String("Connected to"))
                                         && toolBar->actions().size() == channels + 1; },
                            3600000))
            state.SkipWithError("the window did not connect");
        state.PauseTiming();
        state.counters["longest_unanswered_ms"] = double(gaps.longestMs);
        state.counters["heap_growth_MB"] = heapMegabytes() - heapBefore;
        window.stop();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(fullChannelList)->Arg(4096)->Arg(16384)->Arg(65536)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    prepareOffscreenApplication();
    QApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
