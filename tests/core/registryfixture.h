/*
 * Builds the global ncbs registry for a test and tears it down: fill appends units and indexes
 * them, and empty clears every index and map and resets currentNCB.
 */
#pragma once

#include "globals.h"
#include "group.h"

#include <cstdint>
#include <initializer_list>

// Fills and empties the global registry the way the driver events and stopping the link do.
namespace RegistryFixture {

struct Unit
{
    int channel;
    std::uint8_t ip0;
    std::uint8_t ip1;
    bool withRecord;
};

inline void fill(std::initializer_list<Unit> units)
{
    ncbs.units.reserve(units.size());
    for (const Unit& unit : units) {
        const unsigned index = unsigned(ncbs.units.size());
        NCB& ncb = ncbs.units.emplace_back(unit.channel);
        ncbs.byChannel.emplace(unit.channel, index);
        // A zero first address byte stands for a unit without an address: it is kept out of
        // byAddress and gets no record.
        if (unit.ip0 == 0)
            continue;
        ncb.ip[0] = unit.ip0;
        ncb.ip[1] = unit.ip1;
        ncbs.byAddress.emplace(ncb.addressKey(), index);
        if (unit.withRecord) {
            NCB_Info record{};
            record.ip[0] = unit.ip0;
            record.ip[1] = unit.ip1;
            ncbs.infos.emplace(ncb.addressKey(), record);
        }
    }
}

inline void empty()
{
    for (NCB& ncb : ncbs.units) {
        for (unsigned i = 0; i < 16; ++i)
            ncb.getGroup(i).delArea();
        ncb.delGroups();
    }
    ncbs.byChannel.clear();
    ncbs.byAddress.clear();
    ncbs.units.clear();
    ncbs.infos.clear();
    currentNCB = &NCB::Null;
}

inline int idOf(std::uint8_t ip0, std::uint8_t ip1, unsigned index)
{
    // Puts the address above the index: 1, 2 and index 3 give 65536 + 512 + 3 = 66051.
    return ip0 << 16 | ip1 << 8 | int(index);
}

}
