#pragma once

#include "groupsperunit.h"
#include "powerconsumptioninfo.h"
#include "scenerylist.h"

#include <QDateTime>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <string>

class Group;
class QPushButton;
class QWidgetAction;

// One controller unit as the driver reports it. Never copied; moved when the registry grows.
class NCB
{
public:
    explicit NCB(int channel);
    NCB(NCB&& other) noexcept;
    NCB(const NCB&) = delete;
    NCB& operator=(const NCB&) = delete;
    ~NCB();

    // The group in slot i, or Group::Null when the slot is empty.
    Group& getGroup(unsigned i) const;
    void delGroups();
    void delGroup(unsigned i);
    // The address as "first.second", e.g. "5.3"; "0.0" before an address is reported.
    std::string toString() const;
    // ip[0] << 8 | ip[1]: the key of the address map and of the stored records.
    std::uint16_t addressKey() const;

    int channel;
    std::string name;
    std::uint8_t ip[2];
    std::uint8_t mac[4];
    bool remote;
    bool maxBrValid;
    int maxBr;
    bool modeValid;
    // A NCBModeDialog::NCBMode value.
    int mode;
    bool releaseValid;
    std::string release;
    // Transmit attempts; 0 until fetched.
    int ntx;
    bool powerValid;
    SceneryList scenarios[groupsPerUnit];
    // Downloaded in this connection: an upload then replaces only what was read.
    bool sceneriesLoaded;
    // Edited, added, removed or imported since the last upload or download.
    bool sceneriesChanged;
    PowerConsumptionInfoSet powerInfo;
    QDateTime since;
    // Owned, but they also sit in the window's tool bar: a widget that its Qt parent
    // already deleted reads as null here and is not deleted again.
    QPointer<QWidgetAction> action;
    QPointer<QPushButton> button;
    // Index of the group last selected on this unit; groupsPerUnit for none.
    unsigned currentGroup;
    std::shared_ptr<Group> groups[groupsPerUnit];

    // Returned by failed unit lookups: channel -1, no groups; never written.
    static NCB Null;

private:
    struct WithoutGroups {};
    NCB(int channel, WithoutGroups);
};
