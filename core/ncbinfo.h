#pragma once

#include "groupsperunit.h"
#include "settings.h"

#include <cstdint>
#include <memory>
#include <string>

// The stored site record of one unit, kept across driver connections in the NCB section.
struct NCB_Info
{
    std::uint8_t ip[2];
    // Start of the power period as local "yyyyMMddhhmm"; empty when never cleared.
    std::string since;
    // Shared with the live groups (Group::area); null where a group has no area.
    std::shared_ptr<Settings::Area> areas[groupsPerUnit];

    // Returned by failed record lookups (ip[0] == 0); never written.
    static NCB_Info Null;
};
