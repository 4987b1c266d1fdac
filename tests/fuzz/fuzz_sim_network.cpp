// The simulator's network file "config.net".
#include "fuzzinput.h"
#include "networkconfig.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = inputFile(QStringLiteral("config.net"), data, size);
    if (path.isEmpty())
        return 0;

    NetworkConfig network;
    QString problem;
    // Only a fully read network is walked; each channel's address() is computed so its derivation
    // runs over whatever values the file produced.
    if (network.load(path, &problem) == ReadOutcome::Read) {
        for (const ChannelSpec& channel : network.channels())
            channel.address();
    }
    return 0;
}
