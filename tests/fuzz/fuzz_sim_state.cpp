// The simulator's state file "veltomoc-state.json", read and brought back to JSON as a start
// and a save do, with the clock, counters and scenarios that come from it.
#include "fuzzinput.h"
#include "simclock.h"
#include "statefile.h"

#include <QDateTime>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = inputFile(QStringLiteral("veltomoc-state.json"), data, size);
    if (path.isEmpty())
        return 0;

    StateFile state(path);
    QString problem;
    if (state.load(&problem) != ReadOutcome::Read)
        return 0;
    const SimClock clock(state.timeScale());
    clock.realDelayFor(60000);
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(clock.nowMs());
    QVector<QPair<QString, NcbState>> changed;
    for (const char* address : {"1.1", "2.1", "2.2"}) {
        NcbState ncb = state.ncb(QLatin1String(address));
        ncb.schedule.switchesAt(now.addMSecs(ncb.clockOffsetMs));
        for (GroupState& group : ncb.groups) {
            group.burn(3600000);
            group.recordText();
        }
        changed.append({QLatin1String(address), ncb});
    }
    state.setNcbs(changed);
    return 0;
}
