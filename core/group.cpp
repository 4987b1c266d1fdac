/*
 * Maps group ids to the groups held by units in the global registry, and gives a group its area in
 * the scene. An id packs the unit's two address bytes above a four-bit index, so a lookup goes
 * from id to unit by address key, then to the group by index; failed lookups end at Group::Null.
 * An area is created once, shared with the unit's stored record so that it is saved, and drawn
 * through a GroupArea that the scene is then told to show.
 */
#include "group.h"

#include "globals.h"
#include "grouparea.h"
#include "groupsperunit.h"
#include "scene.h"

#include <QMessageBox>

#include <algorithm>

// Index groupsPerUnit is one past the last real index.
Group Group::Null(-1, groupsPerUnit);

namespace {
constexpr int halfSide = 200;
}

Group::Group(int channel, unsigned index)
    : liveBrightness(0)
    , liveIP(false)
    , liveIP3(0)
    , liveIP4(0)
    , channel(channel)
    , index(index)
{
}

std::uint16_t Group::addressKeyOf(int id)
{
    // Id 0x030203 (address 3.2, index 3) gives the key 0x0302.
    return std::uint16_t(((id >> 16) & 255) << 8 | ((id >> 8) & 255));
}

int Group::encodeId(const std::uint8_t ip[2], unsigned index)
{
    return int(ip[0] << 16 | ip[1] << 8 | index);
}

NCB& Group::getNCB() const
{
    return ncbs.unitByChannel(channel);
}

NCB& Group::getNCB(int id)
{
    // The id -1 of no group reaches no registry lookup.
    if (id < 0)
        return NCB::Null;
    return ncbs.unitByAddress(addressKeyOf(id));
}

Group& Group::fromId(int id)
{
    NCB& ncb = getNCB(id);
    // A negative channel marks a failed unit lookup.
    if (ncb.channel < 0)
        return Null;
    return ncb.getGroup(indexOf(id));
}

int Group::idOf(int channel, unsigned index)
{
    return idOf(ncbs.unitByChannel(channel), index);
}

int Group::idOf(const NCB& ncb, unsigned index)
{
    if (ncb.channel < 0)
        return -1;
    return encodeId(ncb.ip, index);
}

unsigned Group::indexOf(int id)
{
    // Only the low four bits name the index: an id whose low byte is 17 is index 1.
    static_assert(groupsPerUnit == 16, "a group id keeps its index in four bits");
    return unsigned(id & 15);
}

int Group::getCh(int id)
{
    return getNCB(id).channel;
}

QString Group::getQName() const
{
    return tr("G %1.%2").arg(int(getNCB().ip[1])).arg(index + 1);
}

void Group::newArea(Scene* scene, QPointF p)
{
    if (this == &Null)
        return;
    if (groupArea) {
        QMessageBox::warning(nullptr, QObject::tr("error"), QObject::tr("Area is already set"), QMessageBox::Ok);
        return;
    }
    const QRectF bounds = scene->sceneRect();
    // In a scene 1000 wide with p.x 950, min(max(950, 200), 800) gives 800, so the square spans
    // 600 to 1000.
    const double x = std::min(std::max(p.x(), double(halfSide)), double(int(bounds.width()) - halfSide));
    const double y = std::min(std::max(p.y(), double(halfSide)), double(int(bounds.height()) - halfSide));
    if (!area) {
        area = std::make_shared<Settings::Area>();
        shareWithStoredRecord();
    }
    area->knees.push_back({x - halfSide, y - halfSide});
    area->knees.push_back({x + halfSide, y - halfSide});
    area->knees.push_back({x + halfSide, y + halfSide});
    area->knees.push_back({x - halfSide, y + halfSide});
    area->labelOffset = {x - halfSide, y - halfSide};
    groupArea = std::make_shared<GroupArea>(this, scene, *area);
    scene->showBuiltArea(idOf(channel, index));
}

// A unit without stored record gets one, as linking the records does, so the area is saved.
void Group::shareWithStoredRecord()
{
    NCB& ncb = getNCB();
    // No record is made for a missing unit, a first address byte of 0, or an index outside the
    // unit.
    if (ncb.channel < 0 || ncb.ip[0] == 0 || index >= groupsPerUnit)
        return;
    auto entry = ncbs.infos.find(ncb.addressKey());
    if (entry == ncbs.infos.end()) {
        NCB_Info record{};
        record.ip[0] = ncb.ip[0];
        record.ip[1] = ncb.ip[1];
        entry = ncbs.infos.emplace(ncb.addressKey(), std::move(record)).first;
    }
    entry->second.areas[index] = area;
}

void Group::newArea(Scene* scene)
{
    if (!area || this == &Null)
        return;
    std::shared_ptr<GroupArea> previous = groupArea;
    groupArea = std::make_shared<GroupArea>(this, scene, *area);
    // The old scene items go only after the new ones exist.
    previous.reset();
    scene->showBuiltArea(idOf(channel, index));
}

void Group::delArea()
{
    groupArea.reset();
    area.reset();
}

void Group::setEdit(bool edit)
{
    // A group without scene items has no handles to change.
    if (!groupArea)
        return;
    if (edit)
        groupArea->addHandles();
    else
        groupArea->remHandles();
}
