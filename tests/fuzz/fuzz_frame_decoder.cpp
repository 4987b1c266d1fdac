// One message frame of the driver, as the link decodes it.
#include "framedecoder.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FrameDecoder::decode(reinterpret_cast<const char*>(data), size);
    return 0;
}
