/*
 * Builds, moves and tears down a controller unit record. The private constructor clears every
 * scalar, and the public one adds a Group to each slot. The move constructor hands over the
 * strings, scenario lists, groups and tool-bar widgets, so only one object deletes each widget.
 */
#include "ncb.h"

#include "group.h"
#include "ncbregistry.h"

#include <QPushButton>
#include <QWidgetAction>

#include <utility>

// Built without groups, so getGroup on it always returns Group::Null.
NCB NCB::Null(-1, NCB::WithoutGroups{});

NCB::NCB(int channel, WithoutGroups)
    : channel(channel)
    , ip{0, 0}
    , mac{0, 0, 0, 0}
    , remote(false)
    , maxBrValid(false)
    , maxBr(0)
    , modeValid(false)
    , mode(0)
    , releaseValid(false)
    , ntx(0)
    , powerValid(false)
    , sceneriesLoaded(false)
    , sceneriesChanged(false)
    , currentGroup(0)
{
}

NCB::NCB(int channel)
    : NCB(channel, WithoutGroups{})
{
    // Each slot i gets a Group made from this channel and i.
    for (unsigned i = 0; i < groupsPerUnit; ++i)
        groups[i] = std::make_shared<Group>(channel, i);
}

NCB::NCB(NCB&& other) noexcept
    : channel(other.channel)
    , name(std::move(other.name))
    , ip{other.ip[0], other.ip[1]}
    , mac{other.mac[0], other.mac[1], other.mac[2], other.mac[3]}
    , remote(other.remote)
    , maxBrValid(other.maxBrValid)
    , maxBr(other.maxBr)
    , modeValid(other.modeValid)
    , mode(other.mode)
    , releaseValid(other.releaseValid)
    , release(std::move(other.release))
    , ntx(other.ntx)
    , powerValid(other.powerValid)
    , sceneriesLoaded(other.sceneriesLoaded)
    , sceneriesChanged(other.sceneriesChanged)
    , powerInfo(std::move(other.powerInfo))
    , since(std::move(other.since))
    , action(other.action)
    , button(other.button)
    , currentGroup(other.currentGroup)
{
    for (unsigned i = 0; i < groupsPerUnit; ++i) {
        // After the swap, the moved-from unit holds this unit's lists, which are still empty from
        // default construction.
        scenarios[i].swap(other.scenarios[i]);
        groups[i] = std::move(other.groups[i]);
    }
    // Cleared so that the moved-from unit's destructor deletes nothing this unit now owns.
    other.action = nullptr;
    other.button = nullptr;
}

NCB::~NCB()
{
    // A widget that Qt has already deleted reads as null through QPointer, and deleting null does
    // nothing.
    delete button.data();
    button = nullptr;
    delete action.data();
    action = nullptr;
    delGroups();
}

Group& NCB::getGroup(unsigned i) const
{
    // An index out of range and a slot that was reset both give the shared Null object instead of
    // failing.
    if (i >= groupsPerUnit || !groups[i])
        return Group::Null;
    return *groups[i];
}

void NCB::delGroups()
{
    for (unsigned i = 0; i < groupsPerUnit; ++i)
        delGroup(i);
}

void NCB::delGroup(unsigned i)
{
    if (i < groupsPerUnit)
        groups[i].reset();
}

std::string NCB::toString() const
{
    return std::to_string(ip[0]) + "." + std::to_string(ip[1]);
}

std::uint16_t NCB::addressKey() const
{
    return NCB_Registry::addressKey(ip);
}
