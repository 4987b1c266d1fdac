// The power record text of a "PCdownload" result.
#include "powerconsumptioninfo.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    PowerConsumptionInfo record;
    if (record.decode(std::string(reinterpret_cast<const char*>(data), size)))
        record.encode();
    return 0;
}
