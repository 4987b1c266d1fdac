// Request bytes as the simulator takes them from its standard input: cut into requests, parsed,
// and handed to a simulated NCB, which checks each request and refuses it or runs its job to
// the end, changing its state.
#include "framing.h"
#include "simclock.h"
#include "simncb.h"
#include "simrequestinput.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstddef>
#include <cstdint>

namespace {
SimClock* simClock = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The NCB's job timers need the application object.
    new QCoreApplication(*argc, *argv);
    simClock = new SimClock(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    Framing framing;
    // Two reads, split inside the input, as a pipe may deliver it.
    const int half = bytes.size() / 2;
    Framing::Fed fed = framing.feed(bytes.left(half));
    fed.requests += framing.feed(bytes.mid(half)).requests;

    SimNcb ncb(0, ChannelSpec{QStringLiteral("COM1"), 1, 1, false}, NcbState(), *simClock);
    for (const QByteArray& text : qAsConst(fed.requests)) {
        const QJsonObject request = QJsonDocument::fromJson(text).object();
        SimRequestInput::run(ncb, request);
        ScenarioSchedule schedule;
        if (schedule.read(request.value(QLatin1String("data"))).isEmpty())
            schedule.switchesAt(QDateTime::currentDateTime());
    }
    ncb.snapshot();
    return 0;
}
