// The simulator's state file "veltomoc-state.json", read and brought back to JSON as a start
// and a save do, with the clock, counters and scenarios that come from it.
#include "simclock.h"
#include "statefile.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {
QTemporaryDir* folder = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    folder = new QTemporaryDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = folder->filePath(QStringLiteral("veltomoc-state.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return 0;
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();

    StateFile state(path);
    QString problem;
    if (!state.load(&problem))
        return 0;
    const SimClock clock(state.timeScale());
    clock.realDelayFor(60000);
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(clock.nowMs());
    for (const char* address : {"1.1", "2.1", "2.2"}) {
        NcbState ncb = state.ncb(QLatin1String(address));
        ncb.schedule.switchesAt(now.addMSecs(ncb.clockOffsetMs));
        for (GroupState& group : ncb.groups) {
            group.burn(3600000);
            group.recordText();
        }
        state.setNcb(QLatin1String(address), ncb);
    }
    return 0;
}
