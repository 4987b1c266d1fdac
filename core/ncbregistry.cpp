/*
 * Finds units and stored records by channel or address key through maps of indexes into units. A
 * missing entry yields the shared Null object.
 */
#include "ncbregistry.h"

std::uint16_t NCB_Registry::addressKey(const std::uint8_t ip[2])
{
    // For example, ip {5, 3} gives 5 << 8 | 3 = 0x0503 = 1283.
    return std::uint16_t(ip[0] << 8 | ip[1]);
}

NCB& NCB_Registry::unitByChannel(int channel)
{
    const auto entry = byChannel.find(channel);
    // An index past the end of units counts as missing, so a stale map entry never reads outside
    // the vector.
    if (entry == byChannel.end() || entry->second >= units.size())
        return NCB::Null;
    return units[entry->second];
}

NCB& NCB_Registry::unitByAddress(std::uint16_t key)
{
    const auto entry = byAddress.find(key);
    if (entry == byAddress.end() || entry->second >= units.size())
        return NCB::Null;
    return units[entry->second];
}

NCB_Info& NCB_Registry::infoByAddress(std::uint16_t key)
{
    const auto entry = infos.find(key);
    if (entry == infos.end())
        return NCB_Info::Null;
    return entry->second;
}

std::string NCB_Registry::toString() const
{
    std::string text = "[";
    // Walking byAddress gives ascending key order. Stale entries are skipped, and a comma goes
    // only between units that are written.
    for (const auto& entry : byAddress) {
        if (entry.second >= units.size())
            continue;
        if (text.size() > 1)
            text += ",";
        text += units[entry.second].toString();
    }
    return text + "]";
}
