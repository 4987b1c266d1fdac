// One info frame of the driver, taken apart as the link decodes it and then checked as each of
// the driver's events would check its data. The window looks units up by what the checks let
// through, so what they promise is verified here as well.
#include "driverevents.h"
#include "framedecoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void checkChannels(const QJsonValue& data)
{
    const DriverEvents::Channels channels = DriverEvents::channels(data);
    if (channels.ports.size() > std::size_t(channels.count))
        std::abort();
    for (const DriverEvents::ChannelPort& port : channels.ports) {
        if (port.channel < 0 || port.channel >= channels.count)
            std::abort();
    }
    if (channels.refusal.isEmpty() && channels.ports.size() != std::size_t(channels.count))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FrameDecoder::Frame frame = FrameDecoder::decode(reinterpret_cast<const char*>(data), size, false);
    if (frame.kind != FrameDecoder::Kind::Info)
        return 0;
    // Every check on every event's data: a frame that names one event may carry another's.
    const QJsonValue eventData = frame.object.value(QLatin1String("data"));
    DriverEvents::greeter(eventData);
    checkChannels(eventData);
    DriverEvents::connectIndication(eventData);
    DriverEvents::indicationRefusal(eventData);
    DriverEvents::scenarioSwitch(eventData[QLatin1String("time")].toString(), eventData[QLatin1String("payload")]);
    return 0;
}
