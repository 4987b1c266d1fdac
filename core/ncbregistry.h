#pragma once

#include "ncb.h"
#include "ncbinfo.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The units the driver reports and their stored site records. Lookups never yield null:
// a failed unit lookup gives NCB::Null (channel < 0), a failed record lookup NCB_Info::Null.
class NCB_Registry
{
public:
    // ip[0] << 8 | ip[1]
    static std::uint16_t addressKey(const std::uint8_t ip[2]);

    NCB& unitByChannel(int channel);
    NCB& unitByAddress(std::uint16_t key);
    NCB_Info& infoByAddress(std::uint16_t key);
    // The addresses of every addressed unit in ascending key order, e.g. "[1.200,5.3]".
    std::string toString() const;

    // In the order of the driver's "channels" list; grows only while no unit is referenced, and
    // is emptied only as the link ends (DriverLink::end).
    std::vector<NCB> units;
    std::map<int, unsigned> byChannel;
    std::map<std::uint16_t, unsigned> byAddress;
    std::map<std::uint16_t, NCB_Info> infos;
};
