// The simulator at a city's size: a request's round trip, and a minute in which every controller's
// scenario switches (a request answered then, and "quit" acted on then), beside one write of the
// whole state of that size. peak_mb is the simulator's peak resident memory.
#include "benchmarkmain.h"
#include "childmemory.h"
#include "filecontent.h"
#include "ncbstate.h"
#include "statefile.h"
#include "testpaths.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int devicesPerPort = 250;
constexpr int switchedGroups = 4;
constexpr int waitMs = 300000;

// A data folder with a radio network of `count` NCBs and their state: street lamps whose first
// groups all switch at noon. With stormInMs the NCB clocks reach noon that long after now, else
// they stay far from it.
class CitySimulator
{
public:
    explicit CitySimulator(int count)
        : count(count)
    {
        QDir(home.path()).mkpath(QStringLiteral("veltoncb"));
        QJsonArray ports;
        for (int master = 1; master * devicesPerPort - devicesPerPort < count; ++master) {
            QJsonArray ncbs;
            for (int id = 1; id <= devicesPerPort && (master - 1) * devicesPerPort + id <= count; ++id)
                ncbs.append(QJsonObject{{"submaster_id", id}});
            ports.append(QJsonObject{{"name", QStringLiteral("COM%1").arg(master)},
                                     {"type", "lrr"},
                                     {"master_id", master},
                                     {"ncbs", ncbs}});
        }
        writeFile(folder() + QStringLiteral("/config.net"), QJsonDocument(QJsonObject{{"net", ports}}).toJson());
    }

    QString folder() const { return home.path() + QStringLiteral("/veltoncb"); }
    QString statePath() const { return folder() + QStringLiteral("/veltomoc-state.json"); }

    void writeState(qint64 stormInMs = -1)
    {
        const QDateTime now = QDateTime::currentDateTime();
        const QDateTime noon(now.date(), QTime(12, 0));
        NcbState ncb;
        ncb.clockOffsetMs = stormInMs < 0 ? now.msecsTo(noon.addSecs(-6 * 3600)) : now.msecsTo(noon) - stormInMs;
        QJsonArray records;
        for (int group = 1; group <= switchedGroups; ++group)
            records.append(QJsonObject{{"hour", 12}, {"minute", 0}, {"days", 127}, {"dom", 0}, {"month", 0},
                                       {"grNo", group}, {"br", 180}});
        ncb.schedule.read(records);
        const QJsonObject entry = ncb.toJson();
        QJsonObject ncbs;
        for (int n = 0; n < count; ++n)
            ncbs.insert(address(n), entry);
        QFile::remove(statePath());
        QFile::remove(statePath() + QStringLiteral(".journal"));
        writeFile(statePath(), QJsonDocument(QJsonObject{{"ncbs", ncbs}}).toJson());
    }

    static QString address(int channel)
    {
        return QStringLiteral("%1.%2").arg(channel / devicesPerPort + 1).arg(channel % devicesPerPort + 1);
    }

    // Milliseconds from the start to "init_done", or -1.
    double start()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
        process.setProcessEnvironment(environment);
        output.clear();
        QElapsedTimer started;
        started.start();
        process.start(TestPaths::simulator(), {});
        return waitFor("\"init_done\"") ? double(started.nsecsElapsed()) / 1e6 : -1;
    }

    void send(const QByteArray& request) { process.write(request + "\x02\n"); }

    // Reads until the output holds the text; false when the simulator ended or took longer than
    // limitMs.
    bool waitFor(const QByteArray& text, int times = 1, qint64 limitMs = waitMs)
    {
        QElapsedTimer waited;
        waited.start();
        while (output.count(text) < times) {
            const qint64 leftMs = limitMs - waited.elapsed();
            if (leftMs <= 0 || !process.waitForReadyRead(int(leftMs)))
                return false;
            output += process.readAllStandardOutput();
        }
        return true;
    }

    // Milliseconds from "quit" to the end, or -1.
    double quit()
    {
        QElapsedTimer quitting;
        quitting.start();
        send(R"({"cmd":"quit"})");
        // The output is read meanwhile, as the main program does.
        while (process.state() != QProcess::NotRunning && quitting.elapsed() < waitMs) {
            process.waitForReadyRead(100);
            output += process.readAllStandardOutput();
        }
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
            return -1;
        }
        return double(quitting.nsecsElapsed()) / 1e6;
    }

    const int count;
    QByteArray output;

private:
    QTemporaryDir home;
    QProcess process;
};

const QByteArray switchIndication = "\"scen_ind\"";

// A setMaxBr, which the simulator keeps, answered.
void changeRoundTrip(benchmark::State& state)
{
    CitySimulator city(int(state.range(0)));
    city.writeState();
    if (city.start() < 0) {
        state.SkipWithError("the simulator did not start");
        return;
    }
    int n = 0;
    for (auto _ : state) {
        const QByteArray id = "r" + QByteArray::number(n);
        QElapsedTimer answered;
        answered.start();
        city.send(R"({"cmd":"setMaxBr","ch":)" + QByteArray::number(n % city.count) + R"(,"data":)"
                  + QByteArray::number(40 + n % 50) + R"(,"id":")" + id + "\"}");
        if (!city.waitFor("\"id\":\"" + id + "\"")) {
            state.SkipWithError("no answer");
            break;
        }
        state.SetIterationTime(double(answered.nsecsElapsed()) / 1e9);
        ++n;
    }
    city.quit();
    state.counters["peak_mb"] = double(largestChildPeakMb());
}

// Started with its clocks a little before noon: the state is written again for each start.
bool startBeforeStorm(CitySimulator& city, benchmark::State& state, double startUpMs)
{
    const qint64 leadMs = qint64(startUpMs * 2) + 2000;
    city.writeState(leadMs);
    // A storm that does not come fails well before CTest's limit.
    if (city.start() < 0 || !city.waitFor(switchIndication, 1, leadMs + 30000)) {
        state.SkipWithError("no storm");
        return false;
    }
    return true;
}

// How long the simulator takes to start at this size, from a start of its own.
double startUpMs(CitySimulator& city)
{
    city.writeState();
    const double ms = city.start();
    city.quit();
    return ms;
}

// A setMaxBr sent at the first switch of the storm, until its answer.
void stormRequestAnswer(benchmark::State& state)
{
    CitySimulator city(int(state.range(0)));
    const double startUp = startUpMs(city);
    for (auto _ : state) {
        if (!startBeforeStorm(city, state, startUp))
            break;
        QElapsedTimer answered;
        answered.start();
        city.send(R"({"cmd":"setMaxBr","ch":0,"data":55,"id":"during"})");
        const bool answer = city.waitFor(R"("id":"during")");
        state.SetIterationTime(double(answered.nsecsElapsed()) / 1e9);
        const bool wholeStorm = city.waitFor(switchIndication, city.count * switchedGroups);
        state.counters["storm_ms"] = double(answered.nsecsElapsed()) / 1e6;
        city.quit();
        if (!answer || !wholeStorm) {
            state.SkipWithError("no answer, or not every switch");
            break;
        }
    }
    state.counters["peak_mb"] = double(largestChildPeakMb());
}

// "quit" sent at the first switch of the storm, until the simulator ended.
void stormQuit(benchmark::State& state)
{
    CitySimulator city(int(state.range(0)));
    const double startUp = startUpMs(city);
    for (auto _ : state) {
        if (!startBeforeStorm(city, state, startUp))
            break;
        const double quitMs = city.quit();
        if (quitMs < 0) {
            state.SkipWithError("did not end");
            break;
        }
        state.SetIterationTime(quitMs / 1000);
    }
    state.counters["peak_mb"] = double(largestChildPeakMb());
}

// The state of that size written whole once, as the simulator did for every change before.
void bareWholeStateWrite(benchmark::State& state)
{
    CitySimulator city(int(state.range(0)));
    city.writeState();
    StateFile stateFile(city.statePath());
    QString problem;
    if (stateFile.load(&problem) != ReadOutcome::Read) {
        state.SkipWithError(problem.toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        if (!stateFile.save(&problem)) {
            state.SkipWithError(problem.toStdString().c_str());
            break;
        }
    }
    state.counters["state_mb"] = double(QFileInfo(city.statePath()).size()) / (1024 * 1024);
}

void citySizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(changeRoundTrip)->Apply(citySizes)->UseManualTime()->Iterations(20);
BENCHMARK(stormRequestAnswer)->Apply(citySizes)->UseManualTime()->Iterations(1);
BENCHMARK(stormQuit)->Apply(citySizes)->UseManualTime()->Iterations(1);
BENCHMARK(bareWholeStateWrite)->Apply(citySizes)->Iterations(3);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
